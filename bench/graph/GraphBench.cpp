// Render cost per block and rebuild time of GraphProcessor, side by side with the framework's
// juce::AudioProcessorGraph running the same processors in the same topology, and with the bare
// floor: the same processors' processBlock called in order on preallocated buffers. After the
// runs it prints a table of the ratios, from the thread's processor time and the best of the
// repetitions, so that a busy machine disturbs the figures less. With --rounds it measures the
// render ratios at the targets' block size another way instead, in interleaved rounds (see
// printRatiosOfRounds), so that the machine's drift during a run cancels out of them.

#include "BiquadProcessor.h"
#include "GainProcessor.h"
#include "MeteredProcessor.h"
#include "Topology.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/graph/GraphProcessor.h"
#include "engine/graph/render/ChannelGain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <random>

namespace
{
// Every graph, floor and rebuild graph below plays at this rate with this many channels, matching
// the stereo bench processors.
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;

// The two loads: the biquad does filter arithmetic per sample, the gain a single vector multiply
// per channel.
enum class Kind
{
    biquad,
    gain
};

const char* nameOf (Kind kind) { return kind == Kind::biquad ? "biquad" : "gain"; }

// Returns a fresh processor on each call, so no two nodes share filter state; callers release it
// into GraphProcessor::addNode, which takes a raw pointer, or move it into the framework graph.
std::unique_ptr<BenchProcessor> makeProcessor (Kind kind)
{
    if (kind == Kind::biquad)
        return std::make_unique<BiquadProcessor>();

    return std::make_unique<GainProcessor>();
}

//==============================================================================
/** Plays one block in place. */
class Renderer
{
public:
    virtual ~Renderer() = default;
    // Works in place: the buffer holds the block's input on entry and the graph's output on
    // return.
    virtual void render (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
};

class OurGraph : public Renderer
{
public:
    // Builds one GraphProcessor node per topology node plus an input and an output IO node, wires
    // them as the topology says, then prepares the graph before any render.
    OurGraph (const Topology& t, Kind kind, int blockSize)
    {
        using IO = GraphProcessor::AudioGraphIOProcessor;
        graph.setPlayConfigDetails (numChannels, numChannels, sampleRate, blockSize);
        auto* in = graph.addNode (new IO (IO::AudioInput));
        auto* out = graph.addNode (new IO (IO::AudioOutput));
        std::vector<GraphNode*> nodes;

        // release hands ownership of each processor to the graph.
        for (int i = 0; i < t.getNumNodes(); ++i)
            nodes.push_back (graph.addNode (makeProcessor (kind).release()));

        // All nodes exist before any is wired, so a source may have any index; graphInput stands
        // for the input IO node, any other source is an index into nodes.
        for (int i = 0; i < t.getNumNodes(); ++i)
            for (auto s : t.sources[(size_t) i])
                (s == Topology::graphInput ? in : nodes[(size_t) s])->connectAudioTo (nodes[(size_t) i]);

        for (auto s : t.sinks)
            nodes[(size_t) s]->connectAudioTo (out);

        // Prepared only after wiring, so the graph is ready to play the finished topology when the
        // first block arrives.
        graph.prepareToPlay (sampleRate, blockSize);
    }

    void render (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        // Takes the graph's callback lock around each block, so the timed cost includes taking it.
        const juce::ScopedLock sl (graph.getCallbackLock());
        graph.processBlock (buffer, midi);
    }

private:
    GraphProcessor graph;
};

class FrameworkGraph : public Renderer
{
public:
    using Graph = juce::AudioProcessorGraph;

