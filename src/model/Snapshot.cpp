/*
 * Builds a snapshot model in one of two ways: it creates a new "snapshot" tree with a given type,
 * or it adopts an existing one. It fills in defaults, reads the stored type text back, swaps a
 * child tree by type, and maps a recall filter to its identifier.
 */
#include "model/Snapshot.h"
#include "model/Slugs.h"
#include "model/Tags.h"

Snapshot::Snapshot (SnapshotType::Type type)
    : DataModel (identifier)
{
    objectData.setProperty (Vornel::Slugs::type, SnapshotType::toSlug (type), nullptr);
    initializeModel();
}

Snapshot::Snapshot (const juce::ValueTree& tree, bool initialize)
    : DataModel (tree.hasType (identifier) ? tree : juce::ValueTree (identifier))
{
    if (initialize)
        initializeModel();
}

void Snapshot::initializeModel()
{
    stabilizePropertyString (Tags::uuid, juce::Uuid().toDashedString());
    stabilizePropertyString (Vornel::Slugs::name, "New Global Snapshot");
    stabilizePropertyString (Vornel::Slugs::type, SnapshotType::toSlug (SnapshotType::global));
}

SnapshotType::Type Snapshot::getType() const
{
    // Any text other than "plugin" reads as global, and so does a missing property.
    return objectData[Vornel::Slugs::type].toString() == "plugin" ? SnapshotType::plugin : SnapshotType::global;
}

void Snapshot::setSnapshotData (const juce::ValueTree& tree)
{
    // When no child has that type, getChildWithName gives an invalid tree, indexOf gives -1, and
    // addChild with -1 appends. Otherwise the new tree takes the removed child's position, so
    // child order is kept.
    const auto index = objectData.indexOf (objectData.getChildWithName (tree.getType()));

    if (index >= 0)
        objectData.removeChild (index, nullptr);

    objectData.addChild (tree, index, nullptr);
}

juce::Identifier Snapshot::getSnapshotSlug (FilterType filter)
{
    static const juce::Identifier slugs[] = { "filterAudioPatch", "filterBypassState", "filterPluginGain",
                                              "filterPluginSettings", "filterWindowLayout" };
    // Values outside 0 to numFilterTypes - 1 give a default-constructed identifier, and this
    // includes numFilterTypes itself. The array order must match the enum order.
    return juce::isPositiveAndBelow ((int) filter, (int) numFilterTypes) ? slugs[filter] : juce::Identifier();
}
