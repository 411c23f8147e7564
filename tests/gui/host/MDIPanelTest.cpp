/*
 * Tests how the MDIPanel lays out its widgets: which widgets open, where their windows sit, and
 * how positions and snapshot filter settings pass through the panel's ValueTree state across save,
 * restore, close, toggle and reset. The fixture puts a 1065x560 BaseViewComponent on the desktop
 * and fills it with a panel. openPanel replaces the panel, as when the host window opens again. A
 * widget's window is found as the widget's parent component, and the open widgets are listed by
 * type in document order.
 */
#include "RackTestSupport.h"

#include "app/BaseViewComponent.h"
#include "gui/host/EffectsRackWidget.h"
#include "gui/host/GlobalSnapshotsComponent.h"
#include "gui/host/MDIPanel.h"
#include "gui/host/PluginMatrixComponent.h"
#include "model/Snapshot.h"
#include "model/Tags.h"

// The panel inside a plain view, as the host view will hold it: the widgets that look for the
// controller above them find it there.

class MDIPanelTest : public RackFixture
{
protected:
    void SetUp() override
    {
        RackFixture::SetUp();

        // Windows keep the place they are shown at: the panel has to be on screen.
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        // The view holds the controller that the widgets look up from above them.
        view = std::make_unique<BaseViewComponent> (controller.get());
        view->setSize (1065, 560);
        // No style flags are given, so the view appears as a plain window.
        view->addToDesktop (0);
        view->setVisible (true);
        openPanel();
    }

    void TearDown() override
    {
        // The widgets listen to the rack, which goes with the controller.
        panel.reset();
        view.reset();
        RackFixture::TearDown();
    }

    /** A new panel, as when the host window opens again. */
    void openPanel()
    {
        // The old panel and its widgets are destroyed before the new panel is made and added.
        panel.reset();
        panel = std::make_unique<MDIPanel> (*controller);
        view->addAndMakeVisible (*panel);
        panel->setBounds (view->getLocalBounds());
    }

    juce::Component* windowOf (const juce::Identifier& type) const
    {
        // Gives null when the widget is not open.
        auto* widget = panel->getWidget (type);
        return widget != nullptr ? widget->getParentComponent() : nullptr;
    }

    juce::Point<int> topLeftOf (const juce::Identifier& type) const
    {
        auto* window = windowOf (type);
        // A closed widget gives (-1, -1), so a position check on it fails with a visible value.
        return window != nullptr ? window->getPosition() : juce::Point<int> (-1, -1);
    }

    GlobalSnapshotsComponent* snapshots() const
    {
        auto* widget = panel->getWidget (Tags::globalSnapshots);
        // The snapshots component is the widget's first child.
        return widget != nullptr ? dynamic_cast<GlobalSnapshotsComponent*> (widget->getChildComponent (0)) : nullptr;
    }

    juce::Array<juce::Identifier> openTypes() const
    {
        juce::Array<juce::Identifier> types;
        // Documents that are not widgets are skipped.
        for (int i = 0; i < panel->getNumDocuments(); ++i)
            if (auto* widget = dynamic_cast<MDIPanel::Widget*> (panel->getDocument (i)))
                types.add (widget->getType());
        return types;
    }

    std::unique_ptr<BaseViewComponent> view;
    std::unique_ptr<MDIPanel> panel;
};

TEST_F (MDIPanelTest, FirstOpeningShowsRackAndSnapshotsAtTheirPlaces)
{
    panel->loadDefaultState (true);

    // A first opening with true shows only the rack and the snapshots, in that order.
    EXPECT_EQ (juce::Array<juce::Identifier> ({ Tags::effectsRack, Tags::globalSnapshots }), openTypes());
    EXPECT_NE (nullptr, dynamic_cast<EffectsRackWidget*> (panel->getWidget (Tags::effectsRack)));
    EXPECT_EQ (juce::Point<int> (4, 120), topLeftOf (Tags::effectsRack));
    EXPECT_EQ (juce::Point<int> (4, 263), topLeftOf (Tags::globalSnapshots));

    // The plug-in manager's place is kept, but it is no widget of the panel.
    const auto manager = panel->getState().getChildWithName (Tags::pluginManager);
    ASSERT_TRUE (manager.isValid());
    EXPECT_FALSE ((bool) manager["visible"]);
    // The plug-in manager's stored entry is hidden, keeps its position string, and cannot be added
    // as a widget.
    EXPECT_EQ (juce::String ("813 145 253 234"), manager["position"].toString());
    EXPECT_FALSE (panel->addWidget (Tags::pluginManager));

    ASSERT_NE (nullptr, snapshots());
    EXPECT_FALSE (snapshots()->areOptionsVisible());
    for (int i = 0; i < Snapshot::numFilterTypes; ++i)
        EXPECT_TRUE (snapshots()->isFilterToggled ((Snapshot::FilterType) i)) << i;

    // Stabilizing again leaves a loaded layout alone.
    windowOf (Tags::effectsRack)->setTopLeftPosition (300, 40);
    panel->loadDefaultState (true);
    EXPECT_EQ (juce::Point<int> (300, 40), topLeftOf (Tags::effectsRack));
}

