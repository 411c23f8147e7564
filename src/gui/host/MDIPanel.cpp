/*
 * Runs the host window's widget area: a multi-document panel of floating windows whose documents
 * are widgets made by type, each framed in a darker Window. The panel's state tree, of type mdi,
 * holds one child per widget type with its settings, a visible flag and a window position string.
 * Opening a widget reads its child, and closing, toggling or saving writes it back. restoreState
 * copies the view tree's mdi child in and reopens what is marked visible, and saveState copies it
 * back out. A right-click on the empty panel offers widgets, a layout reset and plug-ins.
 */
#include "gui/host/MDIPanel.h"

#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "app/World.h"
#include "control/DeviceManager.h"
#include "engine/plugins/PluginManager.h"
#include "gui/host/DevicesWidget.h"
#include "gui/host/EffectsRackWidget.h"
#include "gui/host/PatchBayWidget.h"
#include "gui/host/SnapshotsWidget.h"
#include "gui/look/LookAndFeel.h"
#include "model/Project.h"
#include "model/Snapshot.h"
#include "model/Tags.h"

namespace
{
const juce::Identifier visibleProperty ("visible");
const juce::Identifier positionProperty ("position");
const juce::Identifier viewType ("view");

juce::Colour panelBackground() { return Quenwave::LookAndFeel::backgroundColor; }
juce::Colour windowBackground() { return panelBackground().darker (0.66f); }

/** A child of the default layout: the current settings of that widget, then its place. */
juce::ValueTree defaultChild (const juce::ValueTree& current, const juce::Identifier& type, bool visible,
                              const juce::String& position)
{
    // Starts from a deep copy of the current child, so the widget keeps its own settings, then
    // overwrites only visibility and position. For example, the effects rack comes back visible at
    // "4 120 250 143", whatever it held before.
    juce::ValueTree child (type);
    const auto existing = current.getChildWithName (type);

    if (existing.isValid())
        child.copyPropertiesAndChildrenFrom (existing.createCopy(), nullptr);

    child.setProperty (visibleProperty, visible, nullptr);
    child.setProperty (positionProperty, position, nullptr);
    return child;
}
} // namespace

//==============================================================================
MDIPanel::Widget::Widget() = default;
MDIPanel::Widget::~Widget() = default;

// The default hooks do nothing, so a widget overrides only the state and window handling it needs.
void MDIPanel::Widget::getState (juce::ValueTree&) {}
void MDIPanel::Widget::setState (const juce::ValueTree&) {}
void MDIPanel::Widget::stabilizeComponents() {}
void MDIPanel::Widget::configureWindow (Window&) {}

void MDIPanel::Widget::setBackground (std::unique_ptr<juce::Drawable> drawable)
{
    background = std::move (drawable);
    repaint();
}

