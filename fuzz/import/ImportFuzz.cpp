// The bytes are a settings export that the user picked. It is imported onto the program's model
// 11 interface (attached once, through the devices controller, as an arrival does): whatever it
// holds, the driver keeps a usable rate and buffer size, the device keeps its model's matrix and
// pins, and every request sent has the shape the hardware accepts.

#include "FuzzProgram.h"

#include "model/DataModel.h"
#include "model/Tags.h"

#include <cmath>

namespace
{
constexpr int modelId = 11;

/** The program with the interface attached, made once: an arrival waits for the audio driver. */
struct Program : FuzzProgram
{
    Program()
        : FuzzProgram (false, modelId)
    {
        pristine = juce::ValueTree ("export");
        auto driver = controller->getCurrentDriver().node().createCopy();
        driver.removeAllChildren (nullptr);
        pristine.appendChild (driver, nullptr);
        pristine.appendChild (controller->getCurrentDevice().node().createCopy(), nullptr);

        // What an export of this interface holds: a seed for the corpus.
        if (const auto xml = pristine.createXml())
            xml->writeTo (FuzzEnvironment::get().getFolder().getChildFile ("export.xml"));
    }

    juce::ValueTree pristine;
};

int numChildren (const juce::ValueTree& device, const juce::Identifier& type)
{
    return device.getChildWithName (type).getNumChildren();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Lives to the end of the process, like the environment.
    static auto* program = new Program();

    const auto rateBefore = program->controller->getCurrentDriver().getSampleRate();
    const auto bufferBefore = program->controller->getCurrentDriver().getBufferSize();
    const auto before = program->controller->getCurrentDevice().node();
    const auto matrixBefore = before.getChildWithName (Tags::matrix).createCopy();
    const auto pinsBefore = numChildren (before, Tags::pins);

    // As the import command reads the file the user picked.
    const auto xml = DataModel::parseXml (data, size);
    program->devices->import (xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree());

    const auto driver = program->controller->getCurrentDriver();
    const auto device = program->controller->getCurrentDevice().node();
    const auto rate = driver.getSampleRate();
    FuzzEnvironment::check (rate == rateBefore || (std::isfinite (rate) && rate > 0), "a sample rate that is none");
    FuzzEnvironment::check (driver.getBufferSize() == bufferBefore || driver.getBufferSize() > 0, "a buffer size that is none");
    FuzzEnvironment::check ((int) device.getChildWithName (Tags::matrix)[Tags::numRows] == (int) matrixBefore[Tags::numRows] && (int) device.getChildWithName (Tags::matrix)[Tags::numColumns] == (int) matrixBefore[Tags::numColumns],
                            "a matrix of another size than the interface's");
    FuzzEnvironment::check (numChildren (device, Tags::pins) == pinsBefore, "pins of another count than the interface's");

    // Every input starts from the same settings.
    program->devices->import (program->pristine);
    return 0;
}
