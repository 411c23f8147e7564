#include "gui/look/ShowGuiButton.h"

namespace
{
ShowGuiButton::WindowHandler* windowHandler = nullptr;
}

/** One timer for all buttons: created with the first button, kept until shutdown, running only
    while buttons exist.
*/
class ShowGuiButton::Refresher : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    Refresher() = default;
    ~Refresher() override { clearSingletonInstance(); }

    void add (ShowGuiButton* button)
    {
        buttons.addIfNotAlreadyThere (button);
        startTimer (200);
    }

    void remove (ShowGuiButton* button)
    {
        buttons.removeFirstMatchingValue (button);

        if (buttons.isEmpty())
            stopTimer();
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (Refresher)

private:
    void timerCallback() override
    {
        // A refresh may delete other buttons (a listener rebuilding its rows), so walk a copy
        // and skip whatever has gone meanwhile.
        const auto current = buttons;

        for (auto* button : current)
            if (buttons.contains (button) && button->isShowing())
                button->refresh();
    }

    juce::Array<ShowGuiButton*> buttons;
};

JUCE_IMPLEMENT_SINGLETON (ShowGuiButton::Refresher)

void ShowGuiButton::setWindowHandler (WindowHandler* handler) noexcept { windowHandler = handler; }
ShowGuiButton::WindowHandler* ShowGuiButton::getWindowHandler() noexcept { return windowHandler; }

ShowGuiButton::ShowGuiButton()
    : MediumButton ("GUI")
{
    setTooltip ("Show this plugin's GUI interface");
    Refresher::getInstance()->add (this);
}

ShowGuiButton::~ShowGuiButton()
{
    if (auto* refresher = Refresher::getInstanceWithoutCreating())
        refresher->remove (this);
}

void ShowGuiButton::setNode (GraphNode::Ptr newNode)
{
    node = std::move (newNode);
    refresh();
}

void ShowGuiButton::refresh()
{
    const bool open = node != nullptr && windowHandler != nullptr && windowHandler->isWindowOpenFor (*node);
    setToggleState (open, juce::dontSendNotification);
}

void ShowGuiButton::clicked()
{
    if (node == nullptr || windowHandler == nullptr)
        return;

    // Keep the node alive: closing its last window may drop other references to it.
    const auto keep = node;

    if (getToggleState())
        windowHandler->closeWindowsFor (*keep);
    else
        windowHandler->openWindowFor (*keep);

    refresh();
}

void ShowGuiButton::postPaint (juce::Graphics& g, bool, bool)
{
    if (getToggleState())
        paintLitOverlay (g, juce::Colours::lightgreen.brighter (0.900006f));
}