    // Builds the same topology in juce::AudioProcessorGraph; with metered, each processor is first
    // wrapped in a MeteredProcessor.
    FrameworkGraph (const Topology& t, Kind kind, int blockSize, bool metered)
    {
        using IO = Graph::AudioGraphIOProcessor;
        // With async, an add does not compile a new render sequence on the spot, so the many edits
        // of construction are not each followed by a synchronous rebuild.
        constexpr auto later = Graph::UpdateKind::async;
        graph.setPlayConfigDetails (numChannels, numChannels, sampleRate, blockSize);
        const auto in = graph.addNode (std::make_unique<IO> (IO::audioInputNode), {}, later)->nodeID;
        const auto out = graph.addNode (std::make_unique<IO> (IO::audioOutputNode), {}, later)->nodeID;
        std::vector<Graph::NodeID> nodes;

        for (int i = 0; i < t.getNumNodes(); ++i)
        {
            auto processor = makeProcessor (kind);

            if (metered)
                processor = std::make_unique<MeteredProcessor> (std::move (processor));

            nodes.push_back (graph.addNode (std::move (processor), {}, later)->nodeID);
        }

        // The framework graph takes one connection per channel, so each topology edge becomes two
        // connections, channel 0 to 0 and 1 to 1, where GraphProcessor takes a single
        // connectAudioTo.
        const auto link = [&] (Graph::NodeID from, Graph::NodeID to)
        {
            for (int ch = 0; ch < numChannels; ++ch)
                graph.addConnection ({ { from, ch }, { to, ch } }, later);
        };

        for (int i = 0; i < t.getNumNodes(); ++i)
            for (auto s : t.sources[(size_t) i])
                link (s == Topology::graphInput ? in : nodes[(size_t) s], nodes[(size_t) i]);

        for (auto s : t.sinks)
            link (nodes[(size_t) s], out);

        graph.prepareToPlay (sampleRate, blockSize);
    }

    void render (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        // The same lock as OurGraph takes, so both timings include it.
        const juce::ScopedLock sl (graph.getCallbackLock());
        graph.processBlock (buffer, midi);
    }

private:
    Graph graph;
};

/** The least any graph has to do: processors in order, each working in place in its only
    source's buffer when nothing else reads that, else in a buffer of its own that starts as
    a copy of its first source with the others added.
*/
class Floor : public Renderer
{
public:
    Floor (const Topology& t, Kind kind, int blockSize)
        : topology (t)
    {
        // readers counts how many nodes read each output, with index n for the graph input; a node
        // can work in its source's buffer only when it is that source's one reader.
        const auto n = t.getNumNodes();
        std::vector<int> readers ((size_t) n + 1, 0); // index n: the graph input

        for (const auto& sources : t.sources)
            for (auto s : sources)
                ++readers[s == Topology::graphInput ? (size_t) n : (size_t) s];

        for (int i = 0; i < n; ++i)
        {
            processors.push_back (makeProcessor (kind));
            // Sets rate and block size before preparing, as the processor would get them from a
            // graph.
            processors.back()->setRateAndBufferSizeDetails (sampleRate, blockSize);
            processors.back()->prepareToPlay (sampleRate, blockSize);
            // Each node's own buffer is allocated here, so render never allocates.
            own.emplace_back (numChannels, blockSize);

            const auto& sources = t.sources[(size_t) i];
            // -2 stands for "not exactly one source"; a node with two or more sources always mixes
            // into its own buffer.
            const auto only = sources.size() == 1 ? sources.front() : -2;
            // Example: with 32 nodes that each read only the graph input, readers[n] is 32, so
            // none works in place and each copies io into its own buffer first.
            inPlace.push_back (only != -2 && readers[only == Topology::graphInput ? (size_t) n : (size_t) only] == 1);
        }

        // Filled during render with where each node's output lives in that block.
        bufferOf.resize ((size_t) n);
    }

