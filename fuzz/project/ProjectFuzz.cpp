// The bytes are a project file that the user opens. The program runs headless with a model 11
// interface attached (through the devices controller, as an arrival does) and its rack switched
// on; the file is opened as the open command opens the file the user picked, which replaces the
// project and recalls the rack it carries. Whatever it holds: a file that is not a project leaves
// the current one as it was, an opened one is the program's project, every effect of the rack is a
// node of the graph, every request sent to the interface has the shape the hardware accepts, and
// the project can be saved again. After each input the program's own project is opened again.

#include "FuzzProgram.h"

#include "app/ProjectsController.h"

namespace
{
constexpr int modelId = 11;

/** The program with the interface attached, made once: an arrival waits for the audio driver. */
struct Program : FuzzProgram
{
    Program()
        : FuzzProgram (true, modelId)
    {
        projects = controller->findChild<ProjectsController>();

        // What the program's project files hold: seeds for the corpus, and the project every
        // input starts from.
        const auto folder = FuzzEnvironment::get().getFolder();
        pristine = folder.getChildFile ("project-model11.xml");
        FuzzEnvironment::check (projects->saveProjectAs (pristine, false) == juce::FileBasedDocument::savedOk, "the program's project cannot be saved");
        Project().writeToFile (folder.getChildFile ("fresh.xml"));
        FuzzEnvironment::check (projects->openProject (pristine, false).wasOk(), "the program's project does not open");
    }

    ProjectsController* projects = nullptr;
    juce::File pristine;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* program = new Program();
    auto& controller = *program->controller;

    const auto tree = controller.getCurrentProject().node();
    const auto before = tree.toXmlString();
    const auto file = FuzzEnvironment::get().getFolder().getChildFile ("input.xml");
    file.replaceWithData (data, size);

    const auto opened = program->projects->openProject (file, false);
    const auto current = controller.getCurrentProject().node();

    if (opened.failed())
        FuzzEnvironment::check (current == tree && current.toXmlString() == before, "a file that is not a project changed the project");
    else
        FuzzEnvironment::check (current.hasType ("cpanel") && current.getChildWithName ("drivers").isValid(), "an opened project that is none");

    program->checkRackIsInTheGraph();
    controller.getCurrentDriver();
    controller.getCurrentDevice();

    const auto saved = FuzzEnvironment::get().getFolder().getChildFile ("saved.xml");
    FuzzEnvironment::check (program->projects->saveProjectAs (saved, false) == juce::FileBasedDocument::savedOk, "the project cannot be saved");

    if (opened.wasOk())
        FuzzEnvironment::check (program->projects->openProject (program->pristine, false).wasOk(), "the program's project does not open again");

    return 0;
}
