/*
 * Fills the sheet's picture and button sections. addPictures lists every embedded PNG by resource
 * name and draws it at display size with its pixel size in the caption. addButtons builds the
 * program's button classes at the sizes they are used at and paints each state, through addStates
 * or direct Sheet::add calls. Every painter runs inside Sheet::add before it returns, so the local
 * buttons and node captured by reference are still alive, and their state can be switched between
 * samples.
 */
#include "Sections.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "gui/look/BypassButton.h"
#include "gui/look/GridToggleButton.h"
#include "gui/look/MediumButton.h"
#include "gui/look/Resources.h"
#include "gui/look/ShowGuiButton.h"
#include "gui/look/SmallButton.h"
#include "resources/BinaryData.h"

namespace
{
/** A strip button as the mixer makes them: pictures, and an overlay while on. */
class StripButton : public ResourceButton
{
public:
    // Takes its pictures from the resources named pictures + "_in" and pictures + "_out".
    StripButton (const juce::String& pictures, juce::Colour overlayColour)
        : ResourceButton (pictures, Resources::getImage (pictures + "_in"), Resources::getImage (pictures + "_out"))
        , overlay (overlayColour)
    {
    }

protected:
    void postPaint (juce::Graphics& g, bool, bool) override
    {
        // A transparent colour switches the overlay off, as for the 0 dB button.
        if (getToggleState() && ! overlay.isTransparent())
            paintLitOverlay (g, overlay);
    }

private:
    juce::Colour overlay;
};

/** Every node has an open window, so the GUI buttons can be shown lit. */
struct AllWindowsOpen : ShowGuiButton::WindowHandler
{
    // Reports an open window for every node, and opening or closing does nothing.
    bool isWindowOpenFor (GraphNode&) override { return true; }
    void openWindowFor (GraphNode&) override {}
    void closeWindowsFor (GraphNode&) override {}
};

template <typename ButtonType>
void addStates (Sheet& sheet, ButtonType& button, const juce::String& name, bool withToggled = true)
{
    struct State
    {
        const char* caption;
        bool over, down, toggled;
    };

    // The four states in order: normal, under the mouse, held down (over and down both true), and
    // toggled on with the mouse away.
    for (const auto& s : { State{ "", false, false, false }, State{ " over", true, false, false },
                           State{ " down", true, true, false }, State{ " on", false, false, true } })
    {
        // Buttons that are never toggled pass withToggled false and skip the on sample.
        if (s.toggled && ! withToggled)
            continue;

        sheet.add (button.getWidth(), button.getHeight(), name + s.caption, [&button, s] (juce::Graphics& g)
                   {
            // Sheet::add calls this at once, so the toggle state set here applies only to this
            // sample; the state is captured by value, the button by reference.
            button.setToggleState (s.toggled, juce::dontSendNotification);
            button.paintButton (g, s.over, s.down); });
    }

    // Leaves the button off after the last sample.
    button.setToggleState (false, juce::dontSendNotification);
}
} // namespace

void addPictures (Sheet& sheet)
{
    sheet.section ("Pictures", "Every embedded picture at its display size (half its pixel size, except the top-bar tabs: pixels / 1.93).");

    juce::StringArray names;
    // Picture resources are those whose generated name ends in _png; dropping those four
    // characters gives the name Resources::getImage takes.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (juce::String name (BinaryData::getNamedResourceName (i)); name.endsWith ("_png"))
            names.add (name.dropLastCharacters (4));

    // Case-insensitive sort, so the sheet's order does not follow the embedding order.
    names.sort (true);

    for (const auto& name : names)
    {
        const auto picture = Resources::getImage (name);
        // Top-bar tabs and the menu button are shown at pixels / 1.93, rounded (100 pixels → 52
        // units); the top-bar selector and all other pictures at half, rounded down.
        const bool tab = name.startsWith ("topbar_") && ! name.startsWith ("topbar_combo");
        const bool menu = name.startsWith ("menu_button");
        const auto w = (tab || menu) ? juce::roundToInt (picture.getWidth() / 1.93) : picture.getWidth() / 2;
        const auto h = (tab || menu) ? juce::roundToInt (picture.getHeight() / 1.93) : picture.getHeight() / 2;

        sheet.add (w, h, name + "  " + juce::String (picture.getWidth()) + "x" + juce::String (picture.getHeight()),
                   [picture, w, h] (juce::Graphics& g)
                   { g.drawImage (picture, 0, 0, w, h, 0, 0, picture.getWidth(), picture.getHeight()); });
    }
}

void addButtons (Sheet& sheet)
{
    sheet.section ("Picture buttons", "Normal, under the mouse, held down and toggled on.");

    MediumButton medium ("Plugin Host");
    medium.setSize (84, 20);
    addStates (sheet, medium, "MediumButton");

    MediumButton wide ("Check for updates");
    wide.setSize (111, 20);
    addStates (sheet, wide, "MediumButton 111", false);
    sheet.newLine();

    SmallButton plus ("insertPluginButton");
    plus.setButtonText ("+");
    plus.setSize (22, 22);
    addStates (sheet, plus, "SmallButton");

    StripButton mute ("button_m", juce::Colours::red.brighter (0.200006f));
    mute.setSize (27, 18);
    addStates (sheet, mute, "mute");

    StripButton zero ("button_0db", juce::Colours::transparentBlack);
    zero.setSize (27, 18);
    addStates (sheet, zero, "0 dB", false);
    sheet.newLine();

    StripButton link ("link_button", juce::Colours::lightgreen.brighter (0.900006f));
    link.setSize (64, 18);
    addStates (sheet, link, "link");

    GridToggleButton grid;
    addStates (sheet, grid, "GridToggleButton");
    sheet.newLine();

    AllWindowsOpen windows;
    // The handler is global, so it is cleared at the end, before windows goes out of scope.
    ShowGuiButton::setWindowHandler (&windows);
    GraphNode::Ptr node (new GraphNode (1, new GraphProcessor::AudioGraphIOProcessor (GraphProcessor::AudioGraphIOProcessor::AudioInput)));

    ShowGuiButton gui;
    gui.setSize (84, 20);
    // The first sample has no node; the same button is painted again after setNode, then at
    // rack-row size.
    sheet.add (84, 20, "ShowGuiButton", [&] (juce::Graphics& g)
               { gui.paintButton (g, false, false); });
    gui.setNode (node);
    sheet.add (84, 20, "ShowGuiButton window open", [&] (juce::Graphics& g)
               { gui.paintButton (g, false, false); });
    gui.setSize (22, 22);
    sheet.add (22, 22, "in a rack row", [&] (juce::Graphics& g)
               { gui.paintButton (g, false, false); });

    BypassButton bypass (node);
    bypass.setSize (22, 22);
    sheet.add (22, 22, "BypassButton", [&] (juce::Graphics& g)
               { bypass.paintButton (g, false, false); });
    // The second bypass sample is taken after suspending the node's processor and calling refresh.
    node->getAudioPluginInstance()->suspendProcessing (true);
    bypass.refresh();
    sheet.add (22, 22, "bypassed", [&] (juce::Graphics& g)
               { bypass.paintButton (g, false, false); });
    ShowGuiButton::setWindowHandler (nullptr);
}
