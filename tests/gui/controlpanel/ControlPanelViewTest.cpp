/*
 * Checks the control-panel view without a window: which page it shows as drivers join and leave
 * the project, what its saved state holds and brings back, how the product selector and status bar
 * follow the trees, and where its parts are laid out. With no driver the view shows a
 * not-available page under the name of the page asked for; once a driver arrives, the lit tab's
 * page takes its place. ViewWithPages gives every name a StandInPage, whose one scroll property
 * shows whether a page's state survives a pull-out or a save and restore. plugIn and pullOut
 * change the project the two ways a device arrives and leaves, and makeView replaces the fixture's
 * view, so a test can build a second one.
 */
#include "AppFixture.h"
#include "app/Settings.h"
#include "gui/controlpanel/ControlPanelView.h"
#include "gui/controlpanel/DeviceNotAvailableControlPanelPage.h"
#include "gui/controlpanel/InfoControlPanelPage.h"
#include "gui/look/Resources.h"
#include "model/Slugs.h"
#include "model/Tags.h"

// The control-panel view without a window: which page it shows as drivers come and go, what its
// state keeps, and what the product selector and the status bar say.

namespace
{
/** A page that keeps one property in the view's state, as the real pages keep theirs. */
class StandInPage : public ControlPanelPage
{
public:
    // Writes scroll into the view's state tree, beside the view's own properties.
    void saveState (juce::ValueTree& state) override { state.setProperty ("scroll", scroll, nullptr); }
    // A state without "scroll" resets it to 0.
    void restoreState (const juce::ValueTree& state) override { scroll = state.getProperty ("scroll", 0); }

    int scroll = 0;
};

/** The view with a page for every page name. */
class ViewWithPages : public ControlPanelView
{
public:
    using ControlPanelView::ControlPanelView;

protected:
    // Every name, known or not, gets a fresh StandInPage, so a cast to StandInPage tells a
    // driver's page from the not-available one.
    std::unique_ptr<ControlPanelPage> createPage (const juce::String&) override { return std::make_unique<StandInPage>(); }
};

// A bare driver tree with only a name and the uuid in its undashed string form; it has no parent
// until appended.
juce::ValueTree makeDriver (const juce::String& name, const juce::Uuid& uuid)
{
    Driver driver;
    driver.node().setProperty (Vornel::Slugs::name, name, nullptr);
    driver.node().setProperty (Tags::uuid, uuid.toString(), nullptr);
    return driver.node();
}

// A null page counts as false.
bool showsStandIn (const ControlPanelView& view)
{
    return dynamic_cast<DeviceNotAvailableControlPanelPage*> (view.getCurrentPage()) != nullptr;
}

juce::String pageName (const ControlPanelView& view)
{
    // "(none)" marks a null page, so a comparison fails with a readable value instead of
    // dereferencing null.
    return view.getCurrentPage() != nullptr ? view.getCurrentPage()->getName() : juce::String ("(none)");
}
} // namespace

class ControlPanelViewTest : public AppFixture
{
public:
    void SetUp() override
    {
        AppFixture::SetUp();
        build();
    }

    void TearDown() override
    {
        // The view is destroyed before the base class tears anything down.
        view.reset();
        AppFixture::TearDown();
    }

    // Public: the cases of a table reach them.
    juce::ValueTree drivers() const { return controller->getCurrentProject().getDriversValueTree(); }

    /** What a plug-in does to the project: its "drivers" child is replaced by one with the driver. */
    void plugIn (const juce::ValueTree& driver)
    {
        // The emptied and refilled copy keeps the old node's type and properties, but the project
        // then holds a different drivers node, which the view must follow as well as an appended
        // child.
        auto newDrivers = drivers().createCopy();
        newDrivers.removeAllChildren (nullptr);
        newDrivers.appendChild (driver, nullptr);
        controller->getCurrentProject().replaceChildWith (newDrivers);
    }

    /** What pulling it out does: the driver leaves "drivers". */
    void pullOut() { drivers().removeAllChildren (nullptr); }

