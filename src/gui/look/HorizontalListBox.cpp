/*
 * A ListBox turned on its side: each row is a column getRowHeight() pixels wide, laid across a
 * content component that a viewport scrolls horizontally. The list owns the selection, a SparseSet
 * plus the anchor lastRowSelected. ColumnsViewport recycles a small ring of RowComponents, each
 * mapped to a row index and drawn by the ListBoxModel. Selection changes go through
 * selectRowInternal, which updates the set, lets the viewport scroll and refresh its columns, then
 * notifies the model. updateContent must run after the model's row count changes; paint runs it
 * once if nothing has.
 */
#include "gui/look/HorizontalListBox.h"

//==============================================================================
/** One column on screen; the viewport reuses them as the list scrolls. */
class HorizontalListBox::RowComponent : public juce::Component,
                                        public juce::TooltipClient
{
public:
    explicit RowComponent (HorizontalListBox& listBox)
        : owner (listBox)
    {
    }

    void paint (juce::Graphics& g) override
    {
        // Drawing is left wholly to the model; without a model, the column stays empty.
        if (auto* m = owner.getModel())
            m->paintListBoxItem (row, g, getWidth(), getHeight(), isSelected);
    }

    void update (int newRow, bool nowSelected)
    {
        // The column repaints only when its row or selection changed, but the custom component is
        // refreshed on every call.
        if (row != newRow || isSelected != nowSelected)
        {
            repaint();
            row = newRow;
            isSelected = nowSelected;
        }

        if (auto* m = owner.getModel())
        {
            setMouseCursor (m->getMouseCursorForRow (row));
            // release hands the current component to the model, which returns the one to keep (or
            // null); reset then takes ownership of whatever comes back.
            customComponent.reset (m->refreshComponentForRow (newRow, nowSelected, customComponent.release()));

            if (customComponent != nullptr)
            {
                addAndMakeVisible (customComponent.get());
                customComponent->setBounds (getLocalBounds());
            }
        }
    }

    void performSelection (const juce::MouseEvent& e, bool isMouseUp)
    {
        // The list applies the modifier rules first, so the model's click callback sees the
        // updated selection.
        owner.selectRowsBasedOnModifierKeys (row, e.mods, isMouseUp);

        if (auto* m = owner.getModel())
            m->listBoxItemClicked (row, e);
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        isDragging = false;
        selectRowOnMouseUp = false;

        if (! isEnabled())
            return;

        // With select-on-mouse-down, an unselected column is selected at once. Otherwise selection
        // waits for mouse-up, which is skipped if a drag began, so a press on a selected column
        // can drag the whole selection.
        if (owner.selectOnMouseDown && ! isSelected)
            performSelection (e, false);
        else
            selectRowOnMouseUp = true;
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (isEnabled() && selectRowOnMouseUp && ! isDragging)
            performSelection (e, true);
    }

    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        if (isEnabled())
            if (auto* m = owner.getModel())
                m->listBoxItemDoubleClicked (row, e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        auto* m = owner.getModel();

        if (m == nullptr || ! isEnabled() || ! e.mouseWasDraggedSinceMouseDown() || isDragging)
            return;

        juce::SparseSet<int> rowsToDrag;

        // When the press already selected this column, or it was selected before, the whole
        // selection is dragged; otherwise the unselected column is dragged alone.
        if (owner.selectOnMouseDown || owner.isRowSelected (row))
            rowsToDrag = owner.getSelectedRows();
        else
            rowsToDrag.addRange (juce::Range<int>::withStartAndLength (row, 1));

        if (rowsToDrag.size() == 0)
            return;

        const auto description = m->getDragSourceDescription (rowsToDrag);

        // A void description or an empty string means the model declines the drag.
        if (! (description.isVoid() || (description.isString() && description.toString().isEmpty())))
        {
            isDragging = true;
            owner.startDragAndDrop (e, rowsToDrag, description, true);
        }
    }

    void resized() override
    {
        if (customComponent != nullptr)
            customComponent->setBounds (getLocalBounds());
    }

    // Each column's tooltip comes from the model for the column's current row.
    juce::String getTooltip() override
    {
        if (auto* m = owner.getModel())
            return m->getTooltipForRow (row);

        return {};
    }

    HorizontalListBox& owner;
    std::unique_ptr<juce::Component> customComponent;
    int row = -1;
    bool isSelected = false, isDragging = false, selectRowOnMouseUp = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RowComponent)
};

