/*
 * Connects an editable cell to its TreeViewItem. A press selects the item, and a moved drag starts
 * drag-and-drop with the item's own description. As a drop target, the cell forwards interest and
 * drops to the item and selects the item while a drag hovers over it.
 */
#include "gui/look/EditableTreeCell.h"

EditableTreeCell::EditableTreeCell (juce::TreeViewItem& i)
    : item (i)
{
    // The cell handles clicks on the name; side buttons still get theirs.
    label.setInterceptsMouseClicks (false, true);
}

EditableTreeCell::~EditableTreeCell() = default;

void EditableTreeCell::mouseDown (const juce::MouseEvent& e)
{
    if (! item.isSelected())
        item.setSelected (true, ! (e.mods.isShiftDown() || e.mods.isCommandDown()));
}

void EditableTreeCell::mouseDrag (const juce::MouseEvent& e)
{
    // The drag starts once the press moves, so a plain click never becomes a drop.
    if (dragging || label.isBeingEdited() || ! e.mouseWasDraggedSinceMouseDown())
        return;

    const auto description = item.getDragSourceDescription();

    if (description.isVoid() || description.toString().isEmpty())
        return;

    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
    {
        dragging = true;
        // A 1-by-1 transparent image means no visible copy of the cell follows the mouse.
        container->startDragging (description, this, juce::ScaledImage (juce::Image (juce::Image::ARGB, 1, 1, true)));
    }
}

void EditableTreeCell::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void EditableTreeCell::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! label.isBeingEdited())
        label.showEditor();
}

bool EditableTreeCell::isInterestedInDragSource (const SourceDetails& details)
{
    return item.isInterestedInDragSource (details);
}

void EditableTreeCell::itemDragEnter (const SourceDetails&)
{
    item.setSelected (true, false);
}

void EditableTreeCell::itemDragExit (const SourceDetails&)
{
    item.setSelected (false, false);
}

void EditableTreeCell::itemDropped (const SourceDetails& details)
{
    // A drop back onto the cell that started the drag is ignored.
    if (details.sourceComponent == this)
        return;

    // The drop is handed to the item, with the item's own index in its parent as the insert
    // position.
    item.itemDropped (details, item.getIndexInParent());
}

bool EditableTreeCell::shouldDrawDragImageWhenOver()
{
    return false;
}
