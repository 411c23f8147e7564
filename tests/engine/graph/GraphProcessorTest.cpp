/*
 * Exercises GraphProcessor and GraphNode through their public calls: adding, replacing and
 * removing nodes, keeping connections sorted and legal, ordering nodes from sources to sinks,
 * batching rebuilds, and per-channel gains and preparation. Each test builds its own graph from
 * TestProcessor nodes and, where audio I/O is needed, from IONodes, then checks the ids, counts
 * and connections the graph reports. Tests that depend on deferred work, such as rebuilds or
 * deleting a removed node, spin the message loop with the qwtest helpers and check before and
 * after. CountingGraph counts handleAsyncUpdate calls so a test can see how many rebuilds a burst
 * of edits costs.
 */
#include "GraphTestProcessor.h"

#include "TestSupport.h"
#include "engine/graph/ArcSorter.h"

#include <gtest/gtest.h>

using graphtest::TestProcessor;

namespace
{
// Keeps the array's order, so a test can compare a node ordering with one literal id array.
juce::Array<juce::uint32> idsOf (const juce::ReferenceCountedArray<GraphNode>& nodes)
{
    juce::Array<juce::uint32> ids;

    for (auto* n : nodes)
        ids.add (n->nodeId);

    return ids;
}

/** Counts its rebuilds. */
class CountingGraph : public GraphProcessor
{
public:
    // Counts before handing on to the graph's own handler, so every asynchronous update that
    // reaches the graph is seen.
    void handleAsyncUpdate() override
    {
        ++rebuilds;
        GraphProcessor::handleAsyncUpdate();
    }

    int rebuilds = 0;
};
} // namespace

TEST (GraphProcessor, AddNodeRefusesNullItselfAndAProcessorItAlreadyHolds)
{
    GraphProcessor graph;
    EXPECT_EQ (graph.addNode (nullptr), nullptr);
    EXPECT_EQ (graph.addNode (&graph), nullptr);

    // The first node in an empty graph gets id 1, and offering the same processor pointer a second
    // time is refused with the count left at 1.
    auto* p = new TestProcessor ({});
    auto* node = graph.addNode (p);
    ASSERT_NE (node, nullptr);
    EXPECT_EQ (node->nodeId, 1u);
    EXPECT_EQ (node->getProcessor(), p);
    EXPECT_EQ (node->getParentGraph(), &graph);
    EXPECT_EQ (graph.addNode (p), nullptr);
    EXPECT_EQ (graph.getNumNodes(), 1);

    // Ids the compiler uses to mark its slots are not node ids.
    auto reserved = std::make_unique<TestProcessor> (TestProcessor::Config{});
    EXPECT_EQ (graph.addNode (reserved.get(), 0xFFFFFFFF), nullptr);
    EXPECT_EQ (graph.getNumNodes(), 1);
}

TEST (GraphProcessor, AddNodeWithAnExistingIdReplacesThatNodeAndMovesTheNextId)
{
    GraphProcessor graph;
    auto* first = graph.addNode (new TestProcessor ({}));
    std::atomic<bool> oldSevenDeleted{ false };
    auto* oldSeven = new TestProcessor ({});
    oldSeven->deletedFlag = &oldSevenDeleted;
    ASSERT_NE (graph.addNode (oldSeven, 7), nullptr);
    ASSERT_TRUE (graph.addConnection (1, graphtest::audioOut (first, 0), 7, 0));
    ASSERT_TRUE (graph.addConnection (7, 2, 1, 0));

    // Replacing id 7 deletes the old processor and drops both connections that touched it (1 to 7
    // and 7 to 1), so connections go from 2 to 0 while the node count stays 2.
    auto* newSeven = graph.addNode (new TestProcessor ({}), 7);
    ASSERT_NE (newSeven, nullptr);
    EXPECT_EQ (newSeven->nodeId, 7u);
    EXPECT_EQ (graph.getNodeForId (7), newSeven);
    EXPECT_EQ (graph.getNumNodes(), 2);
    EXPECT_EQ (graph.getNumConnections(), 0);
    EXPECT_TRUE (oldSevenDeleted);

    // Automatic ids carry on after the highest given id, 7, so this one is 8; giving id 3 below
    // fills a gap and the next automatic id becomes 9.
    EXPECT_EQ (graph.addNode (new TestProcessor ({}))->nodeId, 8u);
    ASSERT_NE (graph.addNode (new TestProcessor ({}), 3), nullptr);
    EXPECT_EQ (graph.addNode (new TestProcessor ({}))->nodeId, 9u) << "a lower given id does not move the next one back";
}