//==============================================================================
/** Scrolls the columns horizontally and keeps just enough column components for the view. */
class HorizontalListBox::ColumnsViewport : public juce::Viewport
{
public:
    explicit ColumnsViewport (HorizontalListBox& listBox)
        : owner (listBox)
    {
        setWantsKeyboardFocus (false);
        // Only the horizontal scrollbar is shown.
        setScrollBarsShown (false, true);

        auto content = std::make_unique<juce::Component>();
        content->setWantsKeyboardFocus (false);
        setViewedComponent (content.release());
    }

    // The ring of columns starts one column before the first visible one, but never below 0.
    int getIndexOfFirstVisibleRow() const { return juce::jmax (0, firstIndex - 1); }

    RowComponent* getComponentForRowIfOnscreen (int row) const noexcept
    {
        const auto start = getIndexOfFirstVisibleRow();
        const auto count = (int) rows.size();

        // Columns form a ring: row r uses slot r % count, so a scroll of one column reassigns only
        // one component. For example, with 6 slots and start 7, rows 7 to 12 map to slots 1, 2, 3,
        // 4, 5, 0.
        return (start <= row && row < start + count) ? rows[(size_t) (row % juce::jmax (1, count))].get() : nullptr;
    }

    int getRowNumberOfComponent (const juce::Component* rowComponent) const noexcept
    {
        const auto count = (int) rows.size();

        for (int index = 0; index < count; ++index)
        {
            if (rows[(size_t) index].get() != rowComponent)
                continue;

            const auto start = getIndexOfFirstVisibleRow();
            // This is the inverse of the ring mapping: a slot belongs to the block of count rows
            // holding start, or to the next block when the slot comes before start's slot. For
            // example, with count 6 and start 7, slot 0 gives 0 + 6 * 2 = 12 and slot 3 gives 3 +
            // 6 * 1 = 9.
            return index + count * ((start / count) + (index < (start % count) ? 1 : 0));
        }

        return -1;
    }

    void visibleAreaChanged (const juce::Rectangle<int>&) override
    {
        // Every scroll rebuilds the columns before the model is told.
        updateVisibleArea (true);

        if (auto* m = owner.getModel())
            m->listWasScrolled();
    }

    void updateVisibleArea (bool makeSureItUpdatesContent)
    {
        // setBounds below can move the view and fire visibleAreaChanged, which already runs
        // updateContents; the flag then prevents a second pass.
        hasUpdated = false;

        auto& content = *getViewedComponent();
        auto newX = content.getX();
        // The content is one column per item wide and exactly the visible height, so nothing
        // scrolls vertically.
        const auto newW = owner.totalItems * owner.getRowHeight();
        const auto newH = getMaximumVisibleHeight();

        // Keep the last column at the right edge when the list shrinks.
        if (newX + newW < getMaximumVisibleWidth() && newW > getMaximumVisibleWidth())
            newX = getMaximumVisibleWidth() - newW;

        // For example, with a view 300 wide, content 500 wide at x -250 (right end at 250), x
        // becomes -200, and the last column meets the right edge.
        content.setBounds (newX, 0, newW, newH);

        if (makeSureItUpdatesContent && ! hasUpdated)
            updateContents();
    }

    void updateContents()
    {
        hasUpdated = true;
        const auto columnW = owner.getRowHeight();
        auto& content = *getViewedComponent();

        const auto x = getViewPositionX();
        const auto h = content.getHeight();
        // There is one slot for each column that fits whole, plus spares for partial ones; for
        // example, 300 px of view with 50 px columns gives 10 slots.
        const auto numNeeded = (size_t) (4 + getMaximumVisibleWidth() / columnW);

        // Shrinking drops surplus slots from the end; the loop below adds any new ones to the
        // content.
        rows.resize (juce::jmin (numNeeded, rows.size()));

        while (numNeeded > rows.size())
        {
            rows.emplace_back (std::make_unique<RowComponent> (owner));
            content.addAndMakeVisible (*rows.back());
        }

        // firstIndex is the column under the left edge, and firstWholeIndex rounds up past a
        // partly shown one. lastWholeIndex is the column holding the last visible pixel. For
        // example, with x 120, width 300 and column 50, these give 2, 3 and 8.
        firstIndex = x / columnW;
        firstWholeIndex = (x + columnW - 1) / columnW;
        lastWholeIndex = (x + getMaximumVisibleWidth() - 1) / columnW;

        const auto start = getIndexOfFirstVisibleRow();

        for (auto row = start; row < start + (int) rows.size(); ++row)
        {
            if (auto* column = getComponentForRowIfOnscreen (row))
            {
                // Each slot moves to its row's x in content coordinates and is then told its row
                // and selection.
                column->setBounds (row * columnW, 0, columnW, h);
                column->update (row, owner.isRowSelected (row));
            }
        }
    }

