#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Vornel
{
/** A grid of switches, rows by columns; cell (row, column) is bit row * columns + column.
    As a tree it is stored with "numRows", "numColumns" and "toggled" (the bits in base 2,
    most significant first).
*/
class MatrixState
{
public:
    /** Matrices come from files other people send; anything larger than this is not a routing matrix. */
    static constexpr int maxDimension = 1024;

    MatrixState() = default;
    MatrixState (int rows, int columns);

    int getNumRows() const noexcept { return numRows; }
    int getNumColumns() const noexcept { return numColumns; }

    /** Sets the size (negatives count as 0) and clears every cell. */
    void resize (int rows, int columns);

    bool isConnected (int row, int column) const noexcept;
    void connect (int row, int column) noexcept { set (row, column, true); }
    void disconnect (int row, int column) noexcept { set (row, column, false); }
    void set (int row, int column, bool on) noexcept;
    void toggle (int row, int column) noexcept;
    void clear() noexcept { bits.clear(); }

    bool isValidCell (int row, int column) const noexcept;
    int getIndexOf (int row, int column) const noexcept { return row * numColumns + column; }
    const juce::BigInteger& getBits() const noexcept { return bits; }

    juce::ValueTree createValueTree (const juce::String& name = "matrix") const;
    void restoreFromValueTree (const juce::ValueTree& tree);

    /** The base-2 form of "toggled": at least one digit. */
    juce::String toBinaryString() const;

    bool operator== (const MatrixState& other) const noexcept;
    bool operator!= (const MatrixState& other) const noexcept { return ! operator== (other); }

private:
    int numRows = 0, numColumns = 0;
    juce::BigInteger bits;
};
} // namespace Vornel
