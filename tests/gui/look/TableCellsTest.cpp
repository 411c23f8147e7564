/*
 * Exercises the table and tree cell components. It checks the row background drawn by
 * TableModelBase, how EditableCell lays out its label and square side components, and how
 * ToggleTableCell centres its toggle. It also checks how EditableTreeCell turns presses,
 * double-clicks and drag-and-drop events into selection, editing and drops on its tree item. Model
 * is the smallest concrete table model. Item records what the cell forwards to it, and Tree owns a
 * TreeView holding three Items under a hidden root, so the cells have real selection state to act
 * on.
 */
#include "gui/look/EditableTreeCell.h"
#include "gui/look/TableModelBase.h"
#include "gui/look/ToggleTableCell.h"
#include "LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Supplies only the two pure virtual members of the JUCE table model, so that paintRowBackground
// can be called on a concrete object.
struct Model : TableModelBase
{
    int getNumRows() override { return 3; }
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}
};
} // namespace

TEST (TableModelBase, RowsAreSeparatedByALineOnTheirBottomEdge)
{
    Model model;

    for (bool selected : { false, true })
    {
        const auto row = looktest::paintInto (100, 26, [&] (juce::Graphics& g)
                                              { model.paintRowBackground (g, 1, 100, 26, selected); });
        // Pixel rows 0 to 24 must stay fully transparent in both the selected and unselected
        // state. Only the bottom pixel row, y = 25, receives the line.
        EXPECT_TRUE (looktest::isBlank (row, { 0, 0, 100, 25 })) << "selection is not shown by the background";

        // Half of the line, centred on the edge, falls inside the row.
        const auto line = row.getPixelAt (50, 25);
        EXPECT_NEAR (0x4d, line.getRed(), 2);
        // Alpha near 128 of 255 matches the line being only half inside the row.
        EXPECT_NEAR (128, line.getAlpha(), 2);
    }
}

TEST (EditableCell, LaysSideComponentsOutAsSquares)
{
    struct Case
    {
        bool onRight;
        int width, height, sides;
        std::vector<juce::Rectangle<int>> expectedSides;
        juce::Rectangle<int> expectedLabel;
    };

    // In the first case, the 100-wide cell puts two 20 by 20 squares at x 52 and 74 with a 2-pixel
    // gap, leaving 52 for the label. With no sides the label is 96 wide, so 4 pixels are held back
    // even then. In the 30-wide case, the first square shrinks to 2 by 2 and is centred at y 9,
    // while the second keeps 20 by 20 at x 4.
    const Case cases[] = {
        { true, 100, 20, 2, { { 52, 0, 20, 20 }, { 74, 0, 20, 20 } }, { 0, 0, 52, 20 } },
        { false, 100, 20, 2, { { 0, 0, 20, 20 }, { 22, 0, 20, 20 } }, { 44, 0, 56, 20 } },
        { true, 100, 22, 0, {}, { 0, 0, 96, 22 } },
        // Too narrow: the squares shrink to what is left, and the label gets nothing.
        { true, 30, 20, 2, { { 0, 9, 2, 2 }, { 4, 0, 20, 20 } }, { 0, 0, 0, 20 } },
    };

    for (const auto& c : cases)
    {
        EditableCell cell;
        cell.setSideComponentsOnRight (c.onRight);

        for (int i = 0; i < c.sides; ++i)
            cell.addSideComponent (new juce::TextButton());

        cell.setSize (c.width, c.height);

        for (int i = 0; i < c.sides; ++i)
            EXPECT_EQ (c.expectedSides[(size_t) i], cell.getSideComponent (i)->getBounds()) << c.width << " side " << i;

        EXPECT_EQ (c.expectedLabel, cell.getLabel().getBounds()) << c.width;
    }
}

TEST (EditableCell, NameIsEditedByDoubleClickAndKeptOnFocusLoss)
{
    EditableCell cell;
    EXPECT_FALSE (cell.getLabel().isEditableOnSingleClick());
    EXPECT_TRUE (cell.getLabel().isEditableOnDoubleClick());
    // Losing focus keeps the edited text instead of discarding it, and only a double click starts
    // editing.
    EXPECT_FALSE (cell.getLabel().doesLossOfFocusDiscardChanges());
}

TEST (ToggleTableCell, KeepsItsToggleCentredAtItsOwnSize)
{
    ToggleTableCell cell;
    auto& toggle = cell.getToggleButton();
    EXPECT_EQ (juce::String ("gridToggleButton"), toggle.getName());
    // The toggle's width before the cell is sized is taken as its own size. After the cell becomes
    // 80 by 26, that width must be unchanged and the centre must be (40, 13), half of each
    // dimension.
    const auto size = toggle.getBounds().getWidth();

    cell.setSize (80, 26);
    EXPECT_EQ (size, toggle.getWidth());
    EXPECT_EQ (juce::Point<int> (40, 13), toggle.getBounds().getCentre());
}