    void selectRow (int row, bool dontScroll, int lastSelectedRow, bool isMouseClick)
    {
        hasUpdated = false;
        const auto columnW = owner.getRowHeight();
        const auto totalRows = owner.totalItems;

        // A row left of the first whole column scrolls so that it becomes the leftmost.
        if (row < firstWholeIndex && ! dontScroll)
        {
            setViewPosition (row * columnW, getViewPositionY());
        }
        else if (row >= lastWholeIndex && ! dontScroll)
        {
            const auto onScreen = lastWholeIndex - firstWholeIndex;

            // A keyboard jump of at least a screen past the previous anchor puts the row at the
            // left edge, clamped so the view stays within the end. Otherwise the row is brought in
            // at the right edge.
            if (row >= lastSelectedRow + onScreen && onScreen < totalRows - 1 && ! isMouseClick)
                setViewPosition (juce::jlimit (0, juce::jmax (0, totalRows - onScreen), row) * columnW, getViewPositionY());
            else
                setViewPosition (juce::jmax (0, (row + 1) * columnW - getMaximumVisibleWidth()), getViewPositionY());
        }

        // If scrolling moved the view, visibleAreaChanged already rebuilt the columns; otherwise
        // they are rebuilt here so the highlights follow the new selection.
        if (! hasUpdated)
            updateContents();
    }

    void scrollToEnsureRowIsOnscreen (int row)
    {
        const auto columnW = owner.getRowHeight();

        // Uses the same left and right rules as selectRow, without the page jump.
        if (row < firstWholeIndex)
            setViewPosition (row * columnW, getViewPositionY());
        else if (row >= lastWholeIndex)
            setViewPosition (juce::jmax (0, (row + 1) * columnW - getMaximumVisibleWidth()), getViewPositionY());
    }

    void paint (juce::Graphics& g) override
    {
        // Fills only when the list is opaque, which colourChanged passes down.
        if (isOpaque())
            g.fillAll (owner.findColour (juce::ListBox::backgroundColourId));
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        // The list's own keys go up to the list instead of scrolling the view.
        if (juce::Viewport::respondsToKey (key))
        {
            // Navigation keys with no modifier (or only shift when multiple selection is on)
            // return false, so the list's keyPressed handles them; other combinations scroll the
            // viewport.
            const int allowed = owner.multipleSelection ? juce::ModifierKeys::shiftModifier : 0;

            if ((key.getModifiers().getRawFlags() & ~allowed) == 0)
                return false;
        }

        return juce::Viewport::keyPressed (key);
    }

private:
    HorizontalListBox& owner;
    std::vector<std::unique_ptr<RowComponent>> rows;
    int firstIndex = 0, firstWholeIndex = 0, lastWholeIndex = 0;
    bool hasUpdated = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColumnsViewport)
};

//==============================================================================
HorizontalListBox::HorizontalListBox (const juce::String& componentName, juce::ListBoxModel* listModel)
    : juce::Component (componentName)
    , model (listModel)
{
    // The viewport must exist before colourChanged, which uses it.
    viewport = std::make_unique<ColumnsViewport> (*this);
    addAndMakeVisible (viewport.get());

    setWantsKeyboardFocus (true);
    colourChanged();
}

HorizontalListBox::~HorizontalListBox()
{
    // The columns, which refer back to this list, are destroyed first, while the list is still
    // whole.
    viewport.reset();
}

void HorizontalListBox::setModel (juce::ListBoxModel* newModel)
{
    // Setting the same model again does nothing, not even a refresh.
    if (model == newModel)
        return;

    model = newModel;
    repaint();
    updateContent();
}

