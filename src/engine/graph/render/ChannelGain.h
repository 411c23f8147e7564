#pragma once

namespace GraphRender
{
/** The per-channel gain and level work done around every node, in one pass over the samples. */
class ChannelGain
{
public:
    /** Applies a gain that moves linearly from startGain to endGain across the samples
        (constant when the two are equal, nothing at all for a steady 1.0) and returns the
        RMS level of the result.
    */
    static float applyAndMeasure (float* samples, int numSamples, float startGain, float endGain) noexcept;

    /** The RMS level of the samples. */
    static float measure (const float* samples, int numSamples) noexcept;

private:
    ChannelGain() = delete;
};
} // namespace GraphRender