TEST_F (MDIPanelTest, SavedLayoutComesBackInANewPanel)
{
    panel->loadDefaultState (true);
    windowOf (Tags::effectsRack)->setTopLeftPosition (320, 30);
    windowOf (Tags::globalSnapshots)->setTopLeftPosition (10, 200);
    // Changes to filters and options, as well as positions, are what the saved layout has to
    // carry.
    snapshots()->setFilterToggled (Snapshot::filterBypassState, false);
    snapshots()->setOptionsVisible (true);
    ASSERT_TRUE (panel->addWidget (Tags::deviceManager));
    windowOf (Tags::deviceManager)->setTopLeftPosition (600, 20);

    juce::ValueTree viewState ("view");
    // An mdi child already in the tree is replaced by saveState, so the tree still holds a single
    // child afterwards.
    viewState.appendChild (juce::ValueTree (Tags::mdi), nullptr); // replaced, not doubled
    panel->saveState (viewState);
    ASSERT_EQ (1, viewState.getNumChildren());

    openPanel();
    panel->restoreState (viewState);

    const juce::Array<juce::Identifier> expected ({ Tags::effectsRack, Tags::globalSnapshots, Tags::deviceManager });
    // Checked by membership because the restored order is not what this test is about; the count
    // below excludes any extras.
    for (const auto& type : expected)
        EXPECT_TRUE (openTypes().contains (type)) << type.toString();
    EXPECT_EQ (3, panel->getNumDocuments());

    EXPECT_EQ (juce::Point<int> (320, 30), topLeftOf (Tags::effectsRack));
    EXPECT_EQ (juce::Point<int> (10, 200), topLeftOf (Tags::globalSnapshots));
    EXPECT_EQ (juce::Point<int> (600, 20), topLeftOf (Tags::deviceManager));
    ASSERT_NE (nullptr, snapshots());
    EXPECT_FALSE (snapshots()->isFilterToggled (Snapshot::filterBypassState));
    EXPECT_TRUE (snapshots()->isFilterToggled (Snapshot::filterPluginSettings));
    EXPECT_TRUE (snapshots()->areOptionsVisible());

    // The rack keeps its workspace in its entry.
    EXPECT_TRUE (panel->getState().getChildWithName (Tags::effectsRack).getChildWithName ("workspace").isValid());
}

TEST_F (MDIPanelTest, RestoreOpensExactlyTheVisibleWidgets)
{
    struct Case
    {
        const char* xml;
        juce::Array<juce::Identifier> open;
    };

    // In the first case, only the visible patch bay opens. In the second, the plug-in manager is
    // no widget and the rack is not visible, so nothing opens. In the third, the rack has no
    // visible attribute and the unknown type is ignored, so only the snapshots open.
    const Case cases[] = {
        { R"(<view><mdi><patchBay visible="1"/></mdi></view>)", { Tags::patchBay } },
        { R"(<view><mdi><pluginManager visible="1"/><effectsRack visible="0"/></mdi></view>)", {} },
        { R"(<view><mdi><effectsRack/><globalSnapshots visible="1"/><unknownWidget visible="1"/></mdi></view>)", { Tags::globalSnapshots } },
    };

    for (const auto& c : cases)
    {
        // Every case starts from the default state loaded with false, so earlier cases leave
        // nothing open.
        panel->loadDefaultState (false);
        panel->restoreState (juce::ValueTree::fromXml (c.xml));
        EXPECT_EQ (c.open, openTypes()) << c.xml;
    }

    panel->restoreState (juce::ValueTree::fromXml (cases[0].xml));
    auto* patchBay = panel->getWidget (Tags::patchBay);
    ASSERT_NE (nullptr, patchBay);
    EXPECT_NE (nullptr, dynamic_cast<PluginMatrixComponent*> (patchBay->getChildComponent (0)));

    // A view tree without a layout keeps the current one.
    panel->restoreState (juce::ValueTree ("view"));
    EXPECT_EQ (juce::Array<juce::Identifier> ({ Tags::patchBay }), openTypes());
}

