#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A list row with an editable name and square side components (buttons) beside it. The name
    is edited by double-click only, and an edit is kept when the editor loses the focus.
*/
class EditableCell : public juce::Component
{
public:
    EditableCell();
    ~EditableCell() override;

    juce::Label& getLabel() noexcept { return label; }

    /** Takes ownership of a side component and shows it. */
    void addSideComponent (juce::Component* component);

    int getNumSideComponents() const noexcept { return sideComponents.size(); }
    juce::Component* getSideComponent (int index) const noexcept { return sideComponents[index]; }

    /** False (the default) puts the side components left of the label, true right of it. */
    void setSideComponentsOnRight (bool onRight);
    bool areSideComponentsOnRight() const noexcept { return sideComponentsOnRight; }

    void resized() override;

protected:
    juce::Label label;

private:
    juce::OwnedArray<juce::Component> sideComponents;
    bool sideComponentsOnRight = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableCell)
};