void HorizontalListBox::updateContent()
{
    hasDoneInitialUpdate = true;
    // The row count is cached here; a later change in the model shows up only after another
    // updateContent.
    totalItems = model != nullptr ? model->getNumRows() : 0;

    bool selectionChanged = false;

    // Selected rows past the new end are dropped. For example, selection {3, 8} with 5 items
    // becomes {3}, and the anchor falls to the lowest remaining row.
    if (selected.size() > 0 && selected[selected.size() - 1] >= totalItems)
    {
        selected.removeRange ({ totalItems, std::numeric_limits<int>::max() });
        lastRowSelected = getSelectedRow (0);
        selectionChanged = true;
    }

    // Columns are rebuilt only while the list is visible; a hidden list catches up in
    // visibilityChanged.
    viewport->updateVisibleArea (isVisible());
    viewport->resized();

    // The model hears of the trimmed selection only after the columns are rebuilt.
    if (selectionChanged && model != nullptr)
        model->selectedRowsChanged (lastRowSelected);
}

//==============================================================================
void HorizontalListBox::selectRow (int row, bool dontScroll, bool deselectOthersFirst)
{
    selectRowInternal (row, dontScroll, deselectOthersFirst, false);
}

void HorizontalListBox::selectRowInternal (int row, bool dontScroll, bool deselectOthersFirst, bool isMouseClick)
{
    // A single-selection list always replaces the old selection.
    if (! multipleSelection)
        deselectOthersFirst = true;

    // Selecting a row that is already selected does nothing, unless it must become the sole row
    // out of several selected.
    if (isRowSelected (row) && ! (deselectOthersFirst && getNumSelectedRows() > 1))
        return;

    // An out-of-range row selects nothing; with deselectOthersFirst it clears the selection, so,
    // for example, row -1 deselects all.
    if (! juce::isPositiveAndBelow (row, totalItems))
    {
        if (deselectOthersFirst)
            deselectAllRows();

        return;
    }

    if (deselectOthersFirst)
        selected.clear();

    selected.addRange ({ row, row + 1 });

    // A list with zero width or height attempts no scrolling.
    if (getHeight() == 0 || getWidth() == 0)
        dontScroll = true;

    // The viewport gets the previous anchor, before it is replaced, for its page-jump check.
    viewport->selectRow (row, dontScroll, lastRowSelected, isMouseClick);
    lastRowSelected = row;

    if (model != nullptr)
        model->selectedRowsChanged (row);
}

void HorizontalListBox::deselectRow (int row)
{
    if (! selected.contains (row))
        return;

    selected.removeRange ({ row, row + 1 });

    // Removing the anchor moves it to the lowest remaining selected row, or to -1 when none
    // remain.
    if (row == lastRowSelected)
        lastRowSelected = getSelectedRow (0);

    viewport->updateContents();

    if (model != nullptr)
        model->selectedRowsChanged (lastRowSelected);
}

void HorizontalListBox::setSelectedRows (const juce::SparseSet<int>& rows, juce::NotificationType notification)
{
    selected = rows;
    // Rows at or past totalItems are cut from the copied set.
    selected.removeRange ({ totalItems, std::numeric_limits<int>::max() });

    if (! isRowSelected (lastRowSelected))
        lastRowSelected = getSelectedRow (0);

    viewport->updateContents();

    // Unlike the other selection calls, this one tells the model only when asked to.
    if (model != nullptr && notification == juce::sendNotification)
        model->selectedRowsChanged (lastRowSelected);
}

void HorizontalListBox::selectRangeOfRows (int firstRow, int lastRow, bool dontScroll)
{
    // The whole span is added, then lastRow is removed, so selectRowInternal below finds it
    // unselected and does the scroll, anchor update and notification. For example, rows 2 to 5
    // first give {2, 3, 4}, then 5 is added back.
    if (multipleSelection && firstRow != lastRow)
    {
        // Both ends are clamped into range, which lets a huge lastRow mean "to the end".
        const auto maxRow = juce::jmax (0, totalItems - 1);
        firstRow = juce::jlimit (0, maxRow, firstRow);
        lastRow = juce::jlimit (0, maxRow, lastRow);

        selected.addRange ({ juce::jmin (firstRow, lastRow), juce::jmax (firstRow, lastRow) + 1 });
        selected.removeRange ({ lastRow, lastRow + 1 });
    }

    // Without the range branch, only lastRow is selected; it is added to the selection, or
    // replaces it in a single-selection list.
    selectRowInternal (lastRow, dontScroll, false, true);
}

