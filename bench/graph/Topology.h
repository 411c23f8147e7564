#pragma once

#include <vector>

/** Which stereo processors feed which. Nodes are numbered so that every link goes from a lower
    to a higher number, which makes the numbering a processing order.
*/
class Topology
{
public:
    static constexpr int graphInput = -1;

    /** n processors in series, from the graph's input to its output. */
    static Topology chain (int n);

    /** n processors, each fed by the graph's input, all mixed into the graph's output. */
    static Topology parallel (int n);

    /** A random DAG: every node after the first is fed by one to three earlier nodes (and now
        and then by the graph's input too); nodes nothing reads from go to the graph's output.
    */
    static Topology randomDag (int n, int seed);

    /** A random tree of n nodes, each linked (stereo: two connections) to one of the eight nodes
        before it, and no graph input or output: about twice as many connections as nodes.
    */
    static Topology sparseTree (int n, int seed);

    int getNumNodes() const noexcept { return (int) sources.size(); }
    int getNumConnections() const;

    std::vector<std::vector<int>> sources; // per node: the nodes it reads (or graphInput)
    std::vector<int> sinks;                // the nodes the graph's output reads
};
