#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

class GraphController;
class PluginManager;

/** A ".graph" file: every node of a graph with its plug-in description, plug-in state and editor
    position, then every connection.

    Loading replaces the graph. Plug-ins that cannot be created are left out, and with them their
    connections. Node ids are kept, so connections refer to the same nodes after loading.
*/
class GraphDocument : public juce::FileBasedDocument
{
public:
    GraphDocument (GraphController& controller, PluginManager& plugins);
    ~GraphDocument() override;

    std::unique_ptr<juce::XmlElement> createXml() const;
    void restoreFromXml (const juce::XmlElement& xml);

    /** Adds the node one "node" tag describes; nothing when its plug-in cannot be created. */
    void createNodeFromXml (const juce::XmlElement& xml);

    /** The file's name without extension, or "Untitled Graph" while there is no file. */
    juce::String getDocumentTitle() override;

protected:
    juce::Result loadDocument (const juce::File& file) override;
    juce::Result saveDocument (const juce::File& file) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened (const juce::File& file) override;

private:
    GraphController& controller;
    PluginManager& plugins;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphDocument)
};