void HorizontalListBox::flipRowSelection (int row)
{
    // Selecting goes through the mouse-click path, so a scroll by keyboard page jump cannot happen
    // here.
    if (isRowSelected (row))
        deselectRow (row);
    else
        selectRowInternal (row, false, false, true);
}

void HorizontalListBox::deselectAllRows()
{
    if (selected.isEmpty())
        return;

    selected.clear();
    lastRowSelected = -1;
    viewport->updateContents();

    if (model != nullptr)
        model->selectedRowsChanged (lastRowSelected);
}

// Command or alwaysFlipSelection toggles one row, and shift extends from the anchor. On mouse-down
// over a row already in a multi-selection the others are kept, and the following mouse-up narrows
// to this row. A popup-menu click on a selected row leaves the selection alone.
void HorizontalListBox::selectRowsBasedOnModifierKeys (int row, juce::ModifierKeys mods, bool isMouseUpEvent)
{
    if (multipleSelection && (mods.isCommandDown() || alwaysFlipSelection))
        flipRowSelection (row);
    else if (multipleSelection && mods.isShiftDown() && lastRowSelected >= 0)
        selectRangeOfRows (lastRowSelected, row);
    else if (! mods.isPopupMenu() || ! isRowSelected (row))
        selectRowInternal (row, false, ! (multipleSelection && ! isMouseUpEvent && isRowSelected (row)), true);
}

int HorizontalListBox::getSelectedRow (int index) const
{
    // The index counts selected rows in ascending order; an out-of-range index gives -1.
    return juce::isPositiveAndBelow (index, selected.size()) ? selected[index] : -1;
}

int HorizontalListBox::getLastRowSelected() const
{
    // The anchor is reported only while it is still selected.
    return isRowSelected (lastRowSelected) ? lastRowSelected : -1;
}

//==============================================================================
int HorizontalListBox::getRowContainingPosition (int x, int y) const noexcept
{
    if (juce::isPositiveAndBelow (y, getHeight()))
    {
        // x is moved into content coordinates and divided by the column width; for example, a view
        // at 120, x 35 and the viewport at 0 give row 3.
        const auto row = (viewport->getViewPositionX() + x - viewport->getX()) / rowHeight;

        if (juce::isPositiveAndBelow (row, totalItems))
            return row;
    }

    return -1;
}

juce::Rectangle<int> HorizontalListBox::getRowPosition (int rowNumber, bool relativeToComponentTopLeft) const noexcept
{
    // The position is the row's x in the content plus the viewport's inset;
    // relativeToComponentTopLeft also subtracts the scroll.
    auto x = viewport->getX() + rowHeight * rowNumber;

    if (relativeToComponentTopLeft)
        x -= viewport->getViewPositionX();

    return { x, viewport->getY(), rowHeight, viewport->getViewedComponent()->getHeight() };
}

juce::Component* HorizontalListBox::getComponentForRowNumber (int row) const noexcept
{
    // Only a model-supplied custom component is returned, never the column itself; rows outside
    // the ring give null.
    if (auto* column = viewport->getComponentForRowIfOnscreen (row))
        return column->customComponent.get();

    return nullptr;
}

int HorizontalListBox::getRowNumberOfComponent (const juce::Component* rowComponent) const noexcept
{
    return viewport->getRowNumberOfComponent (rowComponent);
}

void HorizontalListBox::scrollToEnsureRowIsOnscreen (int row)
{
    viewport->scrollToEnsureRowIsOnscreen (row);
}

void HorizontalListBox::setHorizontalPosition (double proportion)
{
    const auto offscreen = viewport->getViewedComponent()->getWidth() - viewport->getWidth();
    // A proportion of 0 is the left end and 1 the right end; for example, content 1000, view 300
    // and 0.5 put the view at 350.
    viewport->setViewPosition (juce::jmax (0, juce::roundToInt (proportion * offscreen)), viewport->getViewPositionY());
}

double HorizontalListBox::getHorizontalPosition() const
{
    const auto offscreen = viewport->getViewedComponent()->getWidth() - viewport->getWidth();
    // Content no wider than the view reports 0.
    return offscreen > 0 ? viewport->getViewPositionX() / (double) offscreen : 0.0;
}

void HorizontalListBox::setRowHeight (int newWidth)
{
    // The value is clamped to at least 1 because column positions divide by it; for example,
    // setRowHeight (0) gives 1. The step sizes are 20 pixels in x and one column in y.
    rowHeight = juce::jmax (1, newWidth);
    viewport->setSingleStepSizes (20, rowHeight);
    updateContent();
}

