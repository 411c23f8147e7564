#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationController;
class PluginManagerComponent;

/** The strip along the bottom of the plug-in host that holds the list of known plug-ins. It
    folds down to its 18-pixel header and opens again at the height it had, and it remembers
    both in the host view's state. It lays itself out at the bottom of the component it sits in
    and asks that parent to lay out the rest through the given callback.
*/
class PluginManagerPanel : public juce::Component
{
public:
    static constexpr int headerHeight = 18;
    static constexpr int minimumOpenHeight = 40;

    explicit PluginManagerPanel (ApplicationController& controller);
    ~PluginManagerPanel() override;

    bool isOpen() const noexcept { return open; }
    int getLastHeight() const noexcept { return lastHeight; }
    void setLastHeight (int height) noexcept { lastHeight = height; }

    /** Opens the panel at its last height, at least minimumHeight, or folds it to its header.
        Nothing happens when it already is as asked.
    */
    void setOpen (bool shouldBeOpen, int minimumHeight);

    /** Writes "isOpen" and "lastHeight" into the view tree's "plugins" child. */
    void saveState (juce::ValueTree& viewTree);
    void restoreState (const juce::ValueTree& viewTree);

    juce::Component& getManager() noexcept;

    /** Starts the manager's scan of every format, folded or not: its windows stand on their own. */
    void scanForPlugins();

    /** Called after the panel resized itself, for the parent to lay out the rest around it. */
    std::function<void()> onLayoutChanged;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void placeAtBottom();

    std::unique_ptr<PluginManagerComponent> manager;
    bool open = true;
    int lastHeight = 200;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginManagerPanel)
};
