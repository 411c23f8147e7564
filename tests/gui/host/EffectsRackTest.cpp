#include "EffectsRackFixture.h"

#include "control/EngineGraph.h"
#include "gui/host/WorkspaceNodes.h"
#include "gui/look/ShowGuiButton.h"

namespace
{
/** Records what the rack asks of the plug-in windows, while it lives. */
struct WindowLog : public ShowGuiButton::WindowHandler
{
    WindowLog() { ShowGuiButton::setWindowHandler (this); }
    ~WindowLog() override { ShowGuiButton::setWindowHandler (nullptr); }

    bool isWindowOpenFor (GraphNode&) override { return false; }
    void openWindowFor (GraphNode& node) override { opened.add (node.nodeId); }
    void closeWindowsFor (GraphNode& node) override { closed.add (node.nodeId); }

    juce::Array<juce::uint32> opened, closed;
};

const juce::String descendantWarning ("Workspace: Cannot drop a group into one of it's descendants");
} // namespace

class EffectsRackTest : public EffectsRackFixture
{
protected:
    void SetUp() override
    {
        EffectsRackFixture::SetUp();

        for (auto n : { "A", "B", "C" })
            name (n, insertTestGain());
    }
};

TEST_F (EffectsRackTest, DropsMoveEntriesAndTheEngineFollowsTheTree)
{
    struct Case
    {
        const char* before;
        const char* dragged;
        const char* target;
        const char* after;
        juce::String warning;
    };

    const Case cases[] = {
        { "A B C", "C", "A", "C A B", {} },
        { "A B C", "A", "C", "B C A", {} },
        { "A G[B] C", "C", "G", "A G[C B]", {} },
        { "A G[B C]", "C", "G", "A G[C B]", {} },
        { "A G[B] C", "B", "C", "A G[] B C", {} },
        { "A G[B H[C]]", "A", "C", "G[B H[A C]]", {} },
        // A group onto its own row stays put; into one of its descendants it is refused, also
        // through a plug-in row inside it.
        { "G[A] B C", "G", "G", "G[A] B C", {} },
        { "G[A H[B]] C", "G", "H", "G[A H[B]] C", descendantWarning },
        { "G[A H[B]] C", "G", "B", "G[A H[B]] C", descendantWarning },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.before) + ": " + c.dragged + " onto " + c.target);
        show (c.before);
        ASSERT_EQ (engineOrder(), pluginsOf (c.before));
        warnings.clear();

        drop (c.dragged, c.target);

        EXPECT_EQ (layout(), c.after);
        EXPECT_EQ (engineOrder(), pluginsOf (c.after));
        EXPECT_EQ (wiring(), chain (pluginsOf (c.after))) << "no link of the old order is left";
        EXPECT_EQ (warnings.joinIntoString ("\n"), c.warning);
    }
}

TEST_F (EffectsRackTest, RemovingTakesThePluginsOutOfTheEngineAndClosesTheirWindows)
{
    WindowLog windows;

    struct Case
    {
        const char* before;
        juce::StringArray selected;
        bool closeH;
        const char* after;
        const char* gone;
    };

    // Every plug-in of a removed group goes, at any depth and also inside a closed group.
    const Case cases[] = {
        { "G[A H[B]] C", { "G" }, true, "C", "A B" },
        { "G[A H[B]] C", { "B", "C" }, false, "G[A H[]]", "B C" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.before);
        show (c.before);

        if (c.closeH)
            itemNamed ("H")->setOpen (false);

        select (c.selected);
        windows.closed.clear();
        click ("removePluginButton");

        EXPECT_EQ (layout(), c.after);
        EXPECT_EQ (engineOrder(), pluginsOf (c.after));
        EXPECT_EQ (wiring(), chain (pluginsOf (c.after)));

        for (const auto& n : juce::StringArray::fromTokens (c.gone, " ", {}))
        {
            EXPECT_EQ (graph().getNodeForId (static_cast<juce::uint32> (ids[n])), nullptr) << n;
            EXPECT_TRUE (windows.closed.contains (static_cast<juce::uint32> (ids[n]))) << n;

            // The next case needs three plug-ins again.
            name (n, insertTestGain());
        }
    }
}