namespace
{
/** A tree item that records what the cell passes on. */
struct Item : juce::TreeViewItem
{
    // dragDescription is what the item reports as its drag source description. interested answers
    // isInterestedInDragSource. drops counts itemDropped calls, and dropIndex keeps the last
    // index, with -1 meaning no drop yet.
    explicit Item (juce::String description = {})
        : dragDescription (std::move (description))
    {
    }

    bool mightContainSubItems() override { return false; }
    juce::var getDragSourceDescription() override { return dragDescription; }
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&) override { return interested; }

    void itemDropped (const juce::DragAndDropTarget::SourceDetails&, int index) override
    {
        ++drops;
        dropIndex = index;
    }

    juce::String dragDescription;
    bool interested = true;
    int drops = 0, dropIndex = -1;
};

struct Tree
{
    // The root is hidden so the three items are the top-level rows. Multi-select is enabled so the
    // shift test can keep two items selected. Passing -1 to addSubItem appends, so the items keep
    // indices 0, 1 and 2 in that order.
    Tree()
    {
        view.setRootItem (&root);
        view.setRootItemVisible (false);
        view.setMultiSelectEnabled (true);
        for (auto* item : items)
            root.addSubItem (item, -1);
    }

    // The view is left with no root before the members are destroyed. The root, as a JUCE tree
    // item, then deletes its three sub-items when it goes.
    ~Tree() { view.setRootItem (nullptr); }

    Item root;
    juce::TreeView view;
    // The first two items describe their drags as "yes", and the third has an empty description.
    Item* items[3] = { new Item ("yes"), new Item ("yes"), new Item() };
};
} // namespace

TEST (EditableTreeCell, PressSelectsItsItem)
{
    Tree tree;
    EditableTreeCell first (*tree.items[0]), second (*tree.items[1]);
    first.setSize (100, 22);
    second.setSize (100, 22);

    first.mouseDown (looktest::mouseEvent (first));
    EXPECT_TRUE (tree.items[0]->isSelected());

    second.mouseDown (looktest::mouseEvent (second));
    EXPECT_TRUE (tree.items[1]->isSelected());
    EXPECT_FALSE (tree.items[0]->isSelected()) << "a plain press selects only its own item";

    // With shift held, pressing the first cell adds its item to the selection instead of replacing
    // the selection.
    first.mouseDown (looktest::mouseEvent (first, juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (tree.items[0]->isSelected());
    EXPECT_TRUE (tree.items[1]->isSelected()) << "shift keeps the others";

    // The label leaves clicks to the cell.
    bool labelTakesClicks = true, childrenTakeClicks = false;
    // The label reports that it ignores clicks itself but lets its children take them, so presses
    // reach the cell's own mouseDown.
    first.getLabel().getInterceptsMouseClicks (labelTakesClicks, childrenTakeClicks);
    EXPECT_FALSE (labelTakesClicks);
    EXPECT_TRUE (childrenTakeClicks);
}

TEST (EditableTreeCell, DoubleClickEditsTheName)
{
    Tree tree;
    EditableTreeCell cell (*tree.items[0]);
    cell.setSize (100, 22);
    cell.getLabel().setText ("Reverb", juce::dontSendNotification);

    // A click count of 2 is what makes this event a double click.
    cell.mouseDoubleClick (looktest::mouseEvent (cell, {}, 2));
    EXPECT_TRUE (cell.getLabel().isBeingEdited());

    // A drag while editing moves the text cursor, not the row.
    cell.mouseDrag (looktest::mouseEvent (cell, {}, 1, true));
    EXPECT_FALSE (cell.isDragging());
}

TEST (EditableTreeCell, DropsGoToTheItemUnlessFromItself)
{
    Tree tree;
    EditableTreeCell source (*tree.items[0]), target (*tree.items[1]);

    // SourceDetails names the source component. One detail names a different cell and one names
    // the target itself, so that drops the cell makes onto itself can be told apart.
    const juce::DragAndDropTarget::SourceDetails fromOther ("yes", &source, {});
    const juce::DragAndDropTarget::SourceDetails fromItself ("yes", &target, {});

    EXPECT_TRUE (target.isInterestedInDragSource (fromOther));
    tree.items[1]->interested = false;
    EXPECT_FALSE (target.isInterestedInDragSource (fromOther)) << "the cell accepts what its item accepts";

    // Entering a drag selects the target's item, and leaving deselects it.
    target.itemDragEnter (fromOther);
    EXPECT_TRUE (tree.items[1]->isSelected());
    target.itemDragExit (fromOther);
    EXPECT_FALSE (tree.items[1]->isSelected());

    // A drop from the target itself leaves drops at 0. The drop from the other cell reaches
    // itemDropped with index 1, the item's position under the root.
    target.itemDropped (fromItself);
    EXPECT_EQ (0, tree.items[1]->drops);

    target.itemDropped (fromOther);
    EXPECT_EQ (1, tree.items[1]->drops);
    EXPECT_EQ (1, tree.items[1]->dropIndex) << "inserted at the item's place in its parent";
    EXPECT_FALSE (target.shouldDrawDragImageWhenOver());
}
