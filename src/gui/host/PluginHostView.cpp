/*
 * Builds the host's main view: a widget panel above a plug-in manager whose top edge can be
 * dragged, plus the state tree that records both. updateState writes the panel and manager into
 * the tree, createState returns a copy of it, and restoreState adopts a new tree before both read
 * it back. stabilizeComponents lays out the panel, refreshes the rack and reopens editors flagged
 * as visible. showPatches adds the patch bay widget and selects its tab.
 */
#include "gui/host/PluginHostView.h"

#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "engine/documents/GraphController.h"
#include "gui/host/MDIPanel.h"
#include "gui/host/PatchBayWidget.h"
#include "gui/host/PluginManagerPanel.h"
#include "gui/host/PluginWindow.h"
#include "gui/host/PluginWindowPresenter.h"
#include "model/Tags.h"

/** The widget panel over the plug-in manager, with the edge between them to drag. */
class PluginHostView::Content : public juce::Component
{
public:
    static constexpr int edgeHeight = 4;

    explicit Content (ApplicationController& controller)
        : panel (controller)
        , manager (controller)
        , edge (&manager, &constrainer, juce::ResizableEdgeComponent::topEdge)
    {
        // The manager can never be dragged shorter than its header, so the header stays in reach.
        constrainer.setMinimumHeight (PluginManagerPanel::headerHeight);
        // When the manager changes its own size, only the panel and the edge follow; the manager
        // stays where it placed itself.
        manager.onLayoutChanged = [this]
        { adjustBounds (false); };

        addAndMakeVisible (panel);
        addAndMakeVisible (manager);
        addAndMakeVisible (edge);
    }

    /** Gives the panel what the manager leaves, and the manager the bottom when asked to move it. */
    void adjustBounds (bool moveManager)
    {
        // Uses the manager's height, capped by the view's: a 500 pixel manager in a 300 pixel view
        // leaves the panel 0 pixels high.
        const auto h = juce::jmin (manager.getHeight(), getHeight());

        // A hidden manager is not moved, but the panel still leaves room for its height.
        if (moveManager && manager.isVisible())
            manager.setBounds (0, getHeight() - h, getWidth(), h);

        panel.setBounds (0, 0, getWidth(), getHeight() - h);
        // The edge sits 4 pixels deep over the manager's top and is brought to the front without
        // taking focus, so the manager does not cover it.
        edge.setBounds (0, getHeight() - h, getWidth(), edgeHeight);
        edge.toFront (false);
    }

    void resized() override
    {
        // The manager may be dragged up to the top, not beyond.
        constrainer.setMaximumHeight (juce::jmax (PluginManagerPanel::headerHeight, getHeight()));
        adjustBounds (true);
    }

    MDIPanel panel;
    PluginManagerPanel manager;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ResizableEdgeComponent edge;
};

//==============================================================================
PluginHostView::PluginHostView (ApplicationController& controller)
    : BaseViewComponent (&controller)
    , state (Tags::view)
    , content (std::make_unique<Content> (controller))
{
    addAndMakeVisible (*content);
    setSize (defaultWidth, defaultHeight);
}

PluginHostView::~PluginHostView() = default;

MDIPanel& PluginHostView::getPanel() const noexcept { return content->panel; }
PluginManagerPanel& PluginHostView::getPluginManagerPanel() const noexcept { return content->manager; }

void PluginHostView::updateState()
{
    content->panel.saveState (state);
    content->manager.saveState (state);
}

juce::ValueTree PluginHostView::createState()
{
    updateState();
    // A copy is returned, so later changes to the view do not alter what the caller keeps.
    return state.createCopy();
}

void PluginHostView::restoreState (const juce::ValueTree& tree)
{
    // An invalid tree, or the tree already held, keeps the current state; either way the panel and
    // manager reread it.
    if (tree.isValid() && tree != state)
        state = tree.createCopy();

    content->panel.restoreState (state);
    content->manager.restoreState (state);
}

void PluginHostView::stabilizeComponents()
{
    content->panel.loadDefaultState (true);
    content->panel.updateEffectsRack();

    auto* engine = getApplicationController()->getEngineController();
    auto* graph = engine != nullptr ? engine->getGraphController() : nullptr;

    // Without an engine or a graph there are no editors to reopen.
    if (graph == nullptr)
        return;

    // Each node whose windowVisible property is set gets its editor shown again; a node without
    // the property counts as hidden.
    for (int i = 0; i < graph->getNumFilters(); ++i)
        if (auto node = graph->getNode (i); node != nullptr && (bool) node->properties.getWithDefault (PluginWindow::windowVisible, false))
            ViewHelpers::presentPluginWindow (node, true);
}

void PluginHostView::showPatches (int tab)
{
    // Adds the patch bay to the panel, then looks it up by type to set its tab. If the lookup
    // returns another kind of widget, the tab is left unchanged.
    content->panel.addWidget (Tags::patchBay);

    if (auto* patchBay = dynamic_cast<PatchBayWidget*> (content->panel.getWidget (Tags::patchBay)))
        patchBay->getMatrix().setCurrentTab (tab);
}

void PluginHostView::resized()
{
    content->setBounds (getLocalBounds());
}
