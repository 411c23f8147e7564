/*
 * Loads a device's routing matrix into the engine and repeats the matrix's cells outside the
 * hardware mixer as direct graph links from the rack's audio input node to its audio output node.
 */
#include "app/DirectRoutes.h"
#include "app/EffectsRack.h"
#include "engine/documents/GraphController.h"
#include "model/Device.h"
#include "model/Pin.h"

DirectRoutes::DirectRoutes (const EffectsRack& r)
    : rack (r)
{
}

void DirectRoutes::attach (GraphController* controller, AudioEngine* e) noexcept
{
    graph = controller;
    engine = e;
}

void DirectRoutes::apply (const Device& device, const juce::ValueTree& matrixTree) const
{
    auto* in = rack.audioIn();
    auto* out = rack.audioOut();

    if (in == nullptr || out == nullptr || graph == nullptr || engine == nullptr)
        return;

    const auto numIns = device.countPins (Pin::kindNames.getReference (0)) + device.countPins (Pin::kindNames.getReference (1));
    const auto numOuts = device.countPins (Pin::kindNames.getReference (2)) + device.countPins (Pin::kindNames.getReference (3));
    const auto mixIns = device.getNumHardwareMixerIns();
    const auto mixOuts = device.getNumHardwareMixerOuts();

    Vornel::MatrixState matrix;
    matrix.restoreFromValueTree (matrixTree);
    engine->setHardwareConnectionMatrix (matrix);

    // Every old input-to-output link goes first, so a cell cleared in the matrix loses its link
    // and only the set cells come back.
    EffectsRack::disconnectPair (*graph, *in, *out);

    for (int i = 0; i < numIns; ++i)
        for (int j = 0; j < numOuts; ++j)
            if ((i >= mixIns || j >= mixOuts) && matrix.getBits()[matrix.getIndexOf (i, j)])
                EffectsRack::connect (*graph, *in, i, *out, j);
}
