#pragma once

#include "RackTestSupport.h"

#include "gui/host/EffectsRackWidget.h"

#include <map>

/** A rack widget over an active rack, with helpers that write a workspace as text and back: a
    plug-in is its name, a group its name with its entries in brackets ("A G[B H[C]]"). The
    plug-in names a test registers stand for engine nodes; any other plug-in name has no node.
*/
class EffectsRackFixture : public RackFixture
{
protected:
    void SetUp() override
    {
        RackFixture::SetUp();
        controller->showWarning = [this] (const juce::String& title, const juce::String& message)
        { warnings.add (title + ": " + message); };

        showNewWidget();
    }

    /** A rack widget on the screen, as a freshly opened host window has one. */
    void showNewWidget()
    {
        widget.reset();
        widget = std::make_unique<EffectsRackWidget> (controller.get());
        widget->setSize (240, 400);

        if (hasDisplay())
            widget->addToDesktop (0);

        widget->setVisible (true);
    }

    void TearDown() override
    {
        widget.reset();
        RackFixture::TearDown();
    }

    EffectsRackComponent& component() const { return widget->getRackComponent(); }
    EffectsRackTree& tree() const { return component().getTree(); }

    /** Gives the node a name for the layouts. */
    void name (const juce::String& n, const GraphNode::Ptr& node)
    {
        ASSERT_NE (node, nullptr);
        ids[n] = static_cast<int> (node->nodeId);
    }

    juce::ValueTree parse (const juce::String& layout) const
    {
        juce::ValueTree workspace ("workspace");
        juce::Array<juce::ValueTree> open{ workspace };
        juce::String word;

        const auto flush = [&] (bool group)
        {
            if (word.isEmpty())
                return;

            juce::ValueTree entry (group ? "group" : "plugin");
            entry.setProperty ("name", word, nullptr);

            if (! group)
                entry.setProperty ("nodeId", ids.count (word) > 0 ? ids.at (word) : 9999, nullptr);

            open.getLast().appendChild (entry, nullptr);

            if (group)
                open.add (entry);

            word.clear();
        };

        for (auto c : layout)
        {
            if (c == '[')
                flush (true);
            else if (c == ']' || c == ' ')
                flush (false);

            if (c == ']')
                open.removeLast();
            else if (c != '[' && c != ' ')
                word += juce::String::charToString (c);
        }

        flush (false);
        return workspace;
    }

    static juce::String print (const juce::ValueTree& parent)
    {
        juce::StringArray words;

        for (const auto& child : parent)
            words.add (child["name"].toString() + (child.hasType ("group") ? "[" + print (child) + "]" : juce::String()));

        return words.joinIntoString (" ");
    }

    juce::String layout() const { return print (tree().getWorkspace()); }

    juce::String nameOf (juce::uint32 nodeId) const
    {
        for (const auto& [n, id] : ids)
            if (id == static_cast<int> (nodeId))
                return n;

        return "?";
    }

    /** The engine's effects in order. */
    juce::String engineOrder() const
    {
        juce::Array<juce::uint32> order;
        rack().getEffectNodeIds (order);
        juce::StringArray names;

        for (auto id : order)
            names.add (nameOf (id));

        return names.joinIntoString (" ");
    }

    /** The plug-ins of a layout in depth-first order, those without a node left out. */
    juce::String pluginsOf (const juce::String& text) const
    {
        juce::StringArray names;

        for (const auto& word : juce::StringArray::fromTokens (text.replaceCharacters ("[]", "  "), " ", {}))
            if (ids.count (word) > 0)
                names.add (word);

        return names.joinIntoString (" ");
    }

    /** What feeds every effect, in the engine's order ("A<in B<A"): one source each in a chain. */
    juce::String wiring() const
    {
        juce::StringArray result;
        const auto* in = graph().getAudioInputNode();

        for (int i = 0; i < rack().getNumEffects(); ++i)
        {
            const auto node = rack().getEffectsNode (i);
            juce::StringArray sources;

            for (const auto* arc : graph().getConnections())
                if (arc->destNode == node->nodeId)
                    sources.addIfNotAlreadyThere (in != nullptr && arc->sourceNode == in->nodeId ? juce::String ("in") : nameOf (arc->sourceNode));

            result.add (nameOf (node->nodeId) + "<" + sources.joinIntoString (","));
        }

        return result.joinIntoString (" ");
    }

    /** The wiring of a chain in that order. */
    static juce::String chain (const juce::String& order)
    {
        juce::StringArray result;
        juce::String previous ("in");

        for (const auto& n : juce::StringArray::fromTokens (order, " ", {}))
        {
            result.add (n + "<" + previous);
            previous = n;
        }

        return result.joinIntoString (" ");
    }

    /** Shows the layout and lets the engine take its order, as a drop would. */
    void show (const juce::String& text)
    {
        component().restoreWorkspace (parse (text));
        tree().getNodeUpdater().trigger();
        settle();
    }

    /** Lets pushes and the tree's own updates run. */
    void settle() const
    {
        EXPECT_TRUE (qwtest::runMessageLoopUntil ([this]
                                                  { return ! tree().getNodeUpdater().isUpdatePending(); }));
        qwtest::runMessageLoopFor (30);
    }

    EffectsRackTree::ItemBase* itemNamed (const juce::String& n, juce::TreeViewItem* parent = nullptr) const
    {
        if (parent == nullptr)
            parent = tree().getRootItem();

        for (int i = 0; parent != nullptr && i < parent->getNumSubItems(); ++i)
        {
            auto* item = dynamic_cast<EffectsRackTree::ItemBase*> (parent->getSubItem (i));

            if (item != nullptr && item->getNode()["name"].toString() == n)
                return item;

            if (auto* found = itemNamed (n, parent->getSubItem (i)))
                return found;
        }

        return nullptr;
    }

    /** The row component of the entry with that name, once the tree has made it. */
    EditableTreeCell* rowNamed (const juce::String& n) const
    {
        EditableTreeCell* row = nullptr;

        qwtest::runMessageLoopUntil ([&]
                                     {
            auto* item = itemNamed (n);
            auto* holder = item != nullptr ? tree().getItemComponent (item) : nullptr;
            row = holder != nullptr ? dynamic_cast<EditableTreeCell*> (holder->getChildComponent (0)) : nullptr;
            return row != nullptr; },
                                     2000);
        return row;
    }

    /** Drags one row onto another through the rows' drop target calls. */
    void drop (const juce::String& dragged, const juce::String& target)
    {
        auto* from = rowNamed (dragged);
        auto* onto = rowNamed (target);
        ASSERT_TRUE (from != nullptr && onto != nullptr) << dragged << " onto " << target;

        const juce::DragAndDropTarget::SourceDetails details ("yes", from, { 5, 5 });
        ASSERT_TRUE (onto->isInterestedInDragSource (details));
        onto->itemDragEnter (details);
        onto->itemDropped (details);
        settle();
    }

    void select (const juce::StringArray& names)
    {
        tree().clearSelectedItems();

        for (const auto& n : names)
        {
            auto* item = itemNamed (n);
            ASSERT_NE (item, nullptr) << n;
            item->setSelected (true, false);
        }
    }

    void click (const juce::String& buttonName)
    {
        for (auto* child : component().getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getName() == buttonName)
            {
                button->triggerClick();
                qwtest::runMessageLoopFor (30);
                settle();
                return;
            }
        }

        ADD_FAILURE() << "no button " << buttonName;
    }

    std::map<juce::String, int> ids;
    juce::StringArray warnings;
    std::unique_ptr<EffectsRackWidget> widget;
};
