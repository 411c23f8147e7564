/*
 * Draws and hit-tests a grid of equal cells. The subclass supplies the row and column counts,
 * paints each cell and reacts to clicks. This class keeps the cell size and the two pixel offsets
 * that scroll the grid, and uses them both to place cells and to map a mouse position back to a
 * cell.
 */
#include "gui/mixer/PatchMatrixComponent.h"

namespace Vornel
{
PatchMatrixComponent::PatchMatrixComponent() = default;
PatchMatrixComponent::~PatchMatrixComponent() = default;

// Clicks are ignored unless a subclass overrides this.
void PatchMatrixComponent::matrixCellClicked (int, int, const juce::MouseEvent&) {}

void PatchMatrixComponent::setMatrixCellSize (int width, int height)
{
    cellWidth = width;
    cellHeight = height;
    // resized runs after the new size is stored.
    resized();
}

juce::Rectangle<int> PatchMatrixComponent::getCellBounds (int row, int column) const noexcept
{
    return { horizontalOffset + column * cellWidth, verticalOffset + row * cellHeight, cellWidth, cellHeight };
}

bool PatchMatrixComponent::getCellAt (juce::Point<int> position, int& row, int& column)
{
    // A zero cell size would divide by zero below.
    if (cellWidth <= 0 || cellHeight <= 0)
        return false;

    row = (position.y - verticalOffset) / cellHeight;
    column = (position.x - horizontalOffset) / cellWidth;

    // Integer division rounds towards zero: a point just left of or above the grid must not land
    // on row or column 0.
    if (position.y < verticalOffset || position.x < horizontalOffset)
        return false;

    return row >= 0 && column >= 0 && row < getNumRows() && column < getNumColumns();
}

void PatchMatrixComponent::paint (juce::Graphics& g)
{
    if (cellWidth <= 0 || cellHeight <= 0)
        return;

    const auto numRows = getNumRows(), numColumns = getNumColumns();
    // With a vertical offset of -50 and 20-pixel cells, drawing starts at row 2 with y at -10, so
    // row 2 is partly hidden above the top.
    const auto firstRow = -verticalOffset / cellHeight;
    const auto firstColumn = -horizontalOffset / cellWidth;

    for (int row = firstRow, y = verticalOffset % cellHeight; row < numRows && y < getHeight(); ++row, y += cellHeight)
    {
        for (int column = firstColumn, x = horizontalOffset % cellWidth; column < numColumns && x < getWidth(); ++column, x += cellWidth)
        {
            // Meters and single cells repaint small areas: only the cells they touch are drawn.
            if (! g.clipRegionIntersects ({ x, y, cellWidth, cellHeight }))
                continue;

            // Each cell is painted with the origin at its own corner, and the saved state restores
            // the origin after it.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x, y);
            paintMatrixCell (g, cellWidth, cellHeight, row, column);
        }
    }
}

void PatchMatrixComponent::mouseDown (const juce::MouseEvent& e)
{
    int row = 0, column = 0;

    if (getCellAt (e.getPosition(), row, column))
        matrixCellClicked (row, column, e);
}
} // namespace Vornel
