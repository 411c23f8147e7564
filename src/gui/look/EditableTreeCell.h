#pragma once

#include "gui/look/EditableCell.h"

/** The row component of a tree item: an editable cell that selects its item on a press, drags
    the item when the item describes a drag source, and passes drops on to its item.
*/
class EditableTreeCell : public EditableCell, public juce::DragAndDropTarget
{
public:
    explicit EditableTreeCell (juce::TreeViewItem& item);
    ~EditableTreeCell() override;

    juce::TreeViewItem& getItem() const noexcept { return item; }

    /** True from the start of a drag this cell began until the mouse is released. */
    bool isDragging() const noexcept { return dragging; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override;

private:
    juce::TreeViewItem& item;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableTreeCell)
};