    // Runs nodes in index order, so each source must have a lower index than its reader: bufferOf
    // of a later node has not been set yet in this block.
    void render (juce::AudioBuffer<float>& io, juce::MidiBuffer& midi) override
    {
        const auto numSamples = io.getNumSamples();
        const auto bufferFor = [&] (int s)
        { return s == Topology::graphInput ? &io : bufferOf[(size_t) s]; };

        for (size_t i = 0; i < processors.size(); ++i)
        {
            const auto& sources = topology.sources[i];
            auto* target = &own[i];

            if (inPlace[i])
            {
                // No other node reads this source, so the processor overwrites it directly, io
                // itself when the source is the graph input.
                target = bufferFor (sources.front());
            }
            else
            {
                // The first source is copied over the buffer's old contents and the others added
                // on top, which gives the mix of all sources.
                for (size_t k = 0; k < sources.size(); ++k)
                    for (int ch = 0; ch < numChannels; ++ch)
                        if (k == 0)
                            target->copyFrom (ch, 0, *bufferFor (sources[k]), ch, 0, numSamples);
                        else
                            target->addFrom (ch, 0, *bufferFor (sources[k]), ch, 0, numSamples);
            }

            // Readers later in the loop and the output mix below look node i's output up here.
            bufferOf[i] = target;
            processors[i]->processBlock (*target, midi);
        }

        // The output: the sinks mixed, on top of one already in place in io if there is one.
        bool first = std::none_of (topology.sinks.begin(), topology.sinks.end(), [&] (int s)
                                   { return bufferOf[(size_t) s] == &io; });

        for (auto s : topology.sinks)
        {
            if (bufferOf[(size_t) s] == &io)
                continue;

            for (int ch = 0; ch < numChannels; ++ch)
                if (first)
                    io.copyFrom (ch, 0, *bufferOf[(size_t) s], ch, 0, numSamples);
                else
                    io.addFrom (ch, 0, *bufferOf[(size_t) s], ch, 0, numSamples);

            first = false;
        }
    }

private:
    // Kept by value, so the floor does not depend on the caller's topology living on.
    const Topology topology;
    std::vector<std::unique_ptr<BenchProcessor>> processors;
    std::vector<juce::AudioBuffer<float>> own;
    std::vector<bool> inPlace;
    // Pointers to io or to entries of own; those into io hold only for the render call that set
    // them, since io is a different buffer each time.
    std::vector<juce::AudioBuffer<float>*> bufferOf;
};

//==============================================================================
struct Shape
{
    const char* name;
    Topology topology;
};

const std::vector<Shape>& shapes()
{
    // A function-local static built on the first call and kept until exit, so the lambdas of
    // registerBenchmarks can hold references to its shapes.
    static const std::vector<Shape> all{
        { "chain64", Topology::chain (64) },
        { "parallel32", Topology::parallel (32) },
        { "dag200", Topology::randomDag (200, 1234) },
    };
    return all;
}

// The order matters: printRatiosOfRounds takes index 0 as ours and 1, 2, 3 as framework,
// framework-metered and floor.
const char* const implementations[] = { "ours", "framework", "framework-metered", "floor" };

// Any name other than ours or the two framework ones builds a Floor.
std::unique_ptr<Renderer> makeRenderer (const std::string& implementation, const Topology& t, Kind kind, int blockSize)
{
    if (implementation == "ours")
        return std::make_unique<OurGraph> (t, kind, blockSize);

    if (implementation == "framework" || implementation == "framework-metered")
        return std::make_unique<FrameworkGraph> (t, kind, blockSize, implementation == "framework-metered");

    return std::make_unique<Floor> (t, kind, blockSize);
}

/** The input of every rendered block: the same noise each time. */
juce::AudioBuffer<float> makeNoise (int blockSize)
{
    // A fixed seed gives the same samples on every call with the same block size, so every
    // implementation renders identical input.
    juce::AudioBuffer<float> noise (numChannels, blockSize);
    std::mt19937 random (99);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (ch, i, uniform (random));

    return noise;
}

void renderBenchmark (benchmark::State& state, const std::string& implementation, const Topology& t, Kind kind, int blockSize)
{
    // Construction, wiring and preparing happen before the timed loop, so only rendering is
    // measured.
    auto renderer = makeRenderer (implementation, t, kind, blockSize);
    const auto noise = makeNoise (blockSize);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    for (auto _ : state)
    {
        // Restores the noise on every iteration, inside the timed part: without it the gain would
        // shrink the signal by 0.999 per block, to about 4.5e-5 of its level after 10000 blocks,
        // and the biquad would filter its own output.
        block.makeCopyOf (noise, true);
        renderer->render (block, midi);
        // Keeps the compiler from treating the render's writes as unused and dropping them.
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }
}

//==============================================================================
double threadSeconds()
{
    // Processor time of the calling thread only, so time spent descheduled is not counted.
    timespec t{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

/** The render ratios of the biquad processors at 256 samples measured another way, so that the
    machine's drift cancels out: the implementations play in turn, round after round, a round's
    figure for each being its fastest of a few blocks, and the ratio of two implementations is
    the median of their ratios round by round (with the quartiles around it).
*/
void printRatiosOfRounds (int numRounds)
{
    // Each round's figure for an implementation is its fastest of 30 blocks.
    constexpr int blockSize = 256, blocksPerRound = 30;
    const auto noise = makeNoise (blockSize);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    std::printf ("\nRender ratios, biquad processors, %d samples: median of %d interleaved rounds [quartiles]\n", blockSize, numRounds);
    std::printf ("%-11s %24s %24s %24s\n", "topology", "ours/frmwk", "ours/+meters", "ours/floor");

    for (const auto& shape : shapes())
    {
        std::vector<std::unique_ptr<Renderer>> renderers;
        // One list per implementation, in the order of implementations, with one fastest time per
        // round.
        std::vector<std::vector<double>> seconds (std::size (implementations));

        for (auto* implementation : implementations)
            renderers.push_back (makeRenderer (implementation, shape.topology, Kind::biquad, blockSize));

        for (int round = 0; round < numRounds; ++round)
        {
            // Each starts the round in turn, so that none always follows the same one.
            for (size_t k = 0; k < renderers.size(); ++k)
            {
                // Rotates the starting implementation: with four, round 0 plays 0, 1, 2, 3 and
                // round 1 plays 1, 2, 3, 0.
                const auto i = (k + (size_t) round) % renderers.size();
                auto fastest = std::numeric_limits<double>::max();

                for (int b = 0; b < blocksPerRound; ++b)
                {
                    block.makeCopyOf (noise, true);
                    const auto start = threadSeconds();
                    renderers[i]->render (block, midi);
                    // The minimum over the blocks leaves out blocks slowed by interruptions.
                    fastest = std::min (fastest, threadSeconds() - start);
                }

                seconds[i].push_back (fastest);
            }
        }

        // Divides ours by the other implementation round by round, sorts the ratios and reads them
        // at fixed positions.
        const auto ratio = [&] (size_t other)
        {
            std::vector<double> ratios;

            for (size_t r = 0; r < seconds[0].size(); ++r)
                ratios.push_back (seconds[0][r] / seconds[other][r]);

            std::sort (ratios.begin(), ratios.end());
            // Index floor(q × (count − 1)): with 250 rounds the median is ratios[124] and the
            // quartiles ratios[62] and ratios[186]; with one round all three are ratios[0].
            const auto at = [&] (double q)
            { return ratios[(size_t) (q * (double) (ratios.size() - 1))]; };
            char text[64];
            std::snprintf (text, sizeof (text), "%.3f [%.3f, %.3f]", at (0.5), at (0.25), at (0.75));
            return std::string (text);
        };

        // The columns are ratio 1, 2 and 3, following the order of implementations.
        std::printf ("%-11s %24s %24s %24s\n", shape.name, ratio (1).c_str(), ratio (2).c_str(), ratio (3).c_str());
    }

    std::fflush (stdout);
}

//==============================================================================
/** A graph of n gains wired as a sparse tree, whose one edit is toggling one connection. */
class Rebuild
{
public:
    virtual ~Rebuild() = default;
    virtual void editAndRebuild() = 0;
};

class OurRebuild : public Rebuild
{
public:
    // Only gains and no IO nodes: what is timed is rebuilding the connections, not playing them.
    explicit OurRebuild (const Topology& t)
    {
        graph.setPlayConfigDetails (numChannels, numChannels, sampleRate, 256);

        for (int i = 0; i < t.getNumNodes(); ++i)
            nodes.push_back (graph.addNode (makeProcessor (Kind::gain).release()));

        // Node 0 gets no incoming connection; each later node is wired from the first of its
        // sources only.
        for (int i = 1; i < t.getNumNodes(); ++i)
            nodes[(size_t) t.sources[(size_t) i].front()]->connectAudioTo (nodes[(size_t) i]);

        graph.prepareToPlay (sampleRate, 256);
        // Picks the connection in the middle of the graph's list and keeps a copy of it, so it can
        // be added back after its removal.
        toggled = *graph.getConnection (graph.getNumConnections() / 2);
    }

    void editAndRebuild() override
    {
        const auto c = toggled;

        // Successive calls alternate removing and re-adding, so the graph is back to its built
        // shape after every two edits.
        if (isConnected)
            graph.removeConnection (c.sourceNode, c.sourcePort, c.destNode, c.destPort);
        else
            graph.addConnection (c.sourceNode, c.sourcePort, c.destNode, c.destPort);

        isConnected = ! isConnected;
        // The rebuild is called here, so each timed edit includes compiling the new rendering
        // sequence.
        graph.buildRenderingSequence();
    }

private:
    GraphProcessor graph;
    std::vector<GraphNode*> nodes;
    Vornel::Arc toggled{ 0, 0, 0, 0 };
    bool isConnected = true;
};

class FrameworkRebuild : public Rebuild
{
public:
    using Graph = juce::AudioProcessorGraph;

    explicit FrameworkRebuild (const Topology& t)
    {
        constexpr auto later = Graph::UpdateKind::async;
        graph.setPlayConfigDetails (numChannels, numChannels, sampleRate, 256);
        std::vector<Graph::NodeID> nodes;

        for (int i = 0; i < t.getNumNodes(); ++i)
            nodes.push_back (graph.addNode (makeProcessor (Kind::gain), {}, later)->nodeID);

        // Two connections per edge, one per channel, as in FrameworkGraph.
        for (int i = 1; i < t.getNumNodes(); ++i)
            for (int ch = 0; ch < numChannels; ++ch)
                graph.addConnection ({ { nodes[(size_t) t.sources[(size_t) i].front()], ch }, { nodes[(size_t) i], ch } }, later);

        graph.prepareToPlay (sampleRate, 256);
        const auto connections = graph.getConnections();
        // toggled is one channel's connection, so each edit changes only that channel of one edge.
        toggled = connections[connections.size() / 2];
    }

    // An edit on the message thread with a synchronous update compiles the new sequence
    // before it returns.
    void editAndRebuild() override
    {
        if (isConnected)
            graph.removeConnection (toggled, Graph::UpdateKind::sync);
        else
            graph.addConnection (toggled, Graph::UpdateKind::sync);

        isConnected = ! isConnected;
    }

private:
    Graph graph;
    Graph::Connection toggled;
    bool isConnected = true;
};

/** What metering one channel of one block costs: the level of a steady unity gain, with the
    loops of the widest level of the instruction set (the one the graph plays with) or of the
    given one.
*/
void meterBenchmark (benchmark::State& state, int blockSize, std::optional<GraphRender::ChannelGain::Level> level)
{
    using GraphRender::ChannelGain;

    // useLevel fails when the running processor lacks those instructions, and the benchmark is
    // reported as skipped.
    if (level.has_value() && ! ChannelGain::useLevel (*level))
    {
        state.SkipWithError ("this processor does not have that level");
        return;
    }

    // 16 spare floats leave room to move the start to a 64-byte boundary: at most 15 floats are
    // skipped, which leaves at least blockSize samples.
    std::vector<float> samples ((size_t) blockSize + 16, 0.25f);
    auto* channel = juce::snapPointerToAlignment (samples.data(), (size_t) 64);

    for (auto _ : state)
    {
        // With unity gain the samples stay at 0.25, so every iteration meters the same data.
        benchmark::DoNotOptimize (ChannelGain::applyAndMeasure (channel, blockSize, 1.0f, 1.0f));
        benchmark::ClobberMemory();
    }

    // Puts the level choice back to the widest, so benchmarks run after this one do not keep the
    // level forced above.
    ChannelGain::useWidestLevel();
}

const int rebuildSizes[] = { 100, 1000, 5000 };

void rebuildBenchmark (benchmark::State& state, const std::string& implementation, int numNodes)
{
    // The same arguments as in printTables, which rebuilds this topology to count its connections;
    // the two calls must stay alike.
    const auto t = Topology::sparseTree (numNodes, 42);
    std::unique_ptr<Rebuild> rebuild;

    if (implementation == "ours")
        rebuild = std::make_unique<OurRebuild> (t);
    else
        rebuild = std::make_unique<FrameworkRebuild> (t);

    // Each iteration is one edit and its rebuild, alternating removal and re-addition.
    for (auto _ : state)
        rebuild->editAndRebuild();

    state.counters["connections"] = t.getNumConnections();
}

//==============================================================================
std::string renderName (const char* shape, Kind kind, int blockSize, const char* implementation)
{
    // The name is both the benchmark's registered name and the key printTables looks it up by,
    // such as render/chain64/biquad/256/ours.
    return std::string ("render/") + shape + "/" + nameOf (kind) + "/" + std::to_string (blockSize) + "/" + implementation;
}

std::string rebuildName (int numNodes, const char* implementation)
{
    return "rebuild/" + std::to_string (numNodes) + "/" + implementation;
}

const int blockSizes[] = { 32, 256, 1024 };

void registerBenchmarks()
{
    // 3 shapes × 2 kinds × 3 block sizes × 4 implementations make 72 render benchmarks; each
    // lambda holds a reference into the static shapes and a pointer to a string literal, both of
    // which last until exit.
    for (const auto& shape : shapes())
        for (auto kind : { Kind::biquad, Kind::gain })
            for (auto blockSize : blockSizes)
                for (auto* implementation : implementations)
                    benchmark::RegisterBenchmark (renderName (shape.name, kind, blockSize, implementation).c_str(),
                                                  [&shape, kind, blockSize, implementation] (benchmark::State& s)
                                                  { renderBenchmark (s, implementation, shape.topology, kind, blockSize); })
                        ->Unit (benchmark::kMicrosecond)
                        ->MinTime (0.1);

    using Level = GraphRender::ChannelGain::Level;
    // No level means the widest one the processor has, the one the graph plays with.
    const std::pair<const char*, std::optional<Level>> meterLevels[] = {
        { "meter", std::nullopt }, { "meter-base", Level::base }, { "meter-avx2", Level::avx2 }, { "meter-avx512", Level::avx512 }
    };

    for (const auto& [name, level] : meterLevels)
        for (auto blockSize : blockSizes)
            benchmark::RegisterBenchmark ((std::string (name) + "/" + std::to_string (blockSize)).c_str(),
                                          [blockSize, level = level] (benchmark::State& s)
                                          { meterBenchmark (s, blockSize, level); })
                ->Unit (benchmark::kNanosecond)
                ->MinTime (0.1);

    // Two rebuild benchmarks for each of the three sizes.
    for (auto numNodes : rebuildSizes)
    {
        for (auto* implementation : { "ours", "framework" })
        {
            auto* b = benchmark::RegisterBenchmark (rebuildName (numNodes, implementation).c_str(),
                                                    [numNodes, implementation] (benchmark::State& s)
                                                    { rebuildBenchmark (s, implementation, numNodes); })
                          ->Unit (benchmark::kMillisecond);

            // The framework takes seconds per rebuild of the largest graph (and as long again to
            // set it up): one rebuild, once, says enough there.
            if (numNodes >= 5000 && std::string (implementation) == "framework")
                b->Iterations (1)->Repetitions (1);
            else
                b->MinTime (0.2);
        }
    }
}

//==============================================================================
/** Prints as usual and keeps the best processor time of every benchmark, in nanoseconds. */
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            // Only plain iteration runs count: aggregates such as means and medians are left out,
            // and runs that failed or were skipped add nothing.
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;

            // GetAdjustedRealTime gives the time per iteration in the run's unit; dividing by that
            // unit's multiplier gives seconds, e.g. 12.5 µs / 1e6 × 1e9 = 12500 ns.
            const auto ns = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier (run.time_unit) * 1.0e9;
            // Keyed by function_name, the name given at registration without the run's options, so
            // all repetitions of a benchmark meet under the key printTables asks for.
            const auto found = best.find (run.run_name.function_name);

            if (found == best.end() || ns < found->second)
                best[run.run_name.function_name] = ns;
        }
    }

