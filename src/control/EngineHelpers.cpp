/*
 * Converts between graph nodes and their "node" trees. createValueTreeForNode writes the node's
 * free properties, id and gain, a "plugin" child with description, bypass and base64 state, and a
 * copy of the metadata. createNodeFromValueTreeNode reverses it: it creates the plug-in through
 * the plug-in manager from the description that describe rebuilds, then applies only the aspects
 * the snapshot filters allow. createPluginTree and describe share property names, and isSamePlugin
 * compares three of them.
 */
#include "control/EngineHelpers.h"

#include "engine/graph/GraphProcessor.h"
#include "engine/plugins/PluginManager.h"
#include "model/NumberText.h"
#include "model/Slugs.h"

namespace
{
const juce::Identifier descriptiveNameId ("descriptiveName");
const juce::Identifier formatId ("format");
const juce::Identifier categoryId ("category");
const juce::Identifier manufacturerId ("manufacturer");
const juce::Identifier fileId ("file");
const juce::Identifier uidId ("uid");
const juce::Identifier isInstrumentId ("isInstrument");
const juce::Identifier fileTimeId ("fileTime");
const juce::Identifier numInputsId ("numInputs");
const juce::Identifier numOutputsId ("numOutputs");
const juce::Identifier isShellId ("isShell");

// Only called for nodes that hold a processor.
juce::ValueTree createNodePluginTree (const GraphNode& node)
{
    juce::PluginDescription d;
    node.getProcessor()->fillInPluginDescription (d);
    auto tree = EngineHelpers::createPluginTree (d);

    // Bypass is what the rendering sees: the suspension of the instance that plays.
    const auto* instance = node.getAudioPluginInstance();
    // A processor that is not a plug-in instance is stored as not suspended.
    tree.setProperty (EngineHelpers::isSuspended, instance != nullptr && instance->isSuspended(), nullptr);

    juce::MemoryBlock state;
    node.getProcessor()->getStateInformation (state);
    // Base64 keeps the binary state as a text property that survives XML.
    tree.setProperty (EngineHelpers::state, state.toBase64Encoding(), nullptr);
    return tree;
}

juce::PluginDescription describe (const juce::ValueTree& pluginTree)
{
    juce::PluginDescription d;
    d.name = pluginTree[Vornel::Slugs::name].toString();
    // createPluginTree omits the descriptive name when it equals the name, so the name is the
    // fallback.
    d.descriptiveName = pluginTree.getProperty (descriptiveNameId, d.name).toString();
    d.pluginFormatName = pluginTree[formatId].toString();
    d.category = pluginTree[categoryId].toString();
    d.manufacturerName = pluginTree[manufacturerId].toString();
    d.version = pluginTree[Vornel::Slugs::version].toString();
    d.fileOrIdentifier = pluginTree[fileId].toString();
    // The uid is stored as the hex of an int and read back through 64 bits: -1 is written
    // "ffffffff", read as 4294967295, cut to 32 bits and back to -1.
    d.uniqueId = (int) (juce::uint32) pluginTree[uidId].toString().getHexValue64();
    d.isInstrument = pluginTree[isInstrumentId];
    d.numInputChannels = pluginTree[numInputsId];
    d.numOutputChannels = pluginTree[numOutputsId];
    d.hasSharedContainer = pluginTree[isShellId];
    return d;
}
} // namespace

juce::ValueTree EngineHelpers::createPluginTree (const juce::PluginDescription& d)
{
    juce::ValueTree tree (plugin);
    tree.setProperty (Vornel::Slugs::name, d.name, nullptr);

    if (d.descriptiveName != d.name)
        tree.setProperty (descriptiveNameId, d.descriptiveName, nullptr);

    tree.setProperty (formatId, d.pluginFormatName, nullptr)
        .setProperty (categoryId, d.category, nullptr)
        .setProperty (manufacturerId, d.manufacturerName, nullptr)
        .setProperty (Vornel::Slugs::version, d.version, nullptr)
        .setProperty (fileId, d.fileOrIdentifier, nullptr)
        .setProperty (uidId, juce::String::toHexString (d.uniqueId), nullptr)
        .setProperty (isInstrumentId, d.isInstrument, nullptr)
        .setProperty (fileTimeId, juce::String::toHexString (d.lastFileModTime.toMilliseconds()), nullptr)
        .setProperty (numInputsId, d.numInputChannels, nullptr)
        .setProperty (numOutputsId, d.numOutputChannels, nullptr)
        .setProperty (isShellId, d.hasSharedContainer, nullptr);
    return tree;
}

