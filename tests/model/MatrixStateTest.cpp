/*
 * Checks MatrixState, a grid of row and column switches held as bits, and its value tree form.
 * That form has numRows, numColumns and a toggled text of binary digits, written most significant
 * first without leading zeros. Reading a tree back keeps the size between zero and maxDimension
 * and keeps only the bits that fall inside the grid.
 */
#include "model/MatrixState.h"

#include <gtest/gtest.h>

using Vornel::MatrixState;

TEST (MatrixState, TreeFormStoresBitsMostSignificantFirst)
{
    MatrixState matrix (2, 3);
    // The text reads "100000": six digits for the six cells of a 2 by 3 grid, with the lit cell
    // (1, 2) as the top bit.
    matrix.connect (1, 2);

    const auto tree = matrix.createValueTree ("matrix");
    EXPECT_EQ (juce::String ("matrix"), tree.getType().toString());
    EXPECT_EQ (2, (int) tree["numRows"]);
    EXPECT_EQ (3, (int) tree["numColumns"]);
    EXPECT_EQ (juce::String ("100000"), tree["toggled"].toString());

    // An empty matrix writes a single 0, not sixteen digits.
    EXPECT_EQ (juce::String ("0"), MatrixState (4, 4).createValueTree()["toggled"].toString());
    // A type name that is not a valid identifier falls back to "matrix".
    EXPECT_EQ (juce::String ("matrix"), MatrixState().createValueTree ("not an identifier").getType().toString());
}

TEST (MatrixState, RoundTripsThroughTheTree)
{
    MatrixState matrix (6, 10);
    matrix.connect (0, 0);
    matrix.connect (5, 9);
    // toggle turns the off cell (3, 4) on; (4, 3) stays off, which shows that rows and columns are
    // not swapped on the way back.
    matrix.toggle (3, 4);

    MatrixState restored;
    restored.restoreFromValueTree (matrix.createValueTree ("engineOutputMatrix"));
    EXPECT_EQ (matrix, restored);
    EXPECT_TRUE (restored.isConnected (3, 4));
    EXPECT_FALSE (restored.isConnected (4, 3));
}

TEST (MatrixState, CellsOutsideTheGridAreNeverSet)
{
    MatrixState matrix (2, 2);

    // Each of these cells lies one step outside a 2 by 2 grid, on a different side.
    for (const auto& cell : { std::pair (-1, 0), std::pair (0, -1), std::pair (2, 0), std::pair (0, 2) })
    {
        matrix.connect (cell.first, cell.second);
        EXPECT_FALSE (matrix.isConnected (cell.first, cell.second));
    }

    EXPECT_TRUE (matrix.getBits().isZero());

    matrix.connect (1, 1);
    // A negative row count becomes zero, and with no cells left the earlier (1, 1) switch is gone.
    matrix.resize (-3, 4);
    EXPECT_EQ (0, matrix.getNumRows());
    EXPECT_EQ (4, matrix.getNumColumns());
    EXPECT_TRUE (matrix.getBits().isZero());
}

TEST (MatrixState, HostileTreesGiveABoundedMatrix)
{
    struct Case
    {
        const char* what;
        juce::var rows, columns, toggled;
        int expectedRows, expectedColumns;
        int expectedBits;
    };

    // A billion rows is clamped to maxDimension; text that does not read as a number gives 0 while
    // "3" reads as 3; a million ones keep only the two that fit a 1 by 2 grid; "x101" keeps the
    // bits after the garbage.
    const Case cases[] = {
        { "billion rows", 1000000000, 2, "11", MatrixState::maxDimension, 2, 2 },
        { "negative size", -5, -1, "1", 0, 0, 0 },
        { "text size", "abc", "3", "111", 0, 3, 0 },
        { "more digits than cells", 1, 2, juce::String::repeatedString ("1", 1000000), 1, 2, 2 },
        { "not binary", 2, 2, "12", 2, 2, 0 },
        { "digits after garbage", 2, 2, "x101", 2, 2, 2 },
        { "missing text", 3, 3, juce::var(), 3, 3, 0 },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree tree ("matrix");
        tree.setProperty ("numRows", c.rows, nullptr);
        tree.setProperty ("numColumns", c.columns, nullptr);

        if (! c.toggled.isVoid())
            tree.setProperty ("toggled", c.toggled, nullptr);

        MatrixState matrix;
        matrix.restoreFromValueTree (tree);
        EXPECT_EQ (c.expectedRows, matrix.getNumRows()) << c.what;
        EXPECT_EQ (c.expectedColumns, matrix.getNumColumns()) << c.what;
        EXPECT_EQ (c.expectedBits, matrix.getBits().countNumberOfSetBits()) << c.what;
        // getHighestBit is -1 when no bit is set, which still passes against zero cells minus one.
        EXPECT_LE (matrix.getBits().getHighestBit(), matrix.getNumRows() * matrix.getNumColumns() - 1) << c.what;
    }
}

TEST (MatrixState, TheLargestGridWithItsLastSwitchOnRoundTrips)
{
    // Its tree form is a million digits; writing it took minutes with the framework's conversion.
    constexpr auto size = MatrixState::maxDimension;
    // (size - 1, size - 1) is the top bit and (0, 0) is bit 0, so the text has the full size *
    // size digits, with a 1 first and last.
    MatrixState matrix (size, size);
    matrix.connect (size - 1, size - 1);
    matrix.connect (0, 0);

    const auto text = matrix.toBinaryString();
    ASSERT_EQ (size * size, text.length());
    EXPECT_EQ ('1', text[0]);
    EXPECT_EQ ('1', text.getLastCharacter());

    MatrixState again;
    again.restoreFromValueTree (matrix.createValueTree());
    EXPECT_TRUE (again == matrix);
}
