#include <juce_gui_basics/juce_gui_basics.h>

class PlaceholderApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Quenwave"; }
    const juce::String getApplicationVersion() override { return "2.0.23"; }
    void initialise (const juce::String&) override { quit(); }
    void shutdown() override {}
};

START_JUCE_APPLICATION (PlaceholderApplication)
