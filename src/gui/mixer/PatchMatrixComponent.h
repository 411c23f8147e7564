#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Vornel
{
/** A grid of equal cells that subclasses paint one by one and react to clicks on. It has no
    scroll bars: whoever scrolls it sets its paint offsets (0 or negative).
*/
class PatchMatrixComponent : public juce::Component
{
public:
    PatchMatrixComponent();
    ~PatchMatrixComponent() override;

    virtual int getNumColumns() = 0;
    virtual int getNumRows() = 0;

    /** Paints one cell with the origin at its top-left corner. */
    virtual void paintMatrixCell (juce::Graphics& g, int width, int height, int row, int column) = 0;

    /** A click on a cell of the grid. Default: nothing. */
    virtual void matrixCellClicked (int row, int column, const juce::MouseEvent& event);

    /** Stores the cell size and lays the grid out again. */
    void setMatrixCellSize (int width, int height);
    int getCellWidth() const noexcept { return cellWidth; }
    int getCellHeight() const noexcept { return cellHeight; }

    void setHorizontalOffset (int offset) noexcept { horizontalOffset = offset; }
    void setVerticalOffset (int offset) noexcept { verticalOffset = offset; }
    int getHorizontalOffset() const noexcept { return horizontalOffset; }
    int getVerticalOffset() const noexcept { return verticalOffset; }

    /** The cell under a point of the component, or false when the point is on no cell. */
    bool getCellAt (juce::Point<int> position, int& row, int& column);

    /** Where a cell is drawn now, in the component's coordinates. */
    juce::Rectangle<int> getCellBounds (int row, int column) const noexcept;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    int cellWidth = 30, cellHeight = 30;
    int horizontalOffset = 0, verticalOffset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchMatrixComponent)
};
} // namespace Vornel