TEST_F (MDIPanelTest, ClosingAWidgetRemembersItsPlaceAndSettings)
{
    panel->loadDefaultState (true);
    windowOf (Tags::globalSnapshots)->setTopLeftPosition (200, 100);
    snapshots()->setFilterToggled (Snapshot::filterPluginGain, false);

    auto* window = dynamic_cast<MDIPanel::Window*> (windowOf (Tags::globalSnapshots));
    ASSERT_NE (nullptr, window);
    // Closing stores the window's place and the widget's settings in the panel state, and marks
    // the entry not visible.
    window->closeButtonPressed();

    EXPECT_EQ (nullptr, panel->getWidget (Tags::globalSnapshots));
    EXPECT_FALSE ((bool) panel->getState().getChildWithName (Tags::globalSnapshots)["visible"]);

    juce::Array<juce::PluginDescription> plugins;
    // Reopening through the menu item brings back the stored position and filter toggle.
    panel->handleMenuResult (MDIPanel::globalSnapshotsItem, plugins);
    ASSERT_NE (nullptr, snapshots());
    EXPECT_EQ (juce::Point<int> (200, 100), topLeftOf (Tags::globalSnapshots));
    EXPECT_FALSE (snapshots()->isFilterToggled (Snapshot::filterPluginGain));
    EXPECT_TRUE ((bool) panel->getState().getChildWithName (Tags::globalSnapshots)["visible"]);

    // Toggling closes and reopens the same way.
    panel->toggleWidget (Tags::globalSnapshots);
    EXPECT_EQ (nullptr, panel->getWidget (Tags::globalSnapshots));
    panel->toggleWidget (Tags::globalSnapshots);
    EXPECT_EQ (juce::Point<int> (200, 100), topLeftOf (Tags::globalSnapshots));
}

TEST_F (MDIPanelTest, ResetMovesAndReopensButKeepsTheFilterToggles)
{
    panel->loadDefaultState (true);
    windowOf (Tags::globalSnapshots)->setTopLeftPosition (500, 300);
    panel->toggleWidget (Tags::effectsRack);
    ASSERT_TRUE (panel->addWidget (Tags::patchBay));

    // Changed after the widget was last stored: a reset still keeps it.
    snapshots()->setFilterToggled (Snapshot::filterWindowLayout, false);
    snapshots()->setOptionsVisible (true);

    juce::Array<juce::PluginDescription> plugins;
    panel->handleMenuResult (MDIPanel::resetLayoutItem, plugins);

    // The reset brings back the default open set and positions, hides the options, and drops the
    // patch bay's entry, but the filter toggle just changed stays off.
    EXPECT_EQ (juce::Array<juce::Identifier> ({ Tags::effectsRack, Tags::globalSnapshots }), openTypes());
    EXPECT_EQ (juce::Point<int> (4, 120), topLeftOf (Tags::effectsRack));
    EXPECT_EQ (juce::Point<int> (4, 263), topLeftOf (Tags::globalSnapshots));
    ASSERT_NE (nullptr, snapshots());
    EXPECT_FALSE (snapshots()->isFilterToggled (Snapshot::filterWindowLayout));
    EXPECT_FALSE (snapshots()->areOptionsVisible());
    EXPECT_FALSE (panel->getState().getChildWithName (Tags::patchBay).isValid());
}

TEST_F (MDIPanelTest, ChoosingAPluginFromTheMenuAppendsItToTheRack)
{
    const auto description = describe ("VST3", testGainFile());
    world->getPlugins().availablePlugins().addType (description);
    panel->loadDefaultState (true);
    const auto before = rack().getNumEffects();

    juce::Array<juce::PluginDescription> plugins;
    const auto menu = panel->createMenu (plugins);

    int pluginItem = 0;
    // Walks the menu and its submenus for the item with the plug-in's name. An ID of 0 stays as
    // "not found", since JUCE does not use 0 for a chosen item.
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (items.getItem().text == description.name)
            pluginItem = items.getItem().itemID;
    ASSERT_NE (0, pluginItem);

    // Choosing the plug-in's item adds exactly one effect to the rack.
    panel->handleMenuResult (pluginItem, plugins);
    EXPECT_EQ (before + 1, rack().getNumEffects());
}