TEST (GraphProcessor, RemovedNodeLivesUntilTheOpListPlayingItIsReplaced)
{
    GraphProcessor graph;
    graphtest::IONodes io (graph, 2, 2, 256);
    std::atomic<bool> deleted{ false };
    auto* p = new TestProcessor ({});
    p->deletedFlag = &deleted;
    auto* node = graph.addNode (p);
    graph.getNode (0)->connectAudioTo (node);
    node->connectAudioTo (io.audioOut);
    // Compiling now puts the node into the live op list, which is what keeps its processor alive
    // after the removal below.
    graph.buildRenderingSequence();

    EXPECT_FALSE (graph.removeNode (99));
    EXPECT_TRUE (graph.removeNode (node->nodeId));
    EXPECT_EQ (graph.getNumConnections(), 0);
    // The node added after the two I/O nodes has id 3; once removed it can no longer be looked up,
    // even though its processor still exists.
    EXPECT_EQ (graph.getNodeForId (3), nullptr);
    EXPECT_FALSE (deleted) << "still in the op list the audio thread may be playing";

    // The processor goes only once the message loop has run and the op list holding it has been
    // replaced.
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return deleted.load(); }));
}

TEST (GraphProcessor, KeepsConnectionsSortedAndTellsWhatItRemoved)
{
    GraphProcessor graph;

    for (int i = 0; i < 4; ++i)
        graph.addNode (new TestProcessor ({}));

    // Two sources into one input port are both kept.
    ASSERT_TRUE (graph.addConnection (3, 2, 4, 0));
    ASSERT_TRUE (graph.addConnection (1, 3, 4, 0));
    ASSERT_TRUE (graph.addConnection (1, 2, 4, 1));
    ASSERT_TRUE (graph.addConnection (1, 2, 2, 1));
    ASSERT_TRUE (graph.addConnection (1, 2, 2, 0));

    // Each neighbouring pair must compare strictly less, so the list is in order with no two equal
    // arcs.
    for (int i = 1; i < graph.getNumConnections(); ++i)
        EXPECT_LT (Vornel::ArcSorter::compareElements (graph.getConnection (i - 1), graph.getConnection (i)), 0);

    // The arc into node 2 port 0 sorts first although it was added last.
    EXPECT_EQ (graph.getConnection (0)->destNode, 2u);
    EXPECT_EQ (graph.getConnection (0)->destPort, 0u);
    EXPECT_NE (graph.getConnectionBetween (1, 3, 4, 0), nullptr);
    EXPECT_EQ (graph.getConnectionBetween (1, 3, 4, 1), nullptr);

    EXPECT_TRUE (graph.removeConnection (1, 3, 4, 0));
    EXPECT_FALSE (graph.removeConnection (1, 3, 4, 0));
    // Removes the two arcs into node 2; the second call finds nothing to remove, leaving 5 added
    // minus 3 removed, that is 2.
    EXPECT_TRUE (graph.disconnectNode (2));
    EXPECT_FALSE (graph.disconnectNode (2));
    ASSERT_EQ (graph.getNumConnections(), 2);
    EXPECT_NE (graph.getConnectionBetween (1, 2, 4, 1), nullptr);
    EXPECT_NE (graph.getConnectionBetween (3, 2, 4, 0), nullptr);
}