    // Builds a view of ViewType on the fixture's controller and gives it to view, destroying any
    // previous one; the returned reference is valid until the next makeView or TearDown.
    template <typename ViewType = ControlPanelView>
    ViewType& makeView()
    {
        auto v = std::make_unique<ViewType> (controller.get());
        auto& ref = *v;
        view = std::move (v);
        return ref;
    }

    std::unique_ptr<ControlPanelView> view;
};

TEST_F (ControlPanelViewTest, WithoutADriverEveryPageIsTheStandInUnderTheAskedName)
{
    // Without any stabilization the view already shows the not-available page, under the name
    // "mixer".
    auto& v = makeView();
    ASSERT_TRUE (showsStandIn (v));
    EXPECT_EQ (juce::String ("mixer"), pageName (v));

    auto* page = dynamic_cast<DeviceNotAvailableControlPanelPage*> (v.getCurrentPage());
    EXPECT_EQ (juce::String ("Device not connected..."), page->getTitleLabel().getText());
    EXPECT_EQ (juce::String ("Please connect an Orvisk USB Audio Interface"), page->getMessageLabel().getText());

    // Lighting the settings tab keeps the not-available page but names it after the tab,
    // "settingsButton".
    v.updateToggleStates (v.getTabButton ("settingsButton"));
    EXPECT_TRUE (showsStandIn (v));
    EXPECT_EQ (juce::String ("settingsButton"), pageName (v));

    // The menu tab changes neither the page nor the lit tab.
    auto* shown = v.getCurrentPage();
    v.updateToggleStates (v.getTabButton ("menuButton"));
    EXPECT_EQ (shown, v.getCurrentPage());
    EXPECT_TRUE (v.getTabButton ("settingsButton")->getToggleState());
    EXPECT_FALSE (v.getTabButton ("menuButton")->getToggleState());

    EXPECT_EQ (juce::String ("(disconnected)"), v.getDriversCombobox().getTextWhenNoChoicesAvailable());
    EXPECT_EQ (1, v.getDriversCombobox().getNumItems()) << "only the placeholder until the first stabilization";
    v.stabilizeComponents();
    // Stabilizing with no driver empties the box, the placeholder item included.
    EXPECT_EQ (0, v.getDriversCombobox().getNumItems());
}

