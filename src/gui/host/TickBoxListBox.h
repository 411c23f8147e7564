#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A list of names, each with a tick box in front that switches it on or off (a click on the box,
    a double-click or Return on the row); an empty list shows a note instead.
*/
class TickBoxListBox : public juce::ListBox,
                       protected juce::ListBoxModel
{
public:
    explicit TickBoxListBox (const juce::String& noItemsText);
    ~TickBoxListBox() override;

    void paint (juce::Graphics& g) override;

protected:
    virtual juce::String getItemText (int row) const = 0;
    virtual bool isItemEnabled (int row) const = 0;
    virtual void flipEnablement (int row) = 0;

    /** Fills the row before its tick box and text are drawn. */
    virtual void paintRowBackground (juce::Graphics& g, bool rowIsSelected) = 0;

    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

private:
    const juce::String noItemsMessage;

    int getTickX() const { return getRowHeight(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TickBoxListBox)
};
