/*
 * Builds the mixer page from four quadrants: the routing grid top right, input strips top left,
 * details bottom left and output strips bottom right. aboutToShow reads the current streaming
 * device's pins into the strips and hands the device to the grid. The grid then listens to the
 * device tree and redraws on matrix, pins, arcs and weight changes. A half-second timer tracks
 * whether the page is on screen and keeps at most one level viewer registered with the engine
 * while it is. paintOverChildren draws separators between stereo pairs that follow both scroll
 * positions.
 */
#include "gui/mixer/MixerControlPanelPage.h"

#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"
#include "gui/look/ViewHelpers.h"
#include "gui/mixer/HardwareInputsQuadrant.h"
#include "gui/mixer/HardwareOutputsQuadrant.h"
#include "gui/mixer/MixerDetailsComponent.h"
#include "gui/mixer/MixerHelpers.h"
#include "model/Driver.h"
#include "model/Tags.h"

namespace
{
const juce::Identifier mixerType ("mixer");
const juce::Identifier showSoftwareOutputsProperty ("showSoftwareOutputs");

using Quadrant = Vornel::QuadrantLayout::Quadrant;

void drawWholeImage (juce::Graphics& g, const juce::Image& image, int x, int y, int width, int height)
{
    g.drawImage (image, x, y, width, height, 0, 0, image.getWidth(), image.getHeight());
}
} // namespace

//==============================================================================
MixerControlPanelPage::DeviceRoutesMatrix::DeviceRoutesMatrix()
    : cellOn (Resources::getImage ("grid_button_on"))
    , cellOff (Resources::getImage ("grid_button_out"))
{
    setName ("DeviceRoutesMatrix");
    // Each cell is 42 by 31 px; the cell images are drawn at half their pixel size inside that.
    setMatrixCellSize (42, 31);
}

MixerControlPanelPage::DeviceRoutesMatrix::~DeviceRoutesMatrix()
{
    // The listener comes off first, so no tree callback reaches a grid that is being destroyed.
    device.removeListener (this);
    closePopup();
}

