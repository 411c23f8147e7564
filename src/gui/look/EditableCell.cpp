/*
 * Lays out a label beside owned square side components. On each resize, every side component gets
 * a square as tall as the cell, shrunk to fit the width left, with 2-pixel gaps between them. The
 * label takes whatever width remains.
 */
#include "gui/look/EditableCell.h"

#include "gui/look/Resources.h"

EditableCell::EditableCell()
{
    label.setEditable (false, true, false);
    label.setFont (Resources::getNormalFont());
    addAndMakeVisible (label);
}

EditableCell::~EditableCell() = default;

void EditableCell::addSideComponent (juce::Component* component)
{
    if (component == nullptr)
        return;

    sideComponents.add (component);
    addAndMakeVisible (component);
    resized();
}

void EditableCell::setSideComponentsOnRight (bool onRight)
{
    if (sideComponentsOnRight == onRight)
        return;

    sideComponentsOnRight = onRight;
    resized();
}

void EditableCell::resized()
{
    const int h = getHeight();
    auto area = getLocalBounds();

    if (sideComponentsOnRight)
    {
        // On the right side, a 4-pixel margin is kept at the edge, and components are placed from
        // the last one inward, so index 0 ends up nearest the label.
        area.removeFromRight (juce::jmin (4, area.getWidth()));

        for (int i = sideComponents.size(); --i >= 0;)
        {
            area.removeFromRight (juce::jmin (2, area.getWidth()));
            // jmin keeps each square and gap within the width left, so a narrow cell gets smaller
            // or empty squares rather than negative widths.
            const int side = juce::jmin (h, area.getWidth());
            sideComponents.getUnchecked (i)->setBounds (area.removeFromRight (side).withSizeKeepingCentre (side, side));
        }
    }
    else
    {
        for (auto* component : sideComponents)
        {
            const int side = juce::jmin (h, area.getWidth());
            component->setBounds (area.removeFromLeft (side).withSizeKeepingCentre (side, side));
            area.removeFromLeft (juce::jmin (2, area.getWidth()));
        }
    }

    label.setBounds (area);
}