void MDIPanel::Widget::paint (juce::Graphics& g)
{
    // Draws nothing when no background was set; otherwise the drawing is stretched to fill the
    // whole widget, ignoring its aspect ratio.
    if (background != nullptr)
        background->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

//==============================================================================
MDIPanel::Window::Window()
    : juce::MultiDocumentPanelWindow (windowBackground())
{
    setTitleBarHeight (titleBarHeight);
    setTitleBarButtonsRequired (closeButton, true);
}

MDIPanel::Window::~Window() = default;

void MDIPanel::Window::closeButtonPressed()
{
    auto* content = getContentComponent();
    auto* panel = findParentComponentOfClass<MDIPanel>();

    if (panel == nullptr || content == nullptr)
        return;

    if (auto* widget = dynamic_cast<Widget*> (content))
    {
        // Saving writes visible as true, so hiding the widget must come after it, or restoreState
        // would reopen it.
        panel->saveWidgetState (*widget);
        panel->setWidgetProperty (widget->getType(), visibleProperty, false);
    }

    // With the check on, closing goes through tryToCloseDocumentAsync, which always agrees; the
    // panel then deletes the widget it owns.
    panel->closeDocumentAsync (content, true, nullptr);
}

void MDIPanel::Window::maximiseButtonPressed()
{
    auto* parent = getParentComponent();

    // A second press while maximised does nothing, so the saved bounds are not overwritten with
    // the full-panel ones.
    if (maximised || parent == nullptr)
        return;

    boundsBeforeMaximising = getBounds();
    maximised = true;
    // Fills the parent, shows minimise in place of maximise as a restore button, and locks
    // resizing until the window is restored.
    setBounds (parent->getLocalBounds());
    setTitleBarButtonsRequired (minimiseButton | closeButton, true);
    setResizable (false, false);
}

void MDIPanel::Window::minimiseButtonPressed()
{
    // The minimise button stands for "restore" while the window fills the panel.
    if (! maximised)
        return;

    // Undoes each step of maximiseButtonPressed: bounds, buttons and resizing.
    maximised = false;
    setBounds (boundsBeforeMaximising);
    setTitleBarButtonsRequired (maximiseButton | closeButton, true);
    setResizable (true, false);
}

//==============================================================================
MDIPanel::MDIPanel (ApplicationController& c)
    : controller (c)
{
    setLayoutMode (FloatingWindows);
    // The backdrop is panelBackground darkened by 0.5, which lies between the widgets' own colour
    // and their frames' shade darkened by 0.66.
    setBackgroundColour (panelBackground().darker (0.5f));
}

MDIPanel::~MDIPanel()
{
    // Closes every widget without the close check and without saving its state into the layout.
    closeAllDocumentsAsync (false, nullptr);
}

std::unique_ptr<MDIPanel::Widget> MDIPanel::createWidget (const juce::Identifier& type)
{
    // Maps a type tag to a new widget. Any other type, the plug-in manager's among them, gives
    // null, which addWidget reports as false.
    if (type == Tags::effectsRack)
        return std::make_unique<EffectsRackWidget> (&controller);
    if (type == Tags::globalSnapshots)
        return std::make_unique<SnapshotsWidget> (controller);
    if (type == Tags::patchBay)
        return std::make_unique<PatchBayWidget>();
    if (type == Tags::deviceManager)
        return std::make_unique<DevicesWidget> (controller);

    return {};
}

bool MDIPanel::addWidget (const juce::Identifier& type)
{
    // An open widget of that type is only brought forward; its stored state is not applied again.
    if (auto* open = getWidget (type))
    {
        setActiveDocument (open);
        return true;
    }

    auto created = createWidget (type);

    if (created == nullptr)
        return false;

    auto* widget = created.get();

    if (! addWidget (std::move (created)))
        return false;

    // The pointer is still valid here because on success the panel owns the widget. This call
    // moves its window to the stored position and applies its settings a second time.
    restoreWidgetState (*widget);
    // Marks the type visible, creating its child in the layout when it had none, so the next
    // restoreState reopens it.
    setWidgetProperty (type, visibleProperty, true);
    return true;
}

bool MDIPanel::addWidget (std::unique_ptr<Widget> widget)
{
    if (widget == nullptr)
        return false;

    // On success the panel deletes the widget when its document closes.
    if (! addDocument (widget.get(), panelBackground(), true))
        return false;

    // Ownership passes to the panel only after addDocument succeeds; on failure the unique_ptr
    // still deletes the widget.
    auto* added = widget.release();
    auto child = state.getChildWithName (added->getType());

    // Only a type already in the layout gets settings here; a new type keeps its defaults until
    // saveWidgetState writes its child.
    if (child.isValid())
    {
        child.setProperty (visibleProperty, true, nullptr);
        added->setState (child);
    }

    added->stabilizeComponents();

    // findWindowOf looks at the document's parent, so it finds a Window only after addDocument has
    // framed the widget.
    if (auto* window = findWindowOf (*added))
    {
        // The framework paints a document's window in the document's colour; ours stay darker.
        window->setBackgroundColour (windowBackground());
        added->configureWindow (*window);
    }

    return true;
}

void MDIPanel::restoreWidgetState (Widget& widget)
{
    const auto child = state.getChildWithName (widget.getType());

    // When the layout has no child for the type, the window stays where it is and setState
    // receives an invalid tree.
    if (child.hasProperty (positionProperty))
        if (auto* window = findWindowOf (widget))
            window->restoreWindowStateFromString (child[positionProperty].toString());

    widget.setState (child);
}

void MDIPanel::saveWidgetState (Widget& widget)
{
    // Nothing is saved before a layout has been restored or loaded, since state starts out
    // invalid.
    if (! state.isValid())
        return;

    // Builds a fresh child rather than editing the old one, so properties the widget no longer
    // writes are dropped.
    juce::ValueTree saved (widget.getType());
    widget.getState (saved);

    if (auto* window = findWindowOf (widget))
        saved.setProperty (positionProperty, window->getWindowStateAsString(), nullptr);

    saved.setProperty (visibleProperty, true, nullptr);
    // Replacing the child moves this type to the end of the layout. When there was no old child,
    // removeChild gets an invalid tree and does nothing.
    state.removeChild (state.getChildWithName (widget.getType()), nullptr);
    state.appendChild (saved, nullptr);
}

void MDIPanel::setWidgetProperty (const juce::Identifier& type, const juce::Identifier& property, const juce::var& value)
{
    if (state.isValid())
        state.getOrCreateChildWithName (type, nullptr).setProperty (property, value, nullptr);
}

MDIPanel::Widget* MDIPanel::getWidget (const juce::Identifier& type) const
{
    // Returns the first open widget of that type, found by a linear search of the panel's
    // documents.
    for (auto* widget : getOpenWidgets())
        if (widget->getType() == type)
            return widget;

    return nullptr;
}

juce::Array<MDIPanel::Widget*> MDIPanel::getOpenWidgets() const
{
    juce::Array<Widget*> widgets;

    for (int i = 0; i < getNumDocuments(); ++i)
        if (auto* widget = dynamic_cast<Widget*> (getDocument (i)))
            widgets.add (widget);

    return widgets;
}

void MDIPanel::toggleWidget (const juce::Identifier& type)
{
    if (auto* widget = getWidget (type))
    {
        // Follows the same order as the close button: save, then mark hidden, then close, here
        // without the check.
        saveWidgetState (*widget);
        setWidgetProperty (type, visibleProperty, false);
        closeDocumentAsync (widget, false, nullptr);
        return;
    }

    addWidget (type);
}

void MDIPanel::focusDocument (juce::Component* component)
{
    if (component != nullptr && getActiveDocument() != component)
        setActiveDocument (component);
}

void MDIPanel::saveState (juce::ValueTree& viewTree)
{
    // Writes each open widget's settings and position into state before state is copied out.
    for (auto* widget : getOpenWidgets())
        saveWidgetState (*widget);

    // Plug-in editors shown as documents keep their place on their node; the panel hosts none yet.

    if (! viewTree.isValid() || ! state.isValid())
        return;

    // In place, so that saving twice gives the same tree.
    const auto index = viewTree.indexOf (viewTree.getChildWithName (Tags::mdi));
    // With no mdi child, indexOf gives -1. removeChild then does nothing, and addChild with index
    // -1 appends the copy.
    viewTree.removeChild (index, nullptr);
    viewTree.addChild (state.createCopy(), index, nullptr);
}

void MDIPanel::restoreState (const juce::ValueTree& viewTree)
{
    const auto stored = viewTree.getChildWithName (Tags::mdi);

    // A view tree without an mdi child keeps the current layout, which is then applied again.
    if (stored.isValid())
        state = stored.createCopy();

    if (! state.isValid())
        return;

    // Widgets are closed without saving, so their current settings cannot overwrite the layout
    // just copied in.
    closeAllDocumentsAsync (false, nullptr);

    // Adding a widget may reorder the layout's children: take the types first.
    juce::Array<juce::Identifier> visibleTypes;

    for (const auto& child : state)
        if ((bool) child.getProperty (visibleProperty, false))
            visibleTypes.add (child.getType());

    for (const auto& type : visibleTypes)
        addWidget (type);
}

void MDIPanel::loadDefaultState (bool onlyIfMissing)
{
    // With onlyIfMissing set, any layout already restored counts as present, whatever widgets it
    // lists.
    if (onlyIfMissing && state.hasType (Tags::mdi))
        return;

    // The open widgets' settings may have changed since they were last stored; a reset keeps them.
    for (auto* widget : getOpenWidgets())
        saveWidgetState (*widget);

    closeAllDocumentsAsync (false, nullptr);

    // Wraps the defaults in a throwaway view tree so that restoreState takes them as its mdi
    // child, copies them into state and reopens the visible widgets.
    juce::ValueTree view (viewType);
    view.appendChild (buildDefaultState(), nullptr);
    restoreState (view);
}

juce::ValueTree MDIPanel::buildDefaultState() const
{
    juce::ValueTree defaults (Tags::mdi);
    // The plug-in manager is listed hidden, while the effects rack and global snapshots are
    // visible, so a reset opens those two.
    defaults.appendChild (defaultChild (state, Tags::pluginManager, false, "813 145 253 234"), nullptr);
    defaults.appendChild (defaultChild (state, Tags::effectsRack, true, "4 120 250 143"), nullptr);

    auto snapshots = defaultChild (state, Tags::globalSnapshots, true, "4 263 250 300");
    // The snapshots widget also comes back with its options hidden, overriding what its stored
    // settings said.
    snapshots.setProperty (SnapshotsWidget::optionsVisibleProperty, false, nullptr);
    defaults.appendChild (snapshots, nullptr);
    return defaults;
}

void MDIPanel::updateEffectsRack()
{
    if (auto* rack = dynamic_cast<EffectsRackWidget*> (getWidget (Tags::effectsRack)))
        rack->updateEffectsList();
}

void MDIPanel::loadPlugin (const juce::PluginDescription& description)
{
    if (auto* engine = controller.getEngineController())
    {
        // Passes one past the current effect count as the position; for example, with 3 effects it
        // asks for 4.
        engine->insertEffect (description, engine->getNumEffects() + 1);
        updateEffectsRack();
    }
}

juce::PopupMenu MDIPanel::createMenu (juce::Array<juce::PluginDescription>& plugins) const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Control");
    menu.addItem (deviceManagerItem, "Device Manager");
    menu.addItem (globalSnapshotsItem, "Global Snapshots");
    menu.addItem (pluginManagerItem, "Plugin Manager");
    menu.addItem (effectsRackItem, "Effects Rack");
    menu.addSeparator();
    menu.addItem (resetLayoutItem, "Reset window layout");
    menu.addItem (closePluginWindowsItem, "Close all plugin windows");
    menu.addSectionHeader ("Plugins");

    // Fills the caller's array with the known plug-ins. getIndexChosenByMenu later maps a plug-in
    // item id back into this same array, so the array must still exist when the choice is handled.
    plugins = controller.getWorld().getPlugins().availablePlugins().getTypes();
    juce::KnownPluginList::addToMenu (menu, plugins, juce::KnownPluginList::sortByManufacturer);
    return menu;
}