int HorizontalListBox::getNumRowsOnScreen() const noexcept
{
    // Only columns that fit whole are counted.
    return viewport->getMaximumVisibleWidth() / rowHeight;
}

void HorizontalListBox::setOutlineThickness (int thickness)
{
    outlineThickness = thickness;
    resized();
}

juce::Viewport* HorizontalListBox::getViewport() const noexcept { return viewport.get(); }
juce::ScrollBar& HorizontalListBox::getHorizontalScrollBar() const noexcept { return viewport->getHorizontalScrollBar(); }
juce::ScrollBar& HorizontalListBox::getVerticalScrollBar() const noexcept { return viewport->getVerticalScrollBar(); }

void HorizontalListBox::repaintRow (int rowNumber) noexcept
{
    // Only that column's area of the list is repainted.
    repaint (getRowPosition (rowNumber, true));
}

void HorizontalListBox::startDragAndDrop (const juce::MouseEvent& e, const juce::SparseSet<int>& rowsToDrag, const juce::var& description,
                                          bool allowDraggingToOtherWindows)
{
    // Without a DragAndDropContainer parent, nothing is dragged.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    if (container == nullptr)
        return;

    // The dragged picture: the columns being dragged, as they are on screen.
    juce::Rectangle<int> area;

    // Dragged rows outside the ring of columns add nothing to the picture.
    for (int row = 0; row < totalItems; ++row)
        if (rowsToDrag.contains (row))
            if (auto* column = viewport->getComponentForRowIfOnscreen (row))
                area = area.getUnion (getLocalArea (column, column->getLocalBounds()));

    // The area is clipped to the list; an empty area leaves a null image for the drag.
    area = area.getIntersection (getLocalBounds());
    juce::Image image;

    if (! area.isEmpty())
    {
        image = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);

        for (int row = 0; row < totalItems; ++row)
        {
            auto* column = rowsToDrag.contains (row) ? viewport->getComponentForRowIfOnscreen (row) : nullptr;

            if (column == nullptr)
                continue;

            juce::Graphics::ScopedSaveState state (g);
            // Each column paints at its own place inside the image, at 60% opacity.
            g.setOrigin (getLocalPoint (column, juce::Point<int>()) - area.getPosition());

            if (g.reduceClipRegion (column->getLocalBounds()))
            {
                g.beginTransparencyLayer (0.6f);
                column->paintEntireComponent (g, false);
                g.endTransparencyLayer();
            }
        }
    }

    // The offset keeps the picture at the same place relative to the mouse as the columns it
    // shows.
    auto offset = area.getPosition() - e.getEventRelativeTo (this).position.toInt();
    container->startDragging (description, this, juce::ScaledImage (image), allowDraggingToOtherWindows, &offset, &e.source);
}

//==============================================================================
bool HorizontalListBox::keyPressed (const juce::KeyPress& key)
{
    // A page is the number of columns that fit, at least 1.
    const auto numVisible = juce::jmax (1, viewport->getWidth() / rowHeight);
    // Shift extends from the anchor only with multiple selection on and an anchor present.
    const bool multiple = multipleSelection && lastRowSelected >= 0 && key.getModifiers().isShiftDown();

    // Without shift, the target is clamped into range; for example, left with no anchor (-1) asks
    // for -2 and selects 0.
    const auto moveTo = [&] (int row)
    {
        if (multiple)
            selectRangeOfRows (lastRowSelected, row);
        else
            selectRow (juce::jlimit (0, juce::jmax (0, totalItems - 1), row));
    };

    // Left and right move between the columns; up and down do the same, as on a turned list.
    if (key.isKeyCode (juce::KeyPress::leftKey) || key.isKeyCode (juce::KeyPress::upKey))
        moveTo (lastRowSelected - 1);
    else if (key.isKeyCode (juce::KeyPress::rightKey) || key.isKeyCode (juce::KeyPress::downKey))
        moveTo (juce::jmax (0, lastRowSelected + 1));
    else if (key.isKeyCode (juce::KeyPress::pageUpKey))
        moveTo (juce::jmax (0, lastRowSelected) - numVisible);
    else if (key.isKeyCode (juce::KeyPress::pageDownKey))
        moveTo (juce::jmax (0, lastRowSelected) + numVisible);
    else if (key.isKeyCode (juce::KeyPress::homeKey))
        moveTo (0);
    else if (key.isKeyCode (juce::KeyPress::endKey))
        moveTo (totalItems - 1);
    else if (key.isKeyCode (juce::KeyPress::returnKey) && isRowSelected (lastRowSelected))
    {
        // Return and delete reach the model only while the anchor is selected.
        if (model != nullptr)
            model->returnKeyPressed (lastRowSelected);
    }
    else if ((key.isKeyCode (juce::KeyPress::deleteKey) || key.isKeyCode (juce::KeyPress::backspaceKey)) && isRowSelected (lastRowSelected))
    {
        if (model != nullptr)
            model->deleteKeyPressed (lastRowSelected);
    }
    else if (multipleSelection && key == juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0))
        selectRangeOfRows (0, std::numeric_limits<int>::max());
    else
        return false;

    // True marks the key as consumed; unhandled keys returned false above.
    return true;
}