TEST_F (EffectsRackTest, APushKeepsTheRackTheGraphHoldsAndDropsEntriesWithoutANode)
{
    show ("A G[B H[C]] X");
    EXPECT_EQ (layout(), "A G[B H[C]]") << "an entry without a node goes at the first push";

    // A closed group has no rows, but its plug-ins are still in the rack.
    itemNamed ("H")->setOpen (false);
    drop ("B", "A");
    EXPECT_EQ (layout(), "B A G[H[C]]");
    EXPECT_EQ (engineOrder(), "B A C");

    // A recall rebuilds every node under the same id; a push after it works on the new ones.
    controller->loadSnapshot (rack().createGlobalSnapshot(), {});
    drop ("A", "B");
    EXPECT_EQ (engineOrder(), "A B C");
    EXPECT_EQ (wiring(), chain ("A B C"));
    EXPECT_EQ (graph().getNumNodes(), 4 + 3);

    // A node removed behind the rack's back takes its entry along at the next push.
    rack().getGraphController()->removeFilter (static_cast<juce::uint32> (ids["B"]));
    rack().stabilizeEffectsList();
    drop ("A", "G");
    EXPECT_EQ (layout(), "G[A H[C]]");
    EXPECT_EQ (engineOrder(), "A C");
}

TEST_F (EffectsRackTest, ASavedWorkspaceComesBackWithItsOpennessWithoutReorderingTheEngine)
{
    show ("G[A] H[B K[C]]");
    itemNamed ("K")->setOpen (false);
    itemNamed ("G")->setOpen (false);

    juce::ValueTree state ("rackWindow");
    widget->getState (state);
    ASSERT_EQ (state.getNumChildren(), 1);
    const auto saved = juce::ValueTree::fromXml (state.toXmlString()); // as the window state keeps it

    // In the next run: the engine in another order than the saved tree, and a push asked for
    // just before the state comes.
    showNewWidget();
    widget->setState (juce::ValueTree ("rackWindow"));
    juce::ReferenceCountedArray<GraphNode> reversed;

    for (int i = rack().getNumEffects(); --i >= 0;)
        reversed.add (rack().getEffectsNode (i));

    rack().swapEffectsList (reversed);
    tree().getNodeUpdater().trigger();
    widget->setState (saved);
    settle();

    EXPECT_EQ (layout(), "G[A] H[B K[C]]");
    EXPECT_FALSE (itemNamed ("G")->isOpen());
    EXPECT_TRUE (itemNamed ("H")->isOpen());
    EXPECT_FALSE (itemNamed ("K")->isOpen());
    EXPECT_EQ (engineOrder(), "C B A");

    // Openness that is not base-64 or not XML is passed over: every group opens.
    for (const auto& openness : juce::StringArray{ "%%% no base-64 %%%", juce::Base64::toBase64 ("<OPEN id=") })
    {
        auto copy = saved.createCopy();
        copy.getChildWithName ("workspace").setProperty ("openness", openness, nullptr);
        widget->setState (copy);
        settle();

        EXPECT_TRUE (itemNamed ("G")->isOpen()) << openness;
        EXPECT_TRUE (itemNamed ("K")->isOpen()) << openness;
    }
}