void MDIPanel::handleMenuResult (int result, const juce::Array<juce::PluginDescription>& plugins)
{
    switch (result)
    {
        // 0 means the menu was dismissed.
        case 0:
            return;
        case globalSnapshotsItem:
            addWidget (Tags::globalSnapshots);
            return;
        case pluginManagerItem:
            // The plug-in manager is not a widget here; it goes through the host window's
            // callback, and nothing happens when none was set.
            if (togglePluginManager != nullptr)
                togglePluginManager();
            return;
        case deviceManagerItem:
            addWidget (Tags::deviceManager);
            return;
        case resetLayoutItem:
            // A reset always rebuilds the defaults, even over a layout that is already loaded.
            loadDefaultState (false);
            return;
        case closePluginWindowsItem:
            if (controller.closeAllPluginWindows != nullptr)
                controller.closeAllPluginWindows();
            return;
        case effectsRackItem:
            addWidget (Tags::effectsRack);
            return;
        default:
            break;
    }

    // Any other id is taken as a plug-in item. An id that names none gives an index outside the
    // array, which the range check turns away.
    const auto index = juce::KnownPluginList::getIndexChosenByMenu (plugins, result);

    if (juce::isPositiveAndBelow (index, plugins.size()))
        loadPlugin (plugins.getReference (index));
}

