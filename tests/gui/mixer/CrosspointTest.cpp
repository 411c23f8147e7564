/*
 * Drives the mixer page's crosspoint grid and its volume popup against a device value tree. The
 * Crosspoints fixture gives the grid a Device over that tree and sizes it to six 42 by 31 cells.
 * Its helpers read arcs, connect a cell with a weight by rewriting the patch matrix, and press a
 * cell's centre. Tests read the matrix bits, arc weights and cell text back from the same tree, so
 * the grid must follow changes made to the tree directly. CrosspointPopup builds popups itself and
 * moves their fader with synchronous notifications, so each move is written before it is checked.
 */
#include "MixerTestSupport.h"
#include "TestSupport.h"
#include "gui/mixer/MixerControlPanelPage.h"
#include "model/Device.h"

#include <gtest/gtest.h>

// The crosspoint grid and its popup on a device of 4 + 2 inputs and 4 + 2 outputs: which bit and
// which arc a cell is, what a click writes, what the cell says, and what the popup's fader and
// toggle write.

class Crosspoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.update (Device (device, false), false);
        grid.setSize (6 * 42, 6 * 31);
    }

    juce::ValueTree arc (int index) { return device.getChildWithName (Tags::arcs).getChild (index); }

    // The arc index comes from getIndexOf. In this six-column matrix it is row * 6 + column, so
    // (2, 3) gives arc 15. The weight is written on the arc first, then the whole matrix is stored
    // back through Device.
    void connect (int row, int column, int weight)
    {
        auto matrix = mixertest::matrixOf (device);
        matrix.connect (row, column);
        arc (matrix.getIndexOf (row, column)).setProperty (Tags::weight, weight, nullptr);
        Device (device, false).setPatchMatrix (matrix);
    }

    void clickCell (int row, int column, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // The press lands at the centre of the cell's bounds and uses the left button unless other
        // modifiers are given.
        grid.mouseDown (mixertest::pressAt (grid, grid.getCellBounds (row, column).getCentre(), mods));
    }

    juce::ValueTree device = mixertest::device (4, 2, 4, 2);
    MixerControlPanelPage::DeviceRoutesMatrix grid;
};

TEST_F (Crosspoints, ASixBySixDeviceMapsCellsToBitsAndArcs)
{
    EXPECT_EQ (6, grid.getNumRows());
    EXPECT_EQ (6, grid.getNumColumns());

    // The software input with pin number 0 is row 4; the hardware output with pin number 1 is
    // column 1: bit and arc 25.
    clickCell (4, 1);
    const auto matrix = mixertest::matrixOf (device);
    EXPECT_TRUE (matrix.isConnected (4, 1));
    EXPECT_TRUE (matrix.getBits()[25]);
    EXPECT_EQ (1, matrix.getBits().countNumberOfSetBits());

    arc (25).setProperty (Tags::weight, -700, nullptr);
    // Weights are hundredths of a dB, so -700 reads as -7.
    EXPECT_EQ (juce::String ("-7"), grid.getCellText (4, 1));
}

TEST_F (Crosspoints, AClickSwitchesTheCellAndKeepsItsGain)
{
    connect (2, 3, -1250);
    EXPECT_EQ (juce::String ("-12"), grid.getCellText (2, 3)) << "the grid follows a new matrix child";

    // Clicking a connected cell disconnects it, and the matrix's toggled property then reads 0.
    // The arc keeps -1250, so the second click shows -12 again without the gain being re-entered.
    clickCell (2, 3);
    EXPECT_FALSE (mixertest::matrixOf (device).isConnected (2, 3));
    EXPECT_EQ (juce::String ("0"), device.getChildWithName (Tags::matrix)[Tags::toggled].toString());
    EXPECT_EQ (-1250, (int) arc (2 * 6 + 3)[Tags::weight]);
    EXPECT_TRUE (grid.getCellText (2, 3).isEmpty());

    clickCell (2, 3);
    EXPECT_EQ (juce::String ("-12"), grid.getCellText (2, 3));
}

TEST_F (Crosspoints, ACellShowsItsGainOnlyWhenConnected)
{
    const struct
    {
        int weight;
        const char* text;
    } cases[] = { { -1251, "-13" }, { -1250, "-12" }, { -1249, "-12" }, { -50, "0" }, { 0, "0" }, { -6000, "-60" } };

    for (const auto& c : cases)
    {
        connect (0, 0, c.weight);
        EXPECT_EQ (juce::String (c.text), grid.getCellText (0, 0)) << c.weight;
    }

    arc (1).setProperty (Tags::weight, -1800, nullptr);
    EXPECT_TRUE (grid.getCellText (0, 1).isEmpty()) << "an unconnected cell shows no gain";
}