TEST_F (EffectsRackTest, StateAndListUpdatesAddTheEffectsTheWorkspaceLacks)
{
    // Without a workspace in the state the rack shows the engine's own order.
    widget->setState (juce::ValueTree ("rackWindow"));
    juce::Array<int> shown;
    cpGetWorkspaceNodeIds (tree().getWorkspace(), shown);
    EXPECT_EQ (shown, juce::Array<int> ({ ids["A"], ids["B"], ids["C"] }));
    EXPECT_EQ (tree().getWorkspace().getChild (0)["name"].toString(), rack().getEffectsNode (0)->getProcessor()->getName());

    juce::ValueTree state ("rackWindow");
    state.appendChild (parse ("G[B]"), nullptr);
    widget->setState (state);
    EXPECT_EQ (layout().replace (rack().getEffectsNode (0)->getProcessor()->getName(), "?"), "G[B] ? ?");
    cpGetWorkspaceNodeIds (tree().getWorkspace(), shown = {});
    EXPECT_EQ (shown, juce::Array<int> ({ ids["B"], ids["A"], ids["C"] }));

    name ("D", insertTestGain());
    widget->updateEffectsList();
    cpGetWorkspaceNodeIds (tree().getWorkspace(), shown = {});
    EXPECT_EQ (shown.getLast(), ids["D"]);
    EXPECT_EQ (engineOrder(), "A B C D") << "showing a workspace reorders nothing";
}

TEST_F (EffectsRackTest, InsertingFromTheMenuAndAddingGroups)
{
    auto& known = world->getPlugins().availablePlugins();
    const auto gain = describe ("VST3", testGainFile());
    auto synth = gain;
    synth.name = "Test Synth";
    synth.manufacturerName = "Other Maker";
    synth.isInstrument = true;
    synth.fileOrIdentifier += "-synth";
    known.addType (gain);
    known.addType (synth);

    const auto menu = component().createPluginsMenu();
    std::map<juce::String, int> itemIds;
    int submenus = 0;

    for (juce::PopupMenu::MenuItemIterator top (menu); top.next();)
        submenus += top.getItem().subMenu != nullptr ? 1 : 0;

    for (juce::PopupMenu::MenuItemIterator all (menu, true); all.next();)
        if (all.getItem().itemID != 0)
            itemIds[all.getItem().text] = all.getItem().itemID;

    EXPECT_EQ (submenus, 2) << "one submenu per manufacturer";
    ASSERT_EQ (itemIds.count (synth.name), 1u);
    ASSERT_EQ (itemIds.count (gain.name), 1u);

    // An instrument is refused.
    show ("A G[B] C");
    component().pluginsMenuFinished (itemIds[synth.name]);
    EXPECT_EQ (warnings, juce::StringArray ("Effects Rack: Instruments are not yet supported"));
    EXPECT_EQ (rack().getNumEffects(), 3);

    // An effect lands in the selected plug-in's group, and the engine plays it there.
    select ({ "B" });
    component().pluginsMenuFinished (itemIds[gain.name]);
    settle();
    ASSERT_EQ (rack().getNumEffects(), 4);
    name ("N", rack().getEffectsNode (2));
    itemNamed (gain.name)->getNode().setProperty ("name", "N", nullptr);
    EXPECT_EQ (layout(), "A G[B N] C");
    EXPECT_EQ (engineOrder(), "A B N C");
    EXPECT_EQ (wiring(), chain ("A B N C"));

    struct Case
    {
        const char* before;
        juce::StringArray selected;
        const char* after;
    };

    const Case groups[] = {
        { "A B C", { "A" }, "A New Group[] B C" },
        { "A B C", {}, "A B C New Group[]" },
        { "G[A B] C", { "G" }, "G[A B New Group[]] C" },
        { "G[A B] C", { "A" }, "G[A New Group[] B] C" },
    };

    for (const auto& c : groups)
    {
        show (c.before);
        select (c.selected);
        click ("insertGroupButton");
        EXPECT_EQ (layout(), c.after) << c.before << " with " << c.selected.joinIntoString (",");
    }
}

TEST_F (EffectsRackTest, ARenamedRowRenamesItsEntry)
{
    show ("G[A]");
    auto* row = rowNamed ("A");
    ASSERT_NE (row, nullptr);
    row->getLabel().setText ("Lead", juce::sendNotificationSync);
    EXPECT_EQ (layout(), "G[Lead]");

    // A rename pushes nothing and reorders nothing.
    EXPECT_FALSE (tree().getNodeUpdater().isUpdatePending());
}
