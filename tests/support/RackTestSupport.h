#pragma once

#include "AppFixture.h"
#include "app/EngineController.h"
#include "app/WindowManager.h"
#include "control/EngineGraph.h"
#include "engine/plugins/PluginManager.h"

namespace qwtest
{
/** The first plug-in the format of that name finds in the file (or under the LV2 URI); a failure
    of the test when there is none.
*/
inline juce::PluginDescription describePlugin (World& world, const juce::String& formatName, const juce::String& fileOrIdentifier)
{
    juce::OwnedArray<juce::PluginDescription> found;

    for (auto* format : world.getPlugins().formats().getFormats())
        if (format->getName() == formatName)
            format->findAllTypesForFile (found, fileOrIdentifier);

    EXPECT_FALSE (found.isEmpty()) << fileOrIdentifier;
    return found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
}

/** Our VST3 test gain, built beside the tests. */
inline juce::String testGainFile()
{
    return getBinaryFolder().getChildFile ("testplugins/VST3/QuenwaveTestGain.vst3").getFullPathName();
}

/** The LV2 URI of an mda effect ("Delay", "Overdrive", ...). */
inline juce::String mdaUri (const juce::String& name) { return "http://drobilla.net/plugins/mda/" + name; }
} // namespace qwtest

/** An application controller with an active rack that holds plug-ins, for recalling and saving it. */
class RackFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        build();
        graph().setPlayConfigDetails (2, 2, 44100.0, 512);
        rack().getGraphController()->showWarning = [] (const juce::String&, const juce::String&) {};
        controller->closeAllPluginWindows = [this]
        { ++editorsClosed; };
        rack().setEffectsProcessingEnabled (true);
        rack().activate();
    }

    EngineController& rack() const { return *controller->getEngineController(); }
    EngineGraph& graph() const { return world->audioEngine()->getRootGraphProcessor(); }

    juce::PluginDescription describe (const juce::String& formatName, const juce::String& fileOrIdentifier) const
    {
        return qwtest::describePlugin (*world, formatName, fileOrIdentifier);
    }

    static juce::String testGainFile() { return qwtest::testGainFile(); }
    static juce::String mdaUri (const juce::String& name) { return qwtest::mdaUri (name); }

    GraphNode::Ptr insertTestGain() { return rack().insertEffect (describe ("VST3", testGainFile()), -1); }

    /** An mda LV2 effect ("Delay", "Overdrive", ...) inserted at the end of the rack. */
    GraphNode::Ptr insertMda (const juce::String& name) { return rack().insertEffect (describe ("LV2", mdaUri (name)), -1); }

    /** Node ids in graph order: what a recall must bring back. */
    juce::Array<juce::uint32> nodeIds() const
    {
        juce::Array<juce::uint32> ids;

        for (int i = 0; i < graph().getNumNodes(); ++i)
            ids.add (graph().getNode (i)->nodeId);

        return ids;
    }

    int connectionsOf (juce::uint32 nodeId) const
    {
        int count = 0;

        for (auto* arc : graph().getConnections())
            if (arc->sourceNode == nodeId || arc->destNode == nodeId)
                ++count;

        return count;
    }

    static bool hasDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

    int editorsClosed = 0;
};

/** A plug-in host window as far as the controllers see one: it keeps one number as its layout. */
class HostWindow : public WindowManager::Window
{
public:
    HostWindow() { setSize (300, 200); }

    bool canRestoreState (const juce::ValueTree& state) override { return state.hasType ("rackWindow"); }

    juce::ValueTree getState() override
    {
        juce::ValueTree state ("rackWindow");
        state.setProperty ("panel", panel, nullptr);
        return state;
    }

    void setState (const juce::ValueTree& state) override { panel = state["panel"]; }
    void stabilizeContent() override { ++stabilized; }

    int panel = 0;
    int stabilized = 0;
};