TEST (GraphProcessor, RemovesConnectionsThatAShrunkNodeNoLongerHas)
{
    GraphProcessor graph;
    auto* source = graph.addNode (new TestProcessor ({ 0, 4 }));
    auto* dest = graph.addNode (new TestProcessor ({ 4, 4 }));
    source->connectAudioTo (dest);
    // Each of the source's four outputs is joined to the destination input of the same channel,
    // one connection per pair.
    ASSERT_EQ (graph.getNumConnections(), 4);

    // The destination drops to one input and no outputs: its ports 1 to 3 are gone.
    dynamic_cast<TestProcessor*> (dest->getProcessor())->setChannelCounts (1, 0);
    EXPECT_TRUE (graph.isConnectionLegal (graph.getConnectionBetween (1, 0, 2, 0)));
    EXPECT_FALSE (graph.isConnectionLegal (graph.getConnectionBetween (1, 3, 2, 3)));

    EXPECT_TRUE (graph.removeIllegalConnections());
    ASSERT_EQ (graph.getNumConnections(), 1);
    EXPECT_NE (graph.getConnectionBetween (1, 0, 2, 0), nullptr);
    // Returns true only when something was removed: 3 of the 4 arcs the first time, none now.
    EXPECT_FALSE (graph.removeIllegalConnections());
}

TEST (GraphProcessor, OrdersNodesSoThatSourcesComeFirstAndSurvivesACycle)
{
    GraphProcessor graph;

    for (int i = 0; i < 4; ++i)
        graph.addNode (new TestProcessor ({}));

    // Added as 1, 2, 3, 4 but wired 4 -> 3 -> 2 -> 1.
    graph.getNodeForId (4)->connectAudioTo (graph.getNodeForId (3));
    graph.getNodeForId (3)->connectAudioTo (graph.getNodeForId (2));
    graph.getNodeForId (2)->connectAudioTo (graph.getNodeForId (1));

    juce::ReferenceCountedArray<GraphNode> ordered;
    graph.getOrderedNodes (ordered);
    // The order follows the wiring, not the ids or the order of adding: each source comes before
    // what it feeds.
    EXPECT_EQ (idsOf (ordered), (juce::Array<juce::uint32>{ 4, 3, 2, 1 }));

    // A -> B -> A: both once, and the rendering sequence still compiles.
    GraphProcessor cyclic;
    auto* a = cyclic.addNode (new TestProcessor ({}));
    auto* b = cyclic.addNode (new TestProcessor ({}));
    a->connectAudioTo (b);
    b->connectAudioTo (a);
    juce::ReferenceCountedArray<GraphNode> cycle;
    cyclic.getOrderedNodes (cycle);
    EXPECT_EQ (idsOf (cycle).size(), 2);
    EXPECT_TRUE (idsOf (cycle).contains (1u) && idsOf (cycle).contains (2u));
    // Even with the cycle, compile yields an op list; describe gives one line per op, four here.
    EXPECT_EQ (graphtest::describe (graphtest::compile (cyclic)).size(), 4);
}

TEST (GraphProcessor, EditsInOneMessageLoopTurnCostOneRebuild)
{
    CountingGraph graph;
    graphtest::IONodes io (graph, 2, 2, 256);
    // Lets the rebuilds caused by adding the I/O nodes happen first, so the counter starts from a
    // settled graph.
    qwtest::runMessageLoopFor (50);
    graph.rebuilds = 0;

    auto* a = graph.addNode (new TestProcessor ({}));
    auto* b = graph.addNode (new TestProcessor ({}));
    io.audioIn->connectAudioTo (a);
    a->connectAudioTo (b);
    b->connectAudioTo (io.audioOut);
    graph.removeConnection (0);
    EXPECT_EQ (graph.rebuilds, 0) << "rebuilds are asynchronous";

    qwtest::runMessageLoopFor (100);
    // Two nodes, three connections and one removal made in the same turn cost a single rebuild.
    EXPECT_EQ (graph.rebuilds, 1);

    graph.clear();
    EXPECT_EQ (graph.getNumNodes(), 0);
    EXPECT_EQ (graph.getNumConnections(), 0);
    qwtest::runMessageLoopFor (100);
    // clear does not go through handleAsyncUpdate here: it rebuilds at once and leaves nothing
    // pending, so the count stays 1.
    EXPECT_EQ (graph.rebuilds, 1) << "clearing rebuilds at once";
}

