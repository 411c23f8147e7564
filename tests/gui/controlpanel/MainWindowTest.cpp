/*
 * Tests the control panel's main window as a start with windows opens it: its title, content size,
 * place on screen and first page, and that a hidden window shows again when the control panel is
 * asked for once more. Closing the window goes through the application's quit request into the
 * fixture's stop(), which stores the window's position and tab, and the next start puts both back.
 * Further tests check that a key mapped to the quit command reaches the application, and that the
 * view follows a project whose drivers arrive after it was replaced.
 */
#include "WindowedProgramFixture.h"
#include "app/CommandManager.h"
#include "model/Tags.h"

namespace
{
/** The framework's application object as far as the quit request goes: it records the request
    and runs what the framework runs next, the program's shutdown.
*/
struct QuittingApplication : juce::JUCEApplication
{
    const juce::String getApplicationName() override { return "test"; }
    const juce::String getApplicationVersion() override { return "0"; }
    void initialise (const juce::String&) override {}
    void shutdown() override {}

    // Counts the request first, then runs onQuit if one is set; without onQuit, as in the key
    // test, a quit request is only counted.
    void systemRequestedQuit() override
    {
        ++requests;

        if (onQuit)
            onQuit();
    }

    // Read by the tests to check that exactly one quit request came.
    int requests = 0;
    std::function<void()> onQuit;
};
} // namespace

using MainWindowTest = WindowedProgramFixture;

TEST_F (MainWindowTest, OpensAtStartAndClosingItQuitsWithEveryStateKept)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    startWithWindows();
    auto* window = mainWindow();
    ASSERT_NE (nullptr, window);
    EXPECT_EQ (1, controller->getWindowManager()->getNumWindows());
    EXPECT_EQ (juce::String ("Orvisk Quenwave - Control Panel"), window->getName());
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isOnDesktop());
    // The content component's size is checked exactly, in pixels.
    EXPECT_EQ (juce::Rectangle<int> (484, 514), window->getContentComponent()->getLocalBounds());
    EXPECT_TRUE (juce::isPositiveAndBelow (window->getX(), 1280));

    ASSERT_NE (nullptr, standInPage()) << "no interface";
    EXPECT_EQ (juce::String ("mixer"), standInPage()->getName());

    // A second launch brings it back.
    window->setVisible (false);
    // Asking for the control panel again makes the hidden window visible, as a second launch
    // would.
    controller->showControlPanel();
    EXPECT_TRUE (window->isVisible());

    const juce::Point<int> place (140, 90);
    window->setTopLeftPosition (place);
    // Makes the info tab current, so the stored currentPage below is "infoButton" and not the
    // first tab.
    view()->updateToggleStates (view()->getTabButton ("infoButton"));

    QuittingApplication application;
    application.onQuit = [this]
    { stop(); };
    // The close button raises one quit request; onQuit stops the program, and stopping leaves
    // controller null.
    window->closeButtonPressed();
    EXPECT_EQ (1, application.requests);
    EXPECT_EQ (nullptr, controller);

    const auto gui = storedXml ("gui");
    ASSERT_NE (nullptr, gui);
    const auto state = juce::ValueTree::fromXml (*gui).getChildWithName ("mainWindow");
    ASSERT_TRUE (state.isValid()) << gui->toString();
    EXPECT_TRUE (state["position"].toString().startsWith ("140 90 ")) << state["position"].toString();
    EXPECT_EQ (juce::String ("infoButton"), state.getChildWithName ("controlPanelView")["currentPage"].toString());

    juce::PropertiesFile file (propertiesFile(), settingsOptions());
    // Each default is the opposite of the value expected, so a key that was never written fails
    // the check.
    EXPECT_TRUE (file.getBoolValue ("mainWindowVisible", false));
    EXPECT_FALSE (file.getBoolValue ("rackWindowVisible", true));
    EXPECT_NE (nullptr, file.getXmlValue ("lastProject"));

    // The next start puts it back, on the same tab.
    startWithWindows();
    ASSERT_NE (nullptr, mainWindow());
    EXPECT_EQ (place, mainWindow()->getPosition());
    EXPECT_TRUE (view()->getTabButton ("infoButton")->getToggleState());
    EXPECT_EQ (juce::String ("infoButton"), standInPage()->getName());
}

TEST_F (MainWindowTest, KeysReachTheCommands)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    startWithWindows();
    auto* window = mainWindow();
    ASSERT_NE (nullptr, window);

    QuittingApplication application;
    auto* mappings = controller->getCommandManager()->getKeyMappings();
    mappings->addKeyPress (Commands::quit, juce::KeyPress ('q', juce::ModifierKeys::commandModifier, 0));
    ASSERT_NE (nullptr, window->getPeer());
    // The key is handed to the window's peer, so it takes the path a key from the display would
    // take through the command manager.
    window->getPeer()->handleKeyPress (juce::KeyPress ('q', juce::ModifierKeys::commandModifier, 0));
    // The test runs the message loop for up to 2000 ms until the request is counted.
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return application.requests == 1; },
                                              2000));
}

TEST_F (MainWindowTest, AProjectReplacedWithoutAnInterfaceIsFollowed)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    startWithWindows();
    controller->updateProject (Project());
    ASSERT_NE (nullptr, standInPage());

    // An interface arriving in the new project, as the devices controller puts it there.
    Driver driver;
    driver.node().setProperty ("name", "Tarvex Studio 10", nullptr);
    juce::ValueTree drivers (Tags::drivers);
    drivers.appendChild (driver.node(), nullptr);
    controller->getCurrentProject().replaceChildWith (drivers);

    EXPECT_EQ (nullptr, standInPage());
    EXPECT_EQ (juce::String ("Tarvex Studio 10"), view()->getDriversCombobox().getText());
}