void MixerControlPanelPage::DeviceRoutesMatrix::closePopup()
{
    if (popup == nullptr)
        return;

    // The dialog shows the popup without owning it: it must not outlive what it shows.
    if (auto* window = popup->findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (0);

    // Releasing the pointer destroys the popup; the dialog only showed it.
    popup.reset();
}

void MixerControlPanelPage::DeviceRoutesMatrix::update (const Device& newDevice, bool)
{
    // The grid is detached from the old tree before switching and reattached only at the end, so
    // no callback arrives while rows, columns and arcs still describe the old device.
    device.removeListener (this);
    device = newDevice.node();
    arcs = device.getChildWithName (Tags::arcs);
    matrix.restoreFromValueTree (device.getChildWithName (Tags::matrix));
    // Rows are the hardware inputs followed by the software inputs, and columns follow the same
    // rule for outputs: 8 hardware and 4 software inputs give 12 rows.
    numRows = newDevice.countPins ("hardwareInput") + newDevice.countPins ("softwareInput");
    numColumns = newDevice.countPins ("hardwareOutput") + newDevice.countPins ("softwareOutput");
    resized();
    repaint();
    device.addListener (this);
}

void MixerControlPanelPage::DeviceRoutesMatrix::toggleCell (int row, int column)
{
    // Cells outside the matrix are ignored.
    if (! matrix.isValidCell (row, column))
        return;

    matrix.toggle (row, column);
    // The whole matrix is written back to the device, and the grid's own copy is repainted at
    // once.
    Device (device, false).setPatchMatrix (matrix);
    repaint();
}

void MixerControlPanelPage::DeviceRoutesMatrix::showCrossPointVolume (int row, int column, const juce::MouseEvent& event)
{
    if (! device.isValid())
        return;

    // Only one popup exists at a time: an open one is dismissed and destroyed before the new one
    // is made.
    closePopup();
    popup = std::make_unique<CrossPointVolumePopup> (this, device, row, column);

    juce::DialogWindow::LaunchOptions options;
    // Non-owned: the grid's unique_ptr holds the popup's lifetime, and closePopup ends it.
    options.content.setNonOwned (popup.get());
    options.dialogTitle = {};
    options.dialogBackgroundColour = Quenwave::LookAndFeel::backgroundColor;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    if (auto* window = options.launchAsync())
    {
        // The window has no title bar and opens with its top-left corner at the click.
        window->setTitleBarHeight (0);
        window->setTopLeftPosition (event.getScreenPosition());
    }
}

juce::String MixerControlPanelPage::DeviceRoutesMatrix::getCellText (int row, int column) const
{
    // Unconnected cells show no text, so arcs is read only for connected ones.
    if (! matrix.isConnected (row, column))
        return {};

    return MixerHelpers::gainText ((double) arcs.getChild (matrix.getIndexOf (row, column))[Tags::weight]);
}

void MixerControlPanelPage::DeviceRoutesMatrix::paintMatrixCell (juce::Graphics& g, int width, int height, int row, int column)
{
    // Cells past the device's pin counts are left blank.
    if (row >= numRows || column >= numColumns)
        return;

    const auto connected = matrix.isConnected (row, column);
    const auto& image = connected ? cellOn : cellOff;
    const auto iw = image.getWidth(), ih = image.getHeight();
    // The image is drawn at half size and centred: an 80 by 56 image in a 42 by 31 cell lands at
    // (1, 1) and is 40 by 28.
    g.drawImage (image, (width - iw / 2) / 2, (height - ih / 2) / 2, iw / 2, ih / 2, 0, 0, iw, ih);

    if (! connected)
        return;

    g.setFont (Resources::getNormalFont());
    g.setColour (juce::Colours::black.brighter (0.300006f));
    g.drawText (getCellText (row, column), 0, 0, width, height, juce::Justification::centred, false);
}

void MixerControlPanelPage::DeviceRoutesMatrix::matrixCellClicked (int row, int column, const juce::MouseEvent& event)
{
    // A right click or a Ctrl click opens the gain popup; any other click toggles the connection.
    if (event.mods.isRightButtonDown() || event.mods.isCtrlDown())
        showCrossPointVolume (row, column, event);
    else
        toggleCell (row, column);
}

void MixerControlPanelPage::DeviceRoutesMatrix::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    // Only children added directly under the device are handled.
    if (parent != device)
        return;

    if (child.hasType (Tags::matrix))
    {
        matrix.restoreFromValueTree (child);
        // A new matrix can change the cell layout, so layout runs again before the repaint.
        resized();
        repaint();
    }
    else if (child.hasType (Tags::pins))
    {
        // New pins change the rows, the columns and the strips, so the whole page is rebuilt, and
        // that rebuild calls update on this grid too.
        if (auto* page = findParentComponentOfClass<MixerControlPanelPage>())
            page->aboutToShow();
    }
    else if (child.hasType (Tags::arcs))
    {
        // A replaced arcs child must be adopted here; otherwise weight changes on it would fail
        // the parent test in valueTreePropertyChanged.
        arcs = child;
        repaint();
    }
}

void MixerControlPanelPage::DeviceRoutesMatrix::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A gain set elsewhere (the popup, a recall, an import) shows at once, on its cell alone;
    // the levels written every few milliseconds stop at the first test.
    if (property != Tags::weight || tree.getParent() != arcs || matrix.getNumColumns() <= 0)
        return;

    const auto index = arcs.indexOf (tree);
    // Arc index to cell: with 12 columns, arc 27 is row 2, column 3, and only that cell repaints.
    repaint (getCellBounds (index / matrix.getNumColumns(), index % matrix.getNumColumns()));
}

//==============================================================================
MixerControlPanelPage::MixerControlPanelPage()
{
    // The slots are read back by dynamic_cast, so each getter below returns null if its quadrant
    // holds another type.
    layout.setQuadrantComponent (Quadrant::topRight, new DeviceRoutesMatrix());
    layout.setQuadrantComponent (Quadrant::topLeft, new HardwareInputsQuadrant());
    layout.setQuadrantComponent (Quadrant::bottomLeft, new MixerDetailsComponent());
    layout.setQuadrantComponent (Quadrant::bottomRight, new HardwareOutputsQuadrant());
    addAndMakeVisible (layout);

    lineLongVertical = Resources::getImage ("line_long_vrt");
    lineLongHorizontal = Resources::getImage ("line_long_hrz");
    lineShortVertical = Resources::getImage ("line_short_vrt");
    lineShortHorizontal = Resources::getImage ("line_short_hrz");

    // Whether a window is minimised costs a round trip to the display: asked twice a second
    // rather than at each of the 45 level updates of every meter.
    startTimer (500);
}

