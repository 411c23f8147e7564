#include "engine/graph/render/ChannelGain.h"

#include <cmath>
#include <cstring>

// The gain and level pass runs for every channel of every node in every block, so it works on
// eight lanes at a time. On x86-64 Linux (outside sanitizer builds) the compiler also makes an
// AVX2 version of each loop, picked at load time on processors that have it.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
#define QW_CHANNEL_GAIN_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
#define QW_CHANNEL_GAIN_CLONES
#endif

namespace GraphRender
{
namespace
{
    float toLevel (float sumOfSquares, int numSamples) noexcept
    {
        return numSamples > 0 ? std::sqrt (sumOfSquares / (float) numSamples) : 0.0f;
    }

#if defined(__GNUC__)
    // Vectors are only ever loaded, stored and combined inside the loops below: passing them
    // between functions would tie the code to one vector calling convention.
    using Lanes = float __attribute__ ((vector_size (32)));
    constexpr int lanes = 8;

#define QW_LANE_SUM(v) (((v)[0] + (v)[1]) + ((v)[2] + (v)[3])) + (((v)[4] + (v)[5]) + ((v)[6] + (v)[7]))
#endif

    QW_CHANNEL_GAIN_CLONES
    float sumOfSquares (const float* x, int n) noexcept
    {
        int i = 0;
        float total = 0.0f;
#if defined(__GNUC__)
        Lanes a{}, b{};

        for (; i + 2 * lanes <= n; i += 2 * lanes)
        {
            Lanes u, v;
            std::memcpy (&u, x + i, sizeof (u));
            std::memcpy (&v, x + i + lanes, sizeof (v));
            a += u * u;
            b += v * v;
        }

        a += b;
        total = QW_LANE_SUM (a);
#endif
        for (; i < n; ++i)
            total += x[i] * x[i];

        return total;
    }

    QW_CHANNEL_GAIN_CLONES
    float scaleAndSumOfSquares (float* x, int n, float gain) noexcept
    {
        int i = 0;
        float total = 0.0f;
#if defined(__GNUC__)
        Lanes a{}, b{};

        for (; i + 2 * lanes <= n; i += 2 * lanes)
        {
            Lanes u, v;
            std::memcpy (&u, x + i, sizeof (u));
            std::memcpy (&v, x + i + lanes, sizeof (v));
            u *= gain;
            v *= gain;
            std::memcpy (x + i, &u, sizeof (u));
            std::memcpy (x + i + lanes, &v, sizeof (v));
            a += u * u;
            b += v * v;
        }

        a += b;
        total = QW_LANE_SUM (a);
#endif
        for (; i < n; ++i)
        {
            x[i] *= gain;
            total += x[i] * x[i];
        }

        return total;
    }

    QW_CHANNEL_GAIN_CLONES
    float rampAndSumOfSquares (float* x, int n, float start, float step) noexcept
    {
        int i = 0;
        float total = 0.0f;
#if defined(__GNUC__)
        Lanes a{};
        const Lanes offsets{ 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f };

        for (; i + lanes <= n; i += lanes)
        {
            Lanes u;
            std::memcpy (&u, x + i, sizeof (u));
            u *= start + ((float) i + offsets) * step;
            std::memcpy (x + i, &u, sizeof (u));
            a += u * u;
        }

        total = QW_LANE_SUM (a);
#endif
        for (; i < n; ++i)
        {
            x[i] *= start + (float) i * step;
            total += x[i] * x[i];
        }

        return total;
    }

#undef QW_LANE_SUM
} // namespace

float ChannelGain::applyAndMeasure (float* samples, int numSamples, float startGain, float endGain) noexcept
{
    if (numSamples <= 0)
        return 0.0f;

    if (startGain != endGain)
        return toLevel (rampAndSumOfSquares (samples, numSamples, startGain, (endGain - startGain) / (float) numSamples), numSamples);

    if (startGain != 1.0f)
        return toLevel (scaleAndSumOfSquares (samples, numSamples, startGain), numSamples);

    return measure (samples, numSamples);
}

float ChannelGain::measure (const float* samples, int numSamples) noexcept
{
    return toLevel (sumOfSquares (samples, numSamples), numSamples);
}
} // namespace GraphRender
