// The bytes are a snapshot file that the user recalls. The program runs headless with its rack
// switched on; the file goes through the application controller's recall as the snapshots list
// hands it over: whatever it holds, the project is left alone, every effect of the rack is a node
// of the graph, the graph compiles and its state can be captured again. After each input the
// program's own rack is recalled, so that every input starts from the same place.

#include "FuzzProgram.h"

namespace
{
/** The program, started once. */
struct Program : FuzzProgram
{
    Program()
        : FuzzProgram (true, -1)
    {
        pristine = world->audioEngine()->buildGlobalSnapshot();
        pristine.replaceChildWith (juce::ValueTree ("rackWindow").setProperty ("position", "100 100 640 480", nullptr));

        // What the program's snapshot files hold: seeds for the corpus.
        const auto folder = FuzzEnvironment::get().getFolder();
        pristine.writeToFile (folder.getChildFile ("global.snapshot"));

        if (auto* node = world->audioEngine()->getRootGraphProcessor().getAudioOutputNode())
        {
            Snapshot plugin (SnapshotType::plugin);
            plugin.setSnapshotData (AudioEngine::createSnapshotDataForNode (*node));
            plugin.writeToFile (folder.getChildFile ("plugin.snapshot"));
        }
    }

    Snapshot pristine{ SnapshotType::global };
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* program = new Program();
    auto& controller = *program->controller;

    const auto projectBefore = controller.getCurrentProject().node().toXmlString();
    const auto file = FuzzEnvironment::get().getFolder().getChildFile ("input.snapshot");
    file.replaceWithData (data, size);

    // The filters a recall may carry come from the last byte, so each input picks its own.
    juce::Array<Snapshot::FilterType> filters;

    for (int f = 0; size > 0 && f < Snapshot::numFilterTypes; ++f)
        if ((data[size - 1] >> f) & 1)
            filters.add (static_cast<Snapshot::FilterType> (f));

    controller.loadSnapshotFile (file, filters);

    FuzzEnvironment::check (controller.getCurrentProject().node().toXmlString() == projectBefore, "a recall changed the project");

    program->checkRackIsInTheGraph();
    program->world->audioEngine()->buildGlobalSnapshot();

    controller.loadSnapshot (program->pristine, {});
    return 0;
}
