#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A list box whose rows stand side by side, left to right, as columns.

    It takes the framework's list box model and behaves as the framework's list box does
    (selection, keys, drag start, tooltips, row components, background and outline colours of
    juce::ListBox), turned a quarter: the row height is the width of a column and the list
    scrolls horizontally. The model paints each column with the column's width and height.
*/
class HorizontalListBox : public juce::Component
{
public:
    explicit HorizontalListBox (const juce::String& componentName = {}, juce::ListBoxModel* model = nullptr);
    ~HorizontalListBox() override;

    void setModel (juce::ListBoxModel* newModel);
    juce::ListBoxModel* getModel() const noexcept { return model; }

    /** Asks the model for its row count again and refreshes the columns on screen. */
    void updateContent();

    //==============================================================================
    void setMultipleSelectionEnabled (bool shouldBeEnabled) noexcept { multipleSelection = shouldBeEnabled; }
    void setClickingTogglesRowSelection (bool flipRowSelection) noexcept { alwaysFlipSelection = flipRowSelection; }
    void setRowSelectedOnMouseDown (bool isSelectedOnMouseDown) noexcept { selectOnMouseDown = isSelectedOnMouseDown; }

    void selectRow (int rowNumber, bool dontScrollToShowThisRow = false, bool deselectOthersFirst = true);
    void selectRangeOfRows (int firstRow, int lastRow, bool dontScrollToShowThisRange = false);
    void deselectRow (int rowNumber);
    void deselectAllRows();
    void flipRowSelection (int rowNumber);
    void setSelectedRows (const juce::SparseSet<int>& setOfRowsToBeSelected, juce::NotificationType sendNotificationEventToModel = juce::sendNotification);
    juce::SparseSet<int> getSelectedRows() const { return selected; }
    int getNumSelectedRows() const { return selected.size(); }
    int getSelectedRow (int index = 0) const;
    bool isRowSelected (int rowNumber) const { return selected.contains (rowNumber); }
    int getLastRowSelected() const;

    /** Selects as a click with these modifiers would. */
    void selectRowsBasedOnModifierKeys (int rowThatWasClickedOn, juce::ModifierKeys modifiers, bool isMouseUpEvent);

    //==============================================================================
    /** The row (column) under a point of this component, or -1. */
    int getRowContainingPosition (int x, int y) const noexcept;

    /** Where a row is, relative to the component or to the content's left edge. */
    juce::Rectangle<int> getRowPosition (int rowNumber, bool relativeToComponentTopLeft) const noexcept;

    /** The model's custom component of a row on screen, or null. */
    juce::Component* getComponentForRowNumber (int rowNumber) const noexcept;
    int getRowNumberOfComponent (const juce::Component* rowComponent) const noexcept;

    void scrollToEnsureRowIsOnscreen (int row);

    /** The scroll position as a proportion, 0 to 1. */
    void setHorizontalPosition (double newProportion);
    double getHorizontalPosition() const;

    /** The width of each column, called row height as the framework's list box calls it: at least 1. */
    void setRowHeight (int newWidth);
    int getRowHeight() const noexcept { return rowHeight; }
    int getNumRowsOnScreen() const noexcept;

    void setOutlineThickness (int thickness);
    int getOutlineThickness() const noexcept { return outlineThickness; }

    juce::Viewport* getViewport() const noexcept;
    juce::ScrollBar& getHorizontalScrollBar() const noexcept;
    juce::ScrollBar& getVerticalScrollBar() const noexcept;

    void repaintRow (int rowNumber) noexcept;

    /** Starts dragging the rows, as the framework's list box does; needs a drag container above. */
    void startDragAndDrop (const juce::MouseEvent& event, const juce::SparseSet<int>& rowsToDrag, const juce::var& dragDescription,
                           bool allowDraggingToOtherWindows);

    //==============================================================================
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void colourChanged() override;
    void parentHierarchyChanged() override;

private:
    class RowComponent;
    class ColumnsViewport;

    void selectRowInternal (int rowNumber, bool dontScroll, bool deselectOthersFirst, bool isMouseClick);

    juce::ListBoxModel* model = nullptr;
    std::unique_ptr<ColumnsViewport> viewport;
    int totalItems = 0, rowHeight = 22, outlineThickness = 0;
    int lastRowSelected = -1;
    bool multipleSelection = false, alwaysFlipSelection = false, hasDoneInitialUpdate = false, selectOnMouseDown = true;
    juce::SparseSet<int> selected;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalListBox)
};
