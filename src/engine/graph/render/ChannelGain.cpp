#include "engine/graph/render/ChannelGain.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <initializer_list>

// The gain and level pass runs for every channel of every node in every block, between one
// processor and the next, where every instruction adds to the time of the block. So it is
// written for the widest registers the processor has: on x86-64 Linux with GCC each loop is
// compiled three times, for the AVX-512 level of the instruction set (sixteen samples per
// register), the AVX2 + FMA level (eight) and the base level (four), and the widest the
// processor runs is picked on first use. A square and its sum are then one instruction. Clang
// (the fuzz builds) does not take GCC's target pragmas, so it makes the base level only.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && ! defined(__clang__)
#define QW_CHANNEL_GAIN_LEVELS 1
#else
#define QW_CHANNEL_GAIN_LEVELS 0
#endif

namespace GraphRender
{
namespace
{
    // Vectors are only ever loaded, stored and combined inside the loops below: passing them
    // between functions would tie the code to one vector calling convention.
    // (Spelled out per width: the compiler does not carry a vector size that depends on a
    // template argument through an alias.)
    template <int bytes>
    struct LaneType;

    template <>
    struct LaneType<16>
    {
        using Type = float __attribute__ ((vector_size (16)));
    };

    template <>
    struct LaneType<32>
    {
        using Type = float __attribute__ ((vector_size (32)));
    };

    template <>
    struct LaneType<64>
    {
        using Type = float __attribute__ ((vector_size (64)));
    };

    template <int bytes>
    using Lanes = typename LaneType<bytes>::Type;

    // Inlined into each level's function, so that each gets the loop for its own registers.
#define QW_INLINE_INTO_LEVEL __attribute__ ((always_inline)) inline

    template <int bytes>
    QW_INLINE_INTO_LEVEL float sumOfLanes (Lanes<bytes> v) noexcept
    {
        if constexpr (bytes == 16)
        {
            return (v[0] + v[1]) + (v[2] + v[3]);
        }
        else
        {
            Lanes<bytes / 2> low, high;
            std::memcpy (&low, &v, sizeof (low));
            std::memcpy (&high, reinterpret_cast<const char*> (&v) + sizeof (low), sizeof (high));
            return sumOfLanes<bytes / 2> (low + high);
        }
    }

