#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The cue list's toolbar: one item, the "+" button that adds a cue. */
class CueListToolbarItemFactory : public juce::ToolbarItemFactory
{
public:
    enum ItemIds
    {
        AddCueItem = 1
    };

    /** The listener hears the "+" button of every item made. */
    explicit CueListToolbarItemFactory (juce::Button::Listener& listener);
    ~CueListToolbarItemFactory() override;

    void getAllToolbarItemIds (juce::Array<int>& ids) override;
    void getDefaultItemSet (juce::Array<int>& ids) override;
    juce::ToolbarItemComponent* createItem (int itemId) override;

    /** A toolbar item holding one text button. */
    class TextButtonItem : public juce::ToolbarItemComponent
    {
    public:
        TextButtonItem (int itemId, const juce::String& text);
        ~TextButtonItem() override;

        juce::TextButton& getButton() noexcept { return button; }

        bool getToolbarItemSizes (int toolbarThickness, bool isVertical, int& preferredSize, int& minSize, int& maxSize) override;
        void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
        void contentAreaChanged (const juce::Rectangle<int>& newArea) override;

    private:
        juce::TextButton button;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButtonItem)
    };

private:
    juce::Button::Listener& listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CueListToolbarItemFactory)
};