    std::map<std::string, double> best;
};

void printTables (const std::map<std::string, double>& best)
{
    // -1 marks a benchmark with no figure, such as one left out by a filter or skipped for an
    // error.
    const auto get = [&] (const std::string& name)
    { const auto f = best.find (name); return f != best.end() ? f->second : -1.0; };

    std::printf ("\nRender cost per block, microseconds of processor time (best of the repetitions)\n");
    std::printf ("%-11s %-7s %6s %10s %10s %10s %10s %12s %12s %10s\n", "topology", "procs", "block", "ours", "framework",
                 "+meters", "floor", "ours/frmwk", "ours/+meters", "ours/floor");

    for (const auto& shape : shapes())
        for (auto kind : { Kind::biquad, Kind::gain })
            for (auto blockSize : blockSizes)
            {
                const auto ours = get (renderName (shape.name, kind, blockSize, "ours"));
                const auto framework = get (renderName (shape.name, kind, blockSize, "framework"));
                const auto metered = get (renderName (shape.name, kind, blockSize, "framework-metered"));
                const auto floor = get (renderName (shape.name, kind, blockSize, "floor"));

                // A row is printed only when all four implementations have a figure, so a filter
                // that keeps only ours prints no rows.
                if (ours < 0 || framework < 0 || metered < 0 || floor < 0)
                    continue;

                // Nanoseconds divided by 1000 give the microseconds of the heading; the ratios are
                // taken from the unscaled values.
                std::printf ("%-11s %-7s %6d %10.2f %10.2f %10.2f %10.2f %12.3f %12.3f %10.3f\n", shape.name, nameOf (kind), blockSize,
                             ours / 1000.0, framework / 1000.0, metered / 1000.0, floor / 1000.0,
                             ours / framework, ours / metered, ours / floor);
            }

    std::printf ("\nRebuild after one edit, milliseconds of processor time (best of the repetitions)\n");
    std::printf ("%6s %12s %10s %10s %12s\n", "nodes", "connections", "ours", "framework", "ours/frmwk");

    for (auto numNodes : rebuildSizes)
    {
        const auto ours = get (rebuildName (numNodes, "ours"));
        const auto framework = get (rebuildName (numNodes, "framework"));

        // Rebuild figures are divided by 1e6, from nanoseconds to milliseconds.
        if (ours >= 0 && framework >= 0)
            std::printf ("%6d %12d %10.3f %10.3f %12.3f\n", numNodes, Topology::sparseTree (numNodes, 42).getNumConnections(),
                         ours / 1.0e6, framework / 1.0e6, ours / framework);
    }

    std::fflush (stdout);
}
} // namespace

int main (int argc, char** argv)
{
    // Both graphs need a message thread (asynchronous updates, timers): this one.
    const juce::ScopedJuceInitialiser_GUI framework;

    // "--rounds" or "--rounds=N": only the ratios of interleaved rounds (printRatiosOfRounds).
    for (int i = 1; i < argc; ++i)
    {
        // Checked before benchmark::Initialize sees the arguments, which would otherwise reject
        // --rounds as unrecognised.
        const juce::String argument (argv[i]);

        if (argument == "--rounds" || argument.startsWith ("--rounds="))
        {
            // 250 rounds by default; a count below 1 or not a number reads as 0 or less, and jmax
            // turns it into 1, so --rounds=abc plays one round.
            printRatiosOfRounds (argument.contains ("=") ? juce::jmax (1, argument.fromFirstOccurrenceOf ("=", false, false).getIntValue()) : 250);
            return 0;
        }
    }

    registerBenchmarks();
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    // Collects each benchmark's best time as the runs finish; the tables are printed once all have
    // run.
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    printTables (reporter.best);
    benchmark::Shutdown();
    return 0;
}