bool EngineHelpers::isSamePlugin (const juce::ValueTree& a, const juce::ValueTree& b)
{
    // Name, version and category are not compared, so a newer version of the same plug-in still
    // matches; an invalid tree matches nothing.
    return a.isValid() && b.isValid() && a[formatId] == b[formatId] && a[fileId] == b[fileId] && a[uidId] == b[uidId];
}

juce::ValueTree EngineHelpers::createValueTreeForNode (const GraphNode& graphNode, const juce::Identifier& type)
{
    juce::ValueTree tree (type);

    for (const auto& property : graphNode.properties)
        tree.setProperty (property.name, property.value, nullptr);

    // After the free values, so that a stale copy among them never hides the node's own.
    tree.setProperty (id, (int) graphNode.nodeId, nullptr);
    // Only the gain of channel 0 is stored.
    tree.setProperty (gain, (double) graphNode.getGain (0), nullptr);

    // A node without a processor gets neither a plugin nor a metadata child.
    if (graphNode.getProcessor() != nullptr)
    {
        tree.appendChild (createNodePluginTree (graphNode), nullptr);
        tree.appendChild (graphNode.getMetadata().createCopy(), nullptr);
    }

    return tree;
}

GraphNode::Ptr EngineHelpers::createNodeFromValueTreeNode (GraphProcessor& graph, const juce::ValueTree& nodeTree,
                                                           PluginManager& plugins,
                                                           const juce::Array<Snapshot::FilterType>& filters)
{
    // Each listed filter turns one aspect off; the window layout filter drops only the two
    // position properties.
    const auto applyGain = ! filters.contains (Snapshot::filterPluginGain);
    const auto applyState = ! filters.contains (Snapshot::filterPluginSettings);
    const auto applySuspension = ! filters.contains (Snapshot::filterBypassState);
    const auto skipWindowPosition = filters.contains (Snapshot::filterWindowLayout);

    const auto pluginTree = nodeTree.getChildWithName (plugin);
    juce::String error;
    // The error text goes no further; a plug-in that cannot be created yields null.
    std::unique_ptr<Vornel::Processor> processor (plugins.createPlugin (describe (pluginTree), error));

    if (processor == nullptr)
        return nullptr;

    GraphNode::Ptr graphNode = graph.addNode (processor.get(), (juce::uint32) (int) nodeTree[id]);

    // If the graph refuses the node, the unique pointer still owns the processor and deletes it.
    if (graphNode == nullptr)
        return nullptr;

    processor.release(); // the node owns it now

    const auto metadataTree = nodeTree.getChildWithName (metadata);

    if (metadataTree.isValid())
        graphNode->setMetadata (metadataTree, true);

    if (applyGain && nodeTree.hasProperty (gain))
        graphNode->setGain ((float) NumberText::toDouble (nodeTree[gain], (double) graphNode->getGain (0)));

    if (applyState && pluginTree.hasProperty (state))
    {
        juce::MemoryBlock block;
        block.fromBase64Encoding (pluginTree[state].toString());
        // The state goes to any processor; suspension below needs a plug-in instance.
        graphNode->getProcessor()->setStateInformation (block.getData(), (int) block.getSize());
    }

    if (applySuspension && pluginTree.hasProperty (isSuspended))
        if (auto* instance = graphNode->getAudioPluginInstance())
            instance->suspendProcessing (pluginTree[isSuspended]);

    // The remaining properties become the node's free values, the same ones createValueTreeForNode
    // writes first.
    for (int i = 0; i < nodeTree.getNumProperties(); ++i)
    {
        const auto name = nodeTree.getPropertyName (i);

        // The id and the gain live in the node itself; copies here would only go stale.
        if (name == id || name == gain)
            continue;

        if (skipWindowPosition && (name == uiLastX || name == uiLastY))
            continue;

        graphNode->properties.set (name, nodeTree[name]);
    }

    // EngineGraph ignores the result; a null return simply leaves the node out.
    return graphNode;
}
