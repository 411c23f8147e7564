#pragma once

#include "AppFixture.h"
#include "app/EngineController.h"
#include "app/WindowManager.h"
#include "control/EngineGraph.h"
#include "engine/plugins/PluginManager.h"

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
        controller->closeAllPluginWindows = [this] { ++editorsClosed; };
        rack().setEffectsProcessingEnabled (true);
        rack().activate();
    }

    EngineController& rack() const { return *controller->getEngineController(); }
    EngineGraph& graph() const { return world->audioEngine()->getRootGraphProcessor(); }

    GraphNode::Ptr insertTestGain()
    {
        juce::OwnedArray<juce::PluginDescription> found;

        for (auto* format : world->getPlugins().formats().getFormats())
            if (format->getName() == "VST3")
                format->findAllTypesForFile (found, qwtest::getBinaryFolder().getChildFile ("testplugins/VST3/QuenwaveTestGain.vst3").getFullPathName());

        if (found.isEmpty())
        {
            ADD_FAILURE() << "the test gain plug-in was not found";
            return {};
        }

        return rack().insertEffect (*found.getFirst(), -1);
    }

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