void MDIPanel::mouseDown (const juce::MouseEvent& event)
{
    // Only the popup gesture on the panel itself, not on a widget inside it, opens the menu.
    if (event.eventComponent != this || ! event.mods.isPopupMenu())
        return;

    // The plug-in list lives in a shared pointer held by the callback, because the choice arrives
    // after mouseDown has returned. The SafePointer drops the result if the panel was deleted in
    // the meantime.
    auto plugins = std::make_shared<juce::Array<juce::PluginDescription>>();
    auto menu = createMenu (*plugins);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                        [safe = juce::Component::SafePointer<MDIPanel> (this), plugins] (int result)
                        {
                            if (safe != nullptr)
                                safe->handleMenuResult (result, *plugins);
                        });
}

#if JUCE_MODAL_LOOPS_PERMITTED
bool MDIPanel::tryToCloseDocument (juce::Component*)
{
    return true;
}
#endif

void MDIPanel::tryToCloseDocumentAsync (juce::Component*, std::function<void (bool)> callback)
{
    // Agrees at once to every close request; a null callback is ignored.
    if (callback != nullptr)
        callback (true);
}

juce::MultiDocumentPanelWindow* MDIPanel::createNewDocumentWindow()
{
    // Each document the panel adds gets this Window frame, which findWindowOf relies on.
    return new Window();
}

MDIPanel::Window* MDIPanel::findWindowOf (juce::Component& document)
{
    // Null when the document's parent is not a panel Window, for example before the document is
    // added.
    return dynamic_cast<Window*> (document.getParentComponent());
}