    // Sums the squares of x[0..n) after scaling sample i by gain + i * step (written back
    // unless the scaling is the identity). Four independent sums, so that the additions do not
    // wait for each other.
    template <int bytes, bool scale, bool ramp>
    QW_INLINE_INTO_LEVEL float scaledSumOfSquares (float* x, int n, float gain, float step) noexcept
    {
        using V = Lanes<bytes>;
        constexpr int lanes = bytes / (int) sizeof (float);
        constexpr int accumulators = 4;

        V sums[accumulators]{};
        V offsets{};

        for (int k = 0; k < lanes; ++k)
            offsets[k] = (float) k;

        const auto next = [&] (int at, V& sum)
        {
            V u;
            std::memcpy (&u, x + at, sizeof (u));

            if constexpr (ramp)
                u *= gain + ((float) at + offsets) * step;
            else if constexpr (scale)
                u *= gain;

            if constexpr (scale || ramp)
                std::memcpy (x + at, &u, sizeof (u));

            sum += u * u;
        };

        int i = 0;

        for (; i + accumulators * lanes <= n; i += accumulators * lanes)
            for (int k = 0; k < accumulators; ++k)
                next (i + k * lanes, sums[k]);

        for (; i + lanes <= n; i += lanes)
            next (i, sums[0]);

        auto total = sumOfLanes<bytes> ((sums[0] + sums[1]) + (sums[2] + sums[3]));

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

    template <int bytes>
    QW_INLINE_INTO_LEVEL void addInto (float* destination, const float* source, int n) noexcept
    {
        using V = Lanes<bytes>;
        constexpr int lanes = bytes / (int) sizeof (float);
        int i = 0;

        for (; i + lanes <= n; i += lanes)
        {
            V d, s;
            std::memcpy (&d, destination + i, sizeof (d));
            std::memcpy (&s, source + i, sizeof (s));
            d += s;
            std::memcpy (destination + i, &d, sizeof (d));
        }

        for (; i < n; ++i)
            destination[i] += source[i];
    }

#undef QW_INLINE_INTO_LEVEL

    /** The loops of one level of the instruction set. */
    struct Kernels
    {
        float (*sumOfSquares) (float*, int, float, float) noexcept;
        float (*scaleAndSumOfSquares) (float*, int, float, float) noexcept;
        float (*rampAndSumOfSquares) (float*, int, float, float) noexcept;
        void (*add) (float*, const float*, int) noexcept;
    };

#define QW_KERNELS(level, bytes)                                                                                                                   \
    float sumOfSquares##level (float* x, int n, float g, float s) noexcept { return scaledSumOfSquares<bytes, false, false> (x, n, g, s); }        \
    float scaleAndSumOfSquares##level (float* x, int n, float g, float s) noexcept { return scaledSumOfSquares<bytes, true, false> (x, n, g, s); } \
    float rampAndSumOfSquares##level (float* x, int n, float g, float s) noexcept { return scaledSumOfSquares<bytes, false, true> (x, n, g, s); }  \
    void add##level (float* d, const float* s, int n) noexcept { addInto<bytes> (d, s, n); }                                                       \
    constexpr Kernels kernels##level{ sumOfSquares##level, scaleAndSumOfSquares##level, rampAndSumOfSquares##level, add##level };

    QW_KERNELS (Base, 16)

#if QW_CHANNEL_GAIN_LEVELS
#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")
    QW_KERNELS (V3, 32)
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("arch=x86-64-v4")
    QW_KERNELS (V4, 64)
#pragma GCC pop_options
#endif

#undef QW_KERNELS

    /** The loops of a level, or nullptr where this build or this processor has none. */
    const Kernels* kernelsFor (ChannelGain::Level level) noexcept
    {
#if QW_CHANNEL_GAIN_LEVELS
        __builtin_cpu_init();
#endif

        switch (level)
        {
            case ChannelGain::Level::base:
                return &kernelsBase;
#if QW_CHANNEL_GAIN_LEVELS
            case ChannelGain::Level::avx2:
                return __builtin_cpu_supports ("x86-64-v3") ? &kernelsV3 : nullptr;
            case ChannelGain::Level::avx512:
                return __builtin_cpu_supports ("x86-64-v4") ? &kernelsV4 : nullptr;
#else
            case ChannelGain::Level::avx2:
            case ChannelGain::Level::avx512:
                return nullptr;
#endif
        }

        return nullptr;
    }

    // Constant-initialised, so no order of start-up finds it set to anything but nothing; the
    // widest level is chosen on first use, and that first use is made at start-up, so that the
    // audio thread only ever reads it.
    std::atomic<const Kernels*> current{ nullptr };

    const Kernels& kernels() noexcept
    {
        if (const auto* k = current.load (std::memory_order_relaxed))
            return *k;

        ChannelGain::useWidestLevel();
        return *current.load (std::memory_order_relaxed);
    }

    [[maybe_unused]] const auto& chosenAtStartUp = kernels();
} // namespace

bool ChannelGain::useLevel (Level level) noexcept
{
    if (const auto* k = kernelsFor (level))
    {
        current.store (k, std::memory_order_relaxed);
        return true;
    }

    return false;
}

ChannelGain::Level ChannelGain::useWidestLevel() noexcept
{
    for (const auto level : { Level::avx512, Level::avx2 })
        if (useLevel (level))
            return level;

    useLevel (Level::base);
    return Level::base;
}

void ChannelGain::add (float* destination, const float* source, int numSamples) noexcept
{
    kernels().add (destination, source, numSamples);
}

float ChannelGain::sumOfSquares (const float* samples, int numSamples) noexcept
{
    // Reads only: nothing is written back when neither scaling nor ramping.
    return kernels().sumOfSquares (const_cast<float*> (samples), numSamples, 1.0f, 0.0f);
}

float ChannelGain::scaleAndSumOfSquares (float* samples, int numSamples, float gain) noexcept
{
    return kernels().scaleAndSumOfSquares (samples, numSamples, gain, 0.0f);
}

float ChannelGain::rampAndSumOfSquares (float* samples, int numSamples, float startGain, float step) noexcept
{
    return kernels().rampAndSumOfSquares (samples, numSamples, startGain, step);
}
} // namespace GraphRender