TEST_F (ControlPanelViewTest, ADriverArrivingReplacesTheStandIn)
{
    struct Case
    {
        const char* how;
        std::function<void (ControlPanelViewTest&, const juce::ValueTree&)> add;
    };

    // The two ways a driver can arrive: the whole drivers child replaced, or a driver appended to
    // the one there.
    const Case cases[] = {
        { "drivers child replaced", [] (ControlPanelViewTest& t, const juce::ValueTree& d)
          { t.plugIn (d); } },
        { "driver appended", [] (ControlPanelViewTest& t, const juce::ValueTree& d)
          { t.drivers().appendChild (d, nullptr); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        // Each case starts with no driver, whatever the previous case left.
        pullOut();

        auto& v = makeView<ViewWithPages>();
        v.stabilizeComponents();
        ASSERT_TRUE (showsStandIn (v));

        // Nothing is stabilized after this: the view has to react to the tree change by itself.
        c.add (*this, makeDriver ("Tarvex Studio 10", juce::Uuid()));
        EXPECT_FALSE (showsStandIn (v));
        ASSERT_NE (nullptr, dynamic_cast<StandInPage*> (v.getCurrentPage()));
        EXPECT_EQ (juce::String ("mixer"), pageName (v));
        EXPECT_EQ (juce::String ("Tarvex Studio 10"), v.getDriversCombobox().getText());
    }
}

TEST_F (ControlPanelViewTest, ADriverBringsThePageOfTheLitTab)
{
    // The stand-in goes when a driver comes, and the lit tab's page takes its place; it comes
    // back when the driver goes.
    auto& v = makeView();
    v.stabilizeComponents();
    plugIn (makeDriver ("Tarvex Studio 10", juce::Uuid()));
    ASSERT_NE (nullptr, v.getCurrentPage());
    EXPECT_FALSE (showsStandIn (v));
    EXPECT_EQ (juce::String ("Tarvex Studio 10"), v.getDriversCombobox().getText());

    pullOut();
    ASSERT_TRUE (showsStandIn (v));
    EXPECT_EQ (juce::String ("mixer"), pageName (v)) << "under the name of the page it stands in for";
    // The product box empties along with the drivers.
    EXPECT_EQ (0, v.getDriversCombobox().getNumItems());

    // A state naming a tab shows that tab's page.
    plugIn (makeDriver ("Tarvex Studio 10", juce::Uuid()));
    // restoreState acts only on a tree of type "controlPanelView", and currentPage names the tab
    // to light.
    juce::ValueTree state ("controlPanelView");
    state.setProperty ("currentPage", "infoButton", nullptr);
    v.restoreState (state);
    ASSERT_NE (nullptr, v.getCurrentPage());
    EXPECT_EQ (juce::String ("infoButton"), pageName (v));
    // With the plain view the info tab brings the real InfoControlPanelPage.
    EXPECT_NE (nullptr, dynamic_cast<InfoControlPanelPage*> (v.getCurrentPage()));
    EXPECT_TRUE (v.getTabButton ("infoButton")->getToggleState());
}

TEST_F (ControlPanelViewTest, PullingOutWhileAnotherPageIsShownRemembersItAndItsState)
{
    plugIn (makeDriver ("Tarvex Studio 10", juce::Uuid()));
    auto& v = makeView<ViewWithPages>();
    v.stabilizeComponents();

    // Lights the settings tab and shows its page.
    v.updateToggleStates (v.getTabButton ("settingsButton"));
    auto* settings = dynamic_cast<StandInPage*> (v.getCurrentPage());
    ASSERT_NE (nullptr, settings);
    // A value no fresh page holds, so a restored page can be told from a new one.
    settings->scroll = 7;

    pullOut();
    ASSERT_TRUE (showsStandIn (v));
    EXPECT_EQ (juce::String ("settingsButton"), pageName (v));
    // The page's state was saved into the view's state when the driver left: scroll 7 is there.
    EXPECT_EQ (7, (int) v.getViewState()["scroll"]);

    plugIn (makeDriver ("Tarvex Studio 10", juce::Uuid()));
    auto* back = dynamic_cast<StandInPage*> (v.getCurrentPage());
    ASSERT_NE (nullptr, back);
    EXPECT_EQ (juce::String ("settingsButton"), pageName (v));
    // The page brought back carries the saved scroll.
    EXPECT_EQ (7, back->scroll);
    EXPECT_TRUE (v.getTabButton ("settingsButton")->getToggleState());
}

TEST_F (ControlPanelViewTest, StateNamesTheLitTabAndBringsItBack)
{
    plugIn (makeDriver ("Tarvex Studio 10", juce::Uuid()));
    auto& first = makeView<ViewWithPages>();
    first.updateToggleStates (first.getTabButton ("infoButton"));
    dynamic_cast<StandInPage*> (first.getCurrentPage())->scroll = 3;
    // The state holds the lit tab under "currentPage" and the page's own properties beside it in
    // the same tree.
    const auto state = first.createState();
    EXPECT_EQ (juce::String ("controlPanelView"), state.getType().toString());
    EXPECT_EQ (juce::String ("infoButton"), state["currentPage"].toString());
    EXPECT_EQ (3, (int) state["scroll"]);

    // Making second destroys first; state is a value tree held here, so it outlives that view.
    auto& second = makeView<ViewWithPages>();
    second.restoreState (state);
    EXPECT_TRUE (second.getTabButton ("infoButton")->getToggleState());
    EXPECT_FALSE (second.getTabButton ("mixerButton")->getToggleState());
    EXPECT_EQ (juce::String ("infoButton"), pageName (second));
    EXPECT_EQ (3, dynamic_cast<StandInPage*> (second.getCurrentPage())->scroll);

    // Other trees, and a state without a page, leave the tabs alone.
    for (const auto& other : { juce::ValueTree ("mainWindow").setProperty ("currentPage", "mixer", nullptr),
                               juce::ValueTree ("controlPanelView").setProperty ("currentPage", "", nullptr) })
    {
        // setProperty returns the tree, so each entry is a tree of the wrong type or one with an
        // empty currentPage; neither may move the lit tab off info.
        second.restoreState (other);
        EXPECT_TRUE (second.getTabButton ("infoButton")->getToggleState()) << other.toXmlString();
        EXPECT_FALSE (second.getTabButton ("menuButton")->getToggleState()) << other.toXmlString();
    }
}

TEST_F (ControlPanelViewTest, StatusBarTexts)
{
    struct Case
    {
        juce::var rate;
        juce::var state;
        const char* rateText;
        const char* stateText;
    };

    // Rates show in kHz with three decimals, so 44100 reads "44.100 KHz"; an integer 96000 reads
    // like a double, and an empty or void state name reads "Pending".
    const Case cases[] = {
        { 48000.0, "", "Current sample rate: 48.000 KHz", "Streaming state: Pending" },
        { 44100.0, "Running", "Current sample rate: 44.100 KHz", "Streaming state: Running" },
        { 96000, juce::var(), "Current sample rate: 96.000 KHz", "Streaming state: Pending" },
        { 88200.0, "Stopped", "Current sample rate: 88.200 KHz", "Streaming state: Stopped" },
    };

    const auto driver = makeDriver ("Tarvex Studio 10", juce::Uuid());
    plugIn (driver);
    auto& v = makeView();
    v.stabilizeComponents();
    auto& bar = v.getStatusBar();

    for (const auto& c : cases)
    {
        // Written into the project's own driver: the bar follows it.
        auto tree = drivers().getChild (0);
        tree.setProperty (Tags::sampleRate, c.rate, nullptr);
        tree.setProperty (Tags::streamingStateName, c.state, nullptr);
        EXPECT_EQ (juce::String (c.rateText), bar.getSampleRateLabel().getText());
        EXPECT_EQ (juce::String (c.stateText), bar.getStreamingStateLabel().getText());
        // The state label reads "Ready" whatever the driver's values.
        EXPECT_EQ (juce::String ("Ready"), bar.getStateLabel().getText());
    }

    // At 500 wide the state label is 100 wide, the streaming label 200, and the rate label runs
    // from 300 to the right edge at 500.
    bar.setSize (500, 18);
    EXPECT_EQ (100, bar.getStateLabel().getWidth());
    EXPECT_EQ (200, bar.getStreamingStateLabel().getWidth());
    EXPECT_EQ (300, bar.getSampleRateLabel().getX());
    EXPECT_EQ (500, bar.getSampleRateLabel().getRight());
}

TEST_F (ControlPanelViewTest, ProductSelectorFollowsTheCurrentDevice)
{
    // Four fresh random uuids; unknown matches none of the drivers.
    const juce::Uuid a, b, c, unknown;
    auto newDrivers = drivers().createCopy();
    newDrivers.removeAllChildren (nullptr);

    for (const auto& [name, uuid] : { std::pair<const char*, juce::Uuid>{ "Q2", a }, { "Studio 10", b }, { "Q4", c } })
        newDrivers.appendChild (makeDriver (name, uuid), nullptr);

    // Set before the drivers arrive, so the selector finds no match to start from.
    world->getSettings().setCurrentDevice (unknown);
    controller->getCurrentProject().replaceChildWith (newDrivers);

    auto& v = makeView();
    v.stabilizeComponents();
    auto& box = v.getDriversCombobox();
    ASSERT_EQ (3, box.getNumItems());
    // Item ids run from 1 in list order, while indices run from 0.
    EXPECT_EQ (1, box.getItemId (0));
    EXPECT_EQ (3, box.getItemId (2));
    EXPECT_EQ (0, box.getSelectedItemIndex()) << "no match selects the first";
    EXPECT_EQ (a, box.getSelectedDriver().getUuid());

    // The selector is stabilized again after the setting changes, then shows driver b.
    world->getSettings().setCurrentDevice (b);
    v.stabilizeComponents();
    EXPECT_EQ (juce::String ("Studio 10"), box.getText());

    // The user picks the third: it becomes the current device.
    box.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (c, world->getSettings().getCurrentDevice());
    EXPECT_EQ (juce::String ("Q4"), box.getText());

    // A uuid written in the dashed form is the same driver.
    drivers().getChild (1).setProperty (Tags::uuid, b.toDashedString(), nullptr);
    // The dashed and undashed strings are taken as the same uuid, so b is found at index 1.
    box.selectDriver (b, juce::dontSendNotification);
    EXPECT_EQ (1, box.getSelectedItemIndex());

    // With the box emptied, the returned driver's node belongs to no tree.
    box.clear();
    EXPECT_FALSE (box.getSelectedDriver().node().getParent().isValid()) << "nothing selected: a new driver";
}

TEST_F (ControlPanelViewTest, LayoutAndTabs)
{
    auto& v = makeView();
    // Tab buttons take the size of their "on" image divided by 1.93 and rounded, so an image 193
    // pixels wide gives a button 100 wide.
    const auto mixerImage = Resources::getImage ("topbar_mixer_on");
    auto* mixer = v.getTabButton ("mixerButton");
    ASSERT_TRUE (mixerImage.isValid());
    EXPECT_EQ (juce::roundToInt (mixerImage.getWidth() / 1.93), mixer->getWidth());
    EXPECT_EQ (juce::roundToInt (mixerImage.getHeight() / 1.93), mixer->getHeight());
    // The ASIO tab is hidden.
    EXPECT_FALSE (v.getTabButton ("asioButton")->isVisible());

    // A new view starts at 484 by 514 with no setSize call.
    EXPECT_EQ (484, v.getWidth());
    EXPECT_EQ (514, v.getHeight());
    // Tabs are packed from the right edge: menu ends at 484, and info ends where menu starts.
    EXPECT_EQ (484, v.getTabButton ("menuButton")->getRight());
    EXPECT_EQ (v.getTabButton ("menuButton")->getX(), v.getTabButton ("infoButton")->getRight());
    EXPECT_EQ (v.getTabButton ("devicesButton")->getX(), mixer->getRight());
    // The product box fills the space left of the mixer tab, capped at 180 pixels.
    EXPECT_EQ (juce::jmin (mixer->getX(), 180), v.getDriversCombobox().getWidth());

    auto* page = v.getCurrentPage();
    ASSERT_NE (nullptr, page);
    // The page sits 4 in from each side (476 = 484 - 8), starts 2 below the tabs, and ends 18
    // above the bottom, where the status bar starts.
    EXPECT_EQ (juce::Rectangle<int> (4, mixer->getHeight() + 2, 476, 514 - mixer->getHeight() - 2 - 18), page->getBounds());
    EXPECT_EQ (page->getBottom(), v.getStatusBar().getY());
    EXPECT_EQ (514, v.getStatusBar().getBottom());

    // Too narrow for every tab: those that would start left of the edge stay where they were.
    const auto mixerBounds = mixer->getBounds();
    v.setSize (mixer->getWidth() * 2, 514);
    EXPECT_EQ (mixerBounds, mixer->getBounds());
    EXPECT_GE (v.getTabButton ("infoButton")->getX(), 0);
}

// A page made on its own starts at 600 by 400; at each size the title's top is at 0.2732 of the
// height, 30 high, and the message's at 0.3402, 48 high, both full width; at 400 high that is 109
// and 136.
TEST (DeviceNotAvailablePage, LabelsSpanTheWholeWidthAtAnySize)
{
    DeviceNotAvailableControlPanelPage page;
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 600, 400), page.getBounds());

    for (const auto& size : { juce::Point<int> (600, 400), juce::Point<int> (476, 438), juce::Point<int> (90, 60), juce::Point<int> (1900, 1000) })
    {
        page.setSize (size.x, size.y);
        EXPECT_EQ (juce::Rectangle<int> (0, juce::roundToInt (size.y * 0.2732f), size.x, 30), page.getTitleLabel().getBounds());
        EXPECT_EQ (juce::Rectangle<int> (0, juce::roundToInt (size.y * 0.3402f), size.x, 48), page.getMessageLabel().getBounds());
    }
}
