#pragma once

#include <cmath>

namespace GraphRender
{
/** The per-channel sample work of the rendering: the gain and level pass done around every
    node, in one pass over the samples, and the mixing of one channel into another.
*/
class ChannelGain
{
public:
    /** Applies a gain that moves linearly from startGain to endGain across the samples
        (constant when the two are equal, nothing at all for a steady 1.0) and returns the
        RMS level of the result.
    */
    static float applyAndMeasure (float* samples, int numSamples, float startGain, float endGain) noexcept
    {
        if (numSamples <= 0)
            return 0.0f;

        if (startGain != endGain)
            return toLevel (rampAndSumOfSquares (samples, numSamples, startGain, (endGain - startGain) / (float) numSamples), numSamples);

        if (startGain != 1.0f)
            return toLevel (scaleAndSumOfSquares (samples, numSamples, startGain), numSamples);

        return toLevel (sumOfSquares (samples, numSamples), numSamples);
    }

    /** The RMS level of the samples. */
    static float measure (const float* samples, int numSamples) noexcept
    {
        return numSamples > 0 ? toLevel (sumOfSquares (samples, numSamples), numSamples) : 0.0f;
    }

    /** Adds the source samples to the destination's (the two must not overlap). */
    static void add (float* destination, const float* source, int numSamples) noexcept;

    /** The levels of the instruction set the loops above are built for. */
    enum class Level
    {
        base,
        avx2, // with FMA
        avx512
    };

    /** Runs the loops of the given level from now on, if this build and this processor have
        it (returns false, and changes nothing, otherwise). The widest is chosen at start-up;
        another is for tests and measurements, not for a graph that is playing.
    */
    static bool useLevel (Level level) noexcept;

    /** Goes back to the widest level there is, and says which. */
    static Level useWidestLevel() noexcept;

private:
    ChannelGain() = delete;

    static float toLevel (float sum, int numSamples) noexcept { return std::sqrt (sum / (float) numSamples); }

    // Each returns the sum of the squares of the samples after the scaling (written back).
    static float sumOfSquares (const float* samples, int numSamples) noexcept;
    static float scaleAndSumOfSquares (float* samples, int numSamples, float gain) noexcept;
    static float rampAndSumOfSquares (float* samples, int numSamples, float startGain, float step) noexcept;
};
} // namespace GraphRender