void MixerControlPanelPage::timerCallback()
{
    // The code acts only on a change: the viewer is registered when the page appears and removed
    // when it disappears.
    const auto showing = isShowing();

    if (showing == onScreen)
        return;

    onScreen = showing;
    showLevels (onScreen);

    // Meters left stale while the page was hidden are redrawn when it comes back.
    if (onScreen)
        repaint();
}

MixerControlPanelPage::~MixerControlPanelPage()
{
    // Leaves no level viewer registered once the page is gone.
    showLevels (false);
}

void MixerControlPanelPage::showLevels (bool shouldShow)
{
    // Hiding passes a null engine, and the steps below turn that into removing any registration.
    auto* controller = shouldShow ? getApplicationController() : nullptr;
    auto* engine = controller != nullptr ? controller->getEngineController() : nullptr;

    // levelsShownFor records the engine the viewer is registered with, which keeps add and remove
    // calls paired. A repeated call with the same engine does nothing. A different engine takes
    // the viewer away from the old one before adding it to the new one.
    if (engine == levelsShownFor.get())
        return;

    if (auto* previous = levelsShownFor.get())
        previous->removeLevelViewer();

    levelsShownFor = engine;

    if (engine != nullptr)
        engine->addLevelViewer();
}

Vornel::PatchMatrixComponent* MixerControlPanelPage::getMatrix() const
{
    // The grid's base class is enough for painting the separators.
    return dynamic_cast<Vornel::PatchMatrixComponent*> (layout.getQauadrantComponent (Quadrant::topRight));
}

MixerControlPanelPage::DeviceRoutesMatrix* MixerControlPanelPage::getRoutes() const
{
    return dynamic_cast<DeviceRoutesMatrix*> (layout.getQauadrantComponent (Quadrant::topRight));
}

HardwareInputsQuadrant* MixerControlPanelPage::getInputs() const
{
    return dynamic_cast<HardwareInputsQuadrant*> (layout.getQauadrantComponent (Quadrant::topLeft));
}

MixerDetailsComponent* MixerControlPanelPage::getDetails() const
{
    return dynamic_cast<MixerDetailsComponent*> (layout.getQauadrantComponent (Quadrant::bottomLeft));
}

HardwareOutputsQuadrant* MixerControlPanelPage::getOutputs() const
{
    return dynamic_cast<HardwareOutputsQuadrant*> (layout.getQauadrantComponent (Quadrant::bottomRight));
}

void MixerControlPanelPage::aboutToShow()
{
    if (auto* controller = getApplicationController())
    {
        const auto device = controller->getCurrentDriver().getStreamingDevice();

        // Hardware pins come first and software pins second, the same order the grid counts rows
        // and columns in, so the strips line up with the grid.
        const auto pinsOf = [&device] (const char* hardwareKind, const char* softwareKind)
        {
            juce::Array<juce::ValueTree> pins;
            device.getPins (pins, hardwareKind);
            device.getPins (pins, softwareKind);
            return pins;
        };

        if (auto* inputs = getInputs())
        {
            inputs->getStripContainer().setPins (pinsOf ("hardwareInput", "softwareInput"));
            // The strips are laid out at once, since new pins can change how many strips there
            // are.
            inputs->resized();
        }

        if (auto* outputs = getOutputs())
        {
            outputs->getStripContainer().setPins (pinsOf ("hardwareOutput", "softwareOutput"));
            outputs->resized();
        }

        if (auto* details = getDetails())
            details->stabilizeComponents();

        if (auto* routes = getRoutes())
            routes->update (device, showSoftwareOutputs);
    }

    // The strips and the corner make their labels with fonts of their own; on the page they
    // all read in the normal font.
    ViewHelpers::setLabelFontsFor (this, true);

    // Until the next look at the screen says otherwise, the page counts as shown.
    showLevels (onScreen);
}

void MixerControlPanelPage::aboutToHide()
{
    showLevels (false);
}

void MixerControlPanelPage::saveState (juce::ValueTree& viewState)
{
    // Nothing is written into an invalid state tree.
    if (! viewState.isValid())
        return;

    auto mixer = viewState.getOrCreateChildWithName (mixerType, nullptr);
    mixer.setProperty (showSoftwareOutputsProperty, showSoftwareOutputs, nullptr);

    if (auto* outputs = getOutputs())
        outputs->saveStripStates (mixer);
}