TEST (GraphNode, GainsMutesAndLevelsPerChannel)
{
    GraphProcessor graph;
    graph.setRateAndBufferSizeDetails (48000.0, 256);
    auto* node = graph.addNode (new TestProcessor ({ 3, 2 }));
    // The graph already has a rate and block size, so the node is prepared as soon as it is added.
    ASSERT_TRUE (node->isPrepared());

    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ (node->getInputGain (ch), 1.0f);

    EXPECT_EQ (node->getGain (1), 1.0f);
    EXPECT_EQ (node->getInputRMS (0), 0.0f);
    EXPECT_EQ (node->getOutpputRMS (1), 0.0f);
    // Channels out of range read as the defaults, gain 1 and level 0, rather than failing.
    EXPECT_EQ (node->getGain (99), 1.0f);
    EXPECT_EQ (node->getInputGain (-1), 1.0f);
    EXPECT_EQ (node->getInputRMS (99), 0.0f);

    node->setGain (0.5f);
    node->setInputGain (2, 0.25f);
    // A channel out of range is ignored; only input 2 of the three takes the new gain.
    node->setInputGain (99, 0.1f);
    node->setInputMuted (1, true);
    node->setOutputRMS (1, 0.75f);
    node->setOutputRMS (2, 0.75f);
    EXPECT_EQ (node->getGain (0), 0.5f);
    // setGain only sets the target; the gain last applied stays 1 until updateGain takes the
    // target over.
    EXPECT_EQ (node->getLastGain (0), 1.0f);
    EXPECT_EQ (node->getInputGain (2), 0.25f);
    EXPECT_TRUE (node->isInputMuted (1));
    EXPECT_FALSE (node->isInputMuted (9));
    EXPECT_EQ (node->getOutpputRMS (1), 0.75f);

    node->updateGain();
    EXPECT_EQ (node->getLastGain (1), 0.5f);
    EXPECT_EQ (node->getLastInputGain (2), 0.25f);

    // A NaN target never compares equal, yet it must still be taken over.
    node->setGain (std::numeric_limits<float>::quiet_NaN());
    node->updateGain();
    EXPECT_TRUE (std::isnan (node->getLastGain (0)));

    // Unpreparing drops the levels but keeps the gains and mutes, and so does preparing again
    // (a device restart does both).
    node->setGain (0.5f);
    node->unprepare();
    EXPECT_EQ (node->getOutpputRMS (1), 0.0f);
    EXPECT_EQ (node->getGain (0), 0.5f);
    node->prepare (48000.0, 256, &graph);
    EXPECT_EQ (node->getGain (0), 0.5f);
    EXPECT_TRUE (node->isInputMuted (1));
}

TEST (GraphNode, IsPreparedWithTheGraphsSettingsOnceThereAreAny)
{
    GraphProcessor graph;
    auto* p = new TestProcessor ({});
    auto* node = graph.addNode (p);
    node->setGain (0.5f);
    // Nothing has given the graph a rate yet, so the node is not prepared.
    EXPECT_EQ (p->numPrepares, 0) << "no plug-in is woken up at 0 Hz";

    graph.setPlayConfigDetails (2, 2, 44100.0, 128);
    graph.prepareToPlay (44100.0, 128);
    EXPECT_EQ (p->numPrepares, 1);
    EXPECT_EQ (p->preparedSampleRate, 44100.0);
    EXPECT_EQ (p->preparedBlockSize, 128);
    EXPECT_EQ (node->getGain (0), 0.5f) << "a gain set before the graph first played survives";

    graph.prepareToPlay (44100.0, 128);
    // Preparing again with unchanged rate and block size leaves the node alone.
    EXPECT_EQ (p->numPrepares, 1) << "same settings: nothing to do";

    graph.prepareToPlay (96000.0, 64);
    EXPECT_EQ (p->numPrepares, 2);
    EXPECT_EQ (p->preparedSampleRate, 96000.0);

    graph.releaseResources();
    // Releasing the graph unprepares every node it holds, this one included.
    EXPECT_FALSE (node->isPrepared());
}
