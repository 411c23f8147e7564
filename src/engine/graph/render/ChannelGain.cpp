#include "engine/graph/render/ChannelGain.h"

#include <cmath>
#include <cstring>

// The gain and level pass runs for every channel of every node in every block, so it works on
// eight lanes at a time. On x86-64 Linux (outside sanitizer builds) the compiler also makes an
// AVX2 version of each loop, picked at load time on processors that have it. Clang (the fuzz
// builds) wants the clones declared in the header, so it makes the one version.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && ! defined(__clang__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
#define QW_CHANNEL_GAIN_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
#define QW_CHANNEL_GAIN_CLONES
#endif

namespace GraphRender
{
namespace
{
#if defined(__GNUC__)
    // Vectors are only ever loaded, stored and combined inside the loops below: passing them
    // between functions would tie the code to one vector calling convention.
    using Lanes = float __attribute__ ((vector_size (32)));
    constexpr int lanes = 8;

#define QW_LANE_SUM(v) (((v)[0] + (v)[1]) + ((v)[2] + (v)[3])) + (((v)[4] + (v)[5]) + ((v)[6] + (v)[7]))
#endif

    // Sums the squares of x[0..n) after scaling sample i by gain + i * step (written back
    // unless the scaling is the identity). Eight independent sums, so that the additions
    // do not wait for each other.
    template <bool scale, bool ramp>
    inline float scaledSumOfSquares (float* x, int n, float gain, float step) noexcept
    {
        int i = 0;
        float total = 0.0f;
#if defined(__GNUC__)
        Lanes sums[8]{};
        const Lanes offsets{ 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f };

        for (; i + 8 * lanes <= n; i += 8 * lanes)
        {
            for (int k = 0; k < 8; ++k)
            {
                Lanes u;
                std::memcpy (&u, x + i + k * lanes, sizeof (u));

                if constexpr (ramp)
                    u *= gain + ((float) (i + k * lanes) + offsets) * step;
                else if constexpr (scale)
                    u *= gain;

                if constexpr (scale || ramp)
                    std::memcpy (x + i + k * lanes, &u, sizeof (u));

                sums[k] += u * u;
            }
        }

        for (; i + lanes <= n; i += lanes)
        {
            Lanes u;
            std::memcpy (&u, x + i, sizeof (u));

            if constexpr (ramp)
                u *= gain + ((float) i + offsets) * step;
            else if constexpr (scale)
                u *= gain;

            if constexpr (scale || ramp)
                std::memcpy (x + i, &u, sizeof (u));

            sums[0] += u * u;
        }

        const auto all = ((sums[0] + sums[1]) + (sums[2] + sums[3])) + ((sums[4] + sums[5]) + (sums[6] + sums[7]));
        total = QW_LANE_SUM (all);
#endif
        for (; i < n; ++i)
        {
            if constexpr (ramp)
                x[i] *= gain + (float) i * step;
            else if constexpr (scale)
                x[i] *= gain;

            total += x[i] * x[i];
        }

        return total;
    }

#undef QW_LANE_SUM

} // namespace

QW_CHANNEL_GAIN_CLONES
void ChannelGain::add (float* destination, const float* source, int numSamples) noexcept
{
    int i = 0;
#if defined(__GNUC__)
    for (; i + lanes <= numSamples; i += lanes)
    {
        Lanes d, s;
        std::memcpy (&d, destination + i, sizeof (d));
        std::memcpy (&s, source + i, sizeof (s));
        d += s;
        std::memcpy (destination + i, &d, sizeof (d));
    }
#endif
    for (; i < numSamples; ++i)
        destination[i] += source[i];
}

QW_CHANNEL_GAIN_CLONES
float ChannelGain::sumOfSquares (const float* samples, int numSamples) noexcept
{
    // Reads only: nothing is written back when neither scaling nor ramping.
    return scaledSumOfSquares<false, false> (const_cast<float*> (samples), numSamples, 1.0f, 0.0f);
}

QW_CHANNEL_GAIN_CLONES
float ChannelGain::scaleAndSumOfSquares (float* samples, int numSamples, float gain) noexcept
{
    return scaledSumOfSquares<true, false> (samples, numSamples, gain, 0.0f);
}

QW_CHANNEL_GAIN_CLONES
float ChannelGain::rampAndSumOfSquares (float* samples, int numSamples, float startGain, float step) noexcept
{
    return scaledSumOfSquares<false, true> (samples, numSamples, startGain, step);
}
} // namespace GraphRender
