/*
 * Tests HorizontalListBox, a list box that lays its rows out as columns, using row height as
 * column width. The model has ten rows, paints selected rows red and the others green, and records
 * return presses and scroll notifications. With 30 per column in a box 100 wide, three whole
 * columns fit on screen and the content is 300 wide.
 */
#include "gui/look/HorizontalListBox.h"
#include "LookTestSupport.h"

#include <gtest/gtest.h>

// A list of ten columns, 30 wide, in a box 100 wide: layout, selection by keys and clicks, and
// scrolling.

namespace
{
// The row count can be changed between updateContent calls; painted collects every row index the
// list asks to paint.
struct Columns : juce::ListBoxModel
{
    int getNumRows() override { return numRows; }

    void paintListBoxItem (int row, juce::Graphics& g, int, int, bool selected) override
    {
        painted.add (row);
        g.fillAll (selected ? juce::Colours::red : juce::Colours::green);
    }

    void returnKeyPressed (int row) override { returned = row; }
    void listWasScrolled() override { ++scrolled; }

    int numRows = 10;
    juce::Array<int> painted;
    int returned = -1, scrolled = 0;
};
} // namespace

class HorizontalList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before sizing, so updateContent lays the columns out 30 wide.
        list.setRowHeight (30);
        list.setSize (100, 80);
        list.updateContent();
    }

    Columns model;
    HorizontalListBox list{ "columns", &model };
};

TEST_F (HorizontalList, LaysRowsOutLeftToRight)
{
    // The scroll bar along the bottom takes its share of the height.
    const auto height = list.getViewport()->getMaximumVisibleHeight();
    EXPECT_LT (height, 80);
    // Row 3 starts at 3 × 30 = 90 and spans the full visible height.
    EXPECT_EQ (juce::Rectangle<int> (90, 0, 30, height), list.getRowPosition (3, true));
    EXPECT_EQ (300, list.getViewport()->getViewedComponent()->getWidth());
    // 100 / 30 leaves 3 whole columns on screen.
    EXPECT_EQ (3, list.getNumRowsOnScreen());

    const struct
    {
        int x, y, row;
    } cases[] = { { 0, 0, 0 }, { 29, 70, 0 }, { 30, 40, 1 }, { 95, 10, 3 }, { 50, 80, -1 }, { 50, -1, -1 } };

    for (const auto& c : cases)
        EXPECT_EQ (c.row, list.getRowContainingPosition (c.x, c.y)) << c.x << ", " << c.y;

    // The model paints a column with the column's width and the list's height.
    const auto image = looktest::snapshot (list);
    // x 45 lies in column 1 (30 to 59), and testing the last visible line shows the fill covers
    // the full height.
    EXPECT_EQ (juce::Colours::green, image.getPixelAt (45, height - 1));
    list.selectRow (1);
    EXPECT_EQ (juce::Colours::red, looktest::snapshot (list).getPixelAt (45, height - 1));
    EXPECT_EQ (juce::Colours::green, looktest::snapshot (list).getPixelAt (75, height - 1));

    list.setRowHeight (0);
    EXPECT_EQ (1, list.getRowHeight()) << "a column is at least one pixel wide";
}

TEST_F (HorizontalList, KeysMoveTheSelectionAndScrollItIntoView)
{
    // Nothing is selected at first, so the first right key selects row 0. Page down moves by the
    // three columns on screen to row 3 and scrolls to its x of 90. End selects row 9 and scrolls
    // to the limit, 300 − 100 = 200, where a further right key changes nothing.
    const struct
    {
        juce::KeyPress key;
        int selected;
        int viewX;
    } cases[] = {
        { juce::KeyPress (juce::KeyPress::rightKey), 0, 0 },
        { juce::KeyPress (juce::KeyPress::rightKey), 1, 0 },
        { juce::KeyPress (juce::KeyPress::leftKey), 0, 0 },
        { juce::KeyPress (juce::KeyPress::leftKey), 0, 0 },
        { juce::KeyPress (juce::KeyPress::pageDownKey), 3, 90 },
        { juce::KeyPress (juce::KeyPress::endKey), 9, 200 },
        { juce::KeyPress (juce::KeyPress::rightKey), 9, 200 },
        { juce::KeyPress (juce::KeyPress::homeKey), 0, 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (list.keyPressed (c.key));
        EXPECT_EQ (c.selected, list.getLastRowSelected()) << c.key.getTextDescription();
        EXPECT_EQ (c.viewX, list.getViewport()->getViewPositionX()) << c.key.getTextDescription();
    }

    // Keys move a single selection, so exactly one row remains selected.
    EXPECT_EQ (1, list.getNumSelectedRows());
    list.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (0, model.returned);

    const juce::KeyPress selectAll ('a', juce::ModifierKeys::commandModifier, 0);
    EXPECT_FALSE (list.keyPressed (selectAll)) << "one row at a time unless multiple selection is on";
    list.setMultipleSelectionEnabled (true);
    EXPECT_TRUE (list.keyPressed (selectAll));
    EXPECT_EQ (10, list.getNumSelectedRows());

    // Rows that go away leave the selection.
    model.numRows = 4;
    // Shrinking to four rows drops the selected rows beyond row 3 and narrows the content to 4 ×
    // 30 = 120.
    list.updateContent();
    EXPECT_EQ (4, list.getNumSelectedRows());
    EXPECT_EQ (120, list.getViewport()->getViewedComponent()->getWidth());
}

TEST_F (HorizontalList, ClicksSelectAsTheFrameworksListDoes)
{
    list.setMultipleSelectionEnabled (true);

    // Applied in order, each from the selection the previous case left. A plain click selects one
    // row, shift extends from the last selected row to the clicked one, command toggles the
    // clicked row, and a right click on a selected row keeps the selection.
    const struct
    {
        int row;
        juce::ModifierKeys mods;
        std::vector<int> selected;
    } cases[] = {
        { 2, {}, { 2 } },
        { 4, juce::ModifierKeys::shiftModifier, { 2, 3, 4 } },
        { 3, juce::ModifierKeys::commandModifier, { 2, 4 } },
        { 1, {}, { 1 } },
        { 1, juce::ModifierKeys::rightButtonModifier, { 1 } },
    };

    for (const auto& c : cases)
    {
        // false asks for the selection as on mouse down rather than mouse up.
        list.selectRowsBasedOnModifierKeys (c.row, c.mods, false);
        std::vector<int> selected;

        for (int i = 0; i < list.getNumSelectedRows(); ++i)
            selected.push_back (list.getSelectedRow (i));

        EXPECT_EQ (c.selected, selected) << "row " << c.row;
    }
}

TEST_F (HorizontalList, ScrollsSidewaysAndTellsTheModel)
{
    EXPECT_FALSE (list.getVerticalScrollBar().isVisible());
    const auto before = model.scrolled;

    // Position 1.0 is the far end: 300 of content minus 100 in view gives 200.
    list.setHorizontalPosition (1.0);
    EXPECT_EQ (200, list.getViewport()->getViewPositionX());
    EXPECT_EQ (200.0, list.getHorizontalScrollBar().getCurrentRangeStart());
    EXPECT_GT (model.scrolled, before);
    EXPECT_DOUBLE_EQ (1.0, list.getHorizontalPosition());

    // Row 1 starts at 30, left of the view, so the view scrolls back until row 1 is its first
    // column.
    list.scrollToEnsureRowIsOnscreen (1);
    EXPECT_EQ (30, list.getViewport()->getViewPositionX());
}