void MixerControlPanelPage::restoreState (const juce::ValueTree& viewState)
{
    const auto mixer = viewState.getChildWithName (mixerType);
    // With no "mixer" child the tree is invalid, so the flag reads false and no link is restored.
    setShowSoftwareOutputs (mixer.getProperty (showSoftwareOutputsProperty, false));

    if (auto* outputs = getOutputs())
        outputs->restoreStripStates (mixer);
}

void MixerControlPanelPage::setShowSoftwareOutputs (bool shouldShow)
{
    if (shouldShow == showSoftwareOutputs)
        return;

    showSoftwareOutputs = shouldShow;
    // The page is rebuilt from the device with the new flag.
    aboutToShow();
    repaint();
}

void MixerControlPanelPage::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Margins shrink to fit: at 10 by 20 the left margin is 8, the right 2, the top 20 and the
    // bottom 0, which leaves the layout 0 by 0.
    const auto left = juce::jmin (8, w), right = juce::jmin (8, w - left);
    const auto top = juce::jmin (22, h), bottom = juce::jmin (2, h - top);
    layout.setBounds (left, top, w - left - right, h - top - bottom);
}

// Empty, because the quadrants cover the page and the lines are drawn over them.
void MixerControlPanelPage::paint (juce::Graphics&) {}

void MixerControlPanelPage::paintOverChildren (juce::Graphics& g)
{
    auto* grid = getMatrix();
    auto* inputs = getInputs();
    auto* outputs = getOutputs();

    // Without all three quadrants there is nothing to align the lines to.
    if (grid == nullptr || inputs == nullptr || outputs == nullptr)
        return;

    const auto W = getWidth();
    const auto lx = layout.getX(), ly = layout.getY(), lh = layout.getHeight();
    const auto cw = grid->getCellWidth(), ch = grid->getCellHeight();
    const auto nr = grid->getNumRows(), nc = grid->getNumColumns();
    // The lines mark stereo pairs, so the loops count pairs: 8 columns give 4 vertical lines in
    // each region.
    const auto pr = nr / 2, pc = nc / 2;
    // The output strips' horizontal scroll and the input strips' vertical scroll move the lines
    // along with the grid.
    const auto sx = outputs->getStripContainer().getScrollPosition();
    const auto sy = inputs->getStripContainer().getScrollPosition();
    const auto gw = grid->getWidth(), ow = outputs->getWidth(), ih = inputs->getHeight();
    const auto pairWidth = 2 * cw, pairHeight = 2 * ch;

    // Zero-sized cells leave nothing to separate.
    if (pairWidth <= 0 || pairHeight <= 0)
        return;

    if (nc >= 2)
    {
        // Between the output strips, from the grid down over the strips.
        const auto first = W + pairWidth - 9 - ow;

        for (int k = 0; k < pc; ++k)
        {
            const auto x = first - sx + k * pairWidth;

            // Lines scrolled left of the strip area are skipped; x grows with k, so the first line
            // past the right edge ends the loop.
            if (x < first)
                continue;

            if (x >= W)
                break;

            drawWholeImage (g, lineLongVertical, x, lh - 210, lineLongVertical.getWidth() / 2, 200);
        }

        // Between pairs of columns inside the grid.
        const auto firstShort = W - gw + pairWidth - 9 - sx;

        for (int k = 0; k < pc; ++k)
        {
            const auto x = firstShort + k * pairWidth;

            if (x < W - 9 - gw)
                continue;

            if (x > W)
                break;

            // Each column separator is drawn once per row pair, as a short segment.
            for (int j = 0; j < pr; ++j)
                drawWholeImage (g, lineShortVertical, x, ly + 3 - sy + j * pairHeight, lineShortVertical.getWidth() / 2, lineShortVertical.getHeight() / 2);
        }
    }

    if (nr >= 2)
    {
        // Between the input strips, and between pairs of rows inside the grid.
        for (int j = 0; j < pr; ++j)
        {
            const auto y = ly + pairHeight - 1 - sy + j * pairHeight;

            // y grows with j, so the first row past the input quadrant's height ends the loop.
            if (y >= ih)
                break;

            drawWholeImage (g, lineLongHorizontal, lx + 65, y, 145, lineLongHorizontal.getHeight() / 2);

            // Each row separator also crosses the grid as one short segment per column pair.
            for (int k = 0; k < pc; ++k)
                drawWholeImage (g, lineShortHorizontal, W - 3 - gw - sx + k * pairWidth, y, lineShortHorizontal.getWidth() / 2, lineShortHorizontal.getHeight() / 2);
        }
    }
}