TEST_F (Crosspoints, ClicksOutsideTheCellsAreIgnored)
{
    // The grid is made larger than its six by six cells. Points just right of column 5 and just
    // below row 5 are then inside the component but outside every cell, and the matrix copy must
    // stay unchanged.
    grid.setSize (10 * 42, 10 * 31);
    const auto before = device.getChildWithName (Tags::matrix).createCopy();

    for (const auto at : { juce::Point<int> (6 * 42 + 5, 10), juce::Point<int> (10, 6 * 31 + 5) })
        grid.mouseDown (mixertest::pressAt (grid, at, juce::ModifierKeys::leftButtonModifier));

    EXPECT_TRUE (before.isEquivalentTo (device.getChildWithName (Tags::matrix)));
}

TEST_F (Crosspoints, PopupMenuClicksOpenThePopupAndNeverToggle)
{
    // Opening the popup puts a window on screen, so the test is skipped when there is no primary
    // display.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display";

    // A right-button press and a ctrl plus left press both open the popup, and the cell stays
    // unconnected.
    for (const auto mods : { juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier) })
    {
        clickCell (1, 2, mods);
        ASSERT_NE (nullptr, grid.getPopup());
        EXPECT_FALSE (mixertest::matrixOf (device).isConnected (1, 2));

        auto* window = grid.getPopup()->findParentComponentOfClass<juce::DialogWindow>();
        ASSERT_NE (nullptr, window);
        EXPECT_EQ (0, window->getTitleBarHeight());
        grid.getPopup()->getCloseButton().triggerClick();
        // After the close button is clicked, the message loop runs for up to 2000 ms until the
        // popup is no longer showing.
        EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return ! grid.getPopup()->isShowing(); },
                                                  2000));
    }
}

//==============================================================================
class CrosspointPopup : public Crosspoints
{
protected:
    std::unique_ptr<CrossPointVolumePopup> open (int row, int column)
    {
        return std::make_unique<CrossPointVolumePopup> (&grid, device, row, column);
    }

    // sendNotificationSync runs the slider's listeners inside setValue, so the arc weight is
    // already written when setValue returns.
    static void drag (juce::Slider& fader, double value) { fader.setValue (value, juce::sendNotificationSync); }
};

TEST_F (CrosspointPopup, OpensOnTheWeightAndLeavesItUntouched)
{
    connect (1, 1, -1250);
    auto popup = open (1, 1);
    // A weight of -1250 opens the fader at -12.5 within 1e-7, and the label shows two decimals.
    // Closing the popup leaves arc 7, which is cell (1, 1), at -1250.
    EXPECT_NEAR (-12.4999997, popup->getDbSlider().getValue(), 1e-7);
    EXPECT_EQ (juce::String ("-12.50"), popup->getDbLabel().getText());
    EXPECT_TRUE (popup->getPatchedToggle().getToggleState());
    popup.reset();
    EXPECT_EQ (-1250, (int) arc (7)[Tags::weight]);

    arc (8).removeProperty (Tags::weight, nullptr);
    popup = open (1, 2);
    EXPECT_EQ (juce::String ("0.00"), popup->getDbLabel().getText()) << "a missing weight reads as 0 dB";
    EXPECT_FALSE (popup->getPatchedToggle().getToggleState());
}

TEST_F (CrosspointPopup, TheFaderWritesTheWeightAtEachMove)
{
    auto popup = open (5, 5);

    const struct
    {
        double dB;
        int weight;
        const char* text;
    } moves[] = { { 0.0, 0, "0.00" }, { -60.0, -6000, "-60.00" }, { -12.0, -1200, "-12.00" }, { -12.345, -1234, "-12.34" }, { -0.125, -12, "-0.12" } };

    for (const auto& move : moves)
    {
        drag (popup->getDbSlider(), move.dB);
        EXPECT_EQ (move.weight, (int) arc (35)[Tags::weight]) << move.dB;
        EXPECT_EQ (juce::String (move.text), popup->getDbLabel().getText()) << move.dB;
    }
}

TEST_F (CrosspointPopup, TheToggleConnectsTheCellAndTheGridFollows)
{
    // Arc 14 is cell (2, 2). Its weight is set while the cell is still unconnected, before the
    // popup opens.
    arc (14).setProperty (Tags::weight, -900, nullptr);
    auto popup = open (2, 2);
    const auto dB = popup->getDbSlider().getValue();

    popup->getPatchedToggle().triggerClick();
    // The message loop runs for 20 ms before the grid's own matrix state and its cell text are
    // checked.
    qwtest::runMessageLoopFor (20);
    EXPECT_TRUE (mixertest::matrixOf (device).isConnected (2, 2));
    EXPECT_TRUE (grid.getMatrixState().isConnected (2, 2));
    EXPECT_EQ (juce::String ("-9"), grid.getCellText (2, 2));
    EXPECT_EQ (dB, popup->getDbSlider().getValue()) << "the fader keeps its value";
    EXPECT_TRUE (popup->getPatchedToggle().getToggleState());
}
