// The bytes are a project file that the user opens while the plug-in host, the cue list and the
// global snapshots windows are showing. Opening it recalls the rack and the host's layout it carries
// (the "rackWindow", "mdi" and "workspace" trees) into the open windows; then every snapshot it
// holds is recalled and every cue it lists is triggered, as clicks in those windows do, and the cue
// list is painted. Whatever the file holds: the host window stays, its layout can be captured again,
// every effect of the rack is a node of the graph, and the project can be saved. After each input
// the program's own project is opened again.

#include "FuzzProgram.h"
#include "VirtualDisplay.h"

#include "app/CommandManager.h"
#include "app/Commands.h"
#include "app/ProjectsController.h"
#include "gui/controlpanel/ControlPanelWindowFactory.h"
#include "gui/host/RackWindow.h"
#include "model/CueList.h"
#include "model/CueSlugs.h"
#include "model/Tags.h"

namespace
{
// Enough to reach the readers of every snapshot and cue kind, few enough that a file with
// thousands of them stays an input of a few milliseconds.
constexpr int maxRecalls = 3;
constexpr int maxCues = 3;
constexpr int maxActions = 4;

/** The program with its windows, made once. */
struct Program : FuzzProgram
{
    Program()
        : FuzzProgram (true, -1, std::make_unique<ControlPanelWindowFactory>())
    {
        projects = controller->findChild<ProjectsController>();
        auto& commands = *controller->getCommandManager();

        for (const auto command : { Commands::showPluginHost, Commands::showCueList, Commands::showGlobalSnapshots })
            commands.invokeDirectly (command, false);

        auto* rack = host();
        FuzzEnvironment::check (rack != nullptr, "the plug-in host window did not open");

        // Seeds for the corpus: a project as the program saves it with the host's widgets open,
        // two snapshots and a cue that recalls one of them.
        for (auto* type : { &Tags::effectsRack, &Tags::globalSnapshots, &Tags::patchBay })
            if (! rack->isWidgetVisible (*type))
            {
                if (type == &Tags::effectsRack)
                    rack->toggleEffectsRack();
                else if (type == &Tags::globalSnapshots)
                    rack->toggleGlobalSnapshots();
                else
                    rack->togglePatchBay();
            }

        controller->captureGlobalSnapshot();
        rack->togglePatchBay();
        controller->captureGlobalSnapshot();

        auto project = controller->getCurrentProject().node();
        auto cues = project.getOrCreateChildWithName (CueSlugs::cues, nullptr);
        auto cue = CueList (cues).createCue();
        const auto snapshot = project.getChildWithName (Tags::snapshots).getChild (0);
        cue.createAction (Cue::recallGlobalSnapshot, {}).setSnapshotId (juce::Uuid (snapshot.getProperty (Tags::uuid).toString()));
        cue.createAction (Cue::changePluginGain, juce::ValueTree ("gain"));

        const auto folder = FuzzEnvironment::get().getFolder();
        pristine = folder.getChildFile ("project-host.xml");
        FuzzEnvironment::check (projects->saveProjectAs (pristine, false) == juce::FileBasedDocument::savedOk, "the program's project cannot be saved");
        FuzzEnvironment::check (projects->openProject (pristine, false).wasOk(), "the program's project does not open");
    }

    RackWindow* host() const
    {
        return dynamic_cast<RackWindow*> (controller->getWindowManager()->getWindowOfType (WindowManager::pluginHostWindow));
    }

    ProjectsController* projects = nullptr;
    juce::File pristine;
};

void recallAndTrigger (ApplicationController& controller)
{
    const auto project = controller.getCurrentProject().node();
    const auto snapshots = project.getChildWithName (Tags::snapshots);

    for (int i = 0; i < juce::jmin (maxRecalls, snapshots.getNumChildren()); ++i)
        controller.loadSnapshot (Snapshot (snapshots.getChild (i), true), {});

    const CueList cues (project.getChildWithName (CueSlugs::cues));

    for (int i = 0; i < juce::jmin (maxCues, cues.getNumCues()); ++i)
    {
        const auto cue = cues.getCue (i);

        for (int a = 0; a < juce::jmin (maxActions, cue.getNumActions()); ++a)
            controller.triggerCueAction (Cue::Action (cue.getActionValueTree (a)));
    }
}

/** Paints the top-level windows other than the control panel, which the cue list's rows are in. */
void paintHostWindows()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<WindowManager::Window*> (desktop.getComponent (i)))
            if (window->isVisible() && window->getName() == "Cue List")
                window->createComponentSnapshot (window->getLocalBounds(), true, 0.5f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Before the framework connects to the display.
    static const VirtualDisplay display;
    static auto* program = new Program();
    auto& controller = *program->controller;

    const auto file = FuzzEnvironment::get().getFolder().getChildFile ("input.xml");
    file.replaceWithData (data, size);

    const auto opened = program->projects->openProject (file, false);

    if (opened.wasOk())
    {
        recallAndTrigger (controller);
        paintHostWindows();
    }

    FuzzEnvironment::check (program->host() != nullptr, "the plug-in host window went away");
    FuzzEnvironment::check (controller.createGuiState().getChildWithName (Tags::rackWindow).isValid(), "the host's layout cannot be captured");

    program->checkRackIsInTheGraph();

    const auto saved = FuzzEnvironment::get().getFolder().getChildFile ("saved.xml");
    FuzzEnvironment::check (program->projects->saveProjectAs (saved, false) == juce::FileBasedDocument::savedOk, "the project cannot be saved");

    if (opened.wasOk())
        FuzzEnvironment::check (program->projects->openProject (program->pristine, false).wasOk(), "the program's project does not open again");

    return 0;
}