bool HorizontalListBox::keyStateChanged (bool isKeyDown)
{
    using K = juce::KeyPress;
    // A key-down while any navigation key is held is reported as used, matching the keys
    // keyPressed handles.
    return isKeyDown && (K::isKeyCurrentlyDown (K::leftKey) || K::isKeyCurrentlyDown (K::rightKey) || K::isKeyCurrentlyDown (K::upKey) || K::isKeyCurrentlyDown (K::downKey) || K::isKeyCurrentlyDown (K::pageUpKey) || K::isKeyCurrentlyDown (K::pageDownKey) || K::isKeyCurrentlyDown (K::homeKey) || K::isKeyCurrentlyDown (K::endKey) || K::isKeyCurrentlyDown (K::returnKey));
}

void HorizontalListBox::paint (juce::Graphics& g)
{
    // A list not yet updated does so before its first paint, so a model given at construction
    // shows its rows.
    if (! hasDoneInitialUpdate)
        updateContent();

    g.fillAll (findColour (juce::ListBox::backgroundColourId));
}

void HorizontalListBox::paintOverChildren (juce::Graphics& g)
{
    // A thickness of zero or less draws no outline.
    if (outlineThickness <= 0)
        return;

    g.setColour (findColour (juce::ListBox::outlineColourId));
    g.drawRect (getLocalBounds(), outlineThickness);
}

void HorizontalListBox::resized()
{
    // The viewport is inset by the outline, so the outline painted over the children does not
    // cover columns.
    viewport->setBoundsInset (juce::BorderSize<int> (outlineThickness));
    viewport->setSingleStepSizes (20, rowHeight);
    // Columns are not rebuilt here unless setting the content bounds moves the view.
    viewport->updateVisibleArea (false);
}

void HorizontalListBox::visibilityChanged()
{
    // Showing the list rebuilds the columns, catching up on updateContent calls made while it was
    // hidden.
    viewport->updateVisibleArea (true);
}

void HorizontalListBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A list that only scrolls sideways takes the usual up-and-down wheel as sideways too.
    auto& bar = getHorizontalScrollBar();

    // For example, a vertical-only wheel delta of 0.1 is passed on as deltaX 0.1; with no visible
    // bar, the wheel goes to the base Component handling.
    if (bar.isVisible() && (wheel.deltaX != 0.0f || wheel.deltaY != 0.0f))
    {
        auto sideways = wheel;
        sideways.deltaX = wheel.deltaX != 0.0f ? wheel.deltaX : wheel.deltaY;
        bar.mouseWheelMove (e, sideways);
    }
    else
        juce::Component::mouseWheelMove (e, wheel);
}

void HorizontalListBox::mouseUp (const juce::MouseEvent& e)
{
    // Only a click without a drag is reported to the model.
    if (e.mouseWasClicked() && model != nullptr)
        model->backgroundClicked (e);
}

void HorizontalListBox::colourChanged()
{
    // The list is opaque only when its background colour is, and the viewport follows, so its
    // paint fills only then.
    setOpaque (findColour (juce::ListBox::backgroundColourId).isOpaque());
    viewport->setOpaque (isOpaque());
    repaint();
}

void HorizontalListBox::parentHierarchyChanged()
{
    // The colour is read again when the list gets a new parent, whose look-and-feel may give
    // another background.
    colourChanged();
}
