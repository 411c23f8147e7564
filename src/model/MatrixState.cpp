#include "model/MatrixState.h"

#include <cstring>
#include <string>

namespace Vornel
{
namespace
{
    const juce::Identifier numRowsId ("numRows");
    const juce::Identifier numColumnsId ("numColumns");
    const juce::Identifier toggledId ("toggled");

    int clampDimension (const juce::var& value)
    {
        // Only whole numbers make a size; text, doubles beyond int range and objects do not.
        if (! (value.isInt() || value.isInt64() || value.isDouble() || value.isString() || value.isBool()))
            return 0;

        const auto number = value.isString() ? value.toString().getLargeIntValue() : (juce::int64) value;
        return (int) juce::jlimit ((juce::int64) 0, (juce::int64) MatrixState::maxDimension, number);
    }
} // namespace

MatrixState::MatrixState (int rows, int columns)
{
    resize (rows, columns);
}

void MatrixState::resize (int rows, int columns)
{
    numRows = juce::jlimit (0, maxDimension, rows);
    numColumns = juce::jlimit (0, maxDimension, columns);
    bits.clear();
}

bool MatrixState::isValidCell (int row, int column) const noexcept
{
    return juce::isPositiveAndBelow (row, numRows) && juce::isPositiveAndBelow (column, numColumns);
}

bool MatrixState::isConnected (int row, int column) const noexcept
{
    return isValidCell (row, column) && bits[getIndexOf (row, column)];
}

void MatrixState::set (int row, int column, bool on) noexcept
{
    if (isValidCell (row, column))
        bits.setBit (getIndexOf (row, column), on);
}

void MatrixState::toggle (int row, int column) noexcept
{
    set (row, column, ! isConnected (row, column));
}

juce::String MatrixState::toBinaryString() const
{
    // Written out here: the framework's base-2 conversion shifts the whole number once per
    // digit, which takes minutes for the largest grid with its last switch on.
    const auto highest = bits.getHighestBit();

    if (highest < 0)
        return "0";

    std::string digits ((size_t) highest + 1, '0');

    for (auto bit = bits.findNextSetBit (0); bit >= 0; bit = bits.findNextSetBit (bit + 1))
        digits[(size_t) (highest - bit)] = '1';

    return juce::String (digits);
}

juce::ValueTree MatrixState::createValueTree (const juce::String& name) const
{
    juce::ValueTree tree (juce::Identifier::isValidIdentifier (name) ? juce::Identifier (name) : juce::Identifier ("matrix"));
    tree.setProperty (numRowsId, numRows, nullptr);
    tree.setProperty (numColumnsId, numColumns, nullptr);
    tree.setProperty (toggledId, toBinaryString(), nullptr);
    return tree;
}

void MatrixState::restoreFromValueTree (const juce::ValueTree& tree)
{
    resize (clampDimension (tree.getProperty (numRowsId, 0)), clampDimension (tree.getProperty (numColumnsId, 0)));

    // Read from the least significant digit and stop at the last cell, so a text of any length
    // costs no more than the grid; a character that is not a binary digit ends the number.
    const auto text = tree.getProperty (toggledId).toString();
    const auto* utf8 = text.toRawUTF8();
    const int numCells = numRows * numColumns;
    int bit = 0;

    for (auto i = (int) std::strlen (utf8); --i >= 0 && bit < numCells;)
    {
        const auto c = utf8[i];

        if (c != '0' && c != '1')
            break;

        if (c == '1')
            bits.setBit (bit);

        ++bit;
    }
}

bool MatrixState::operator== (const MatrixState& other) const noexcept
{
    return numRows == other.numRows && numColumns == other.numColumns && bits == other.bits;
}
} // namespace Vornel
