/*
 * Holds helpers shared by the views. One walks up the parent chain to the nearest view and from it
 * to the controller and command manager, passing null on at each step. Others draw table cells and
 * list rows in the text colour, the rows also turned a quarter turn for vertical headers, and draw
 * the fixed_tab frame from three stretched slices. The last two set label fonts and colours across
 * a component tree. The row and cell drawing saves and restores the graphics state, so the
 * caller's colour, opacity and transform are unchanged afterwards.
 */
#include "gui/look/ViewHelpers.h"

#include "app/ApplicationController.h"
#include "app/BaseViewComponent.h"
#include "app/CommandManager.h"
#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"

namespace ViewHelpers
{
BaseViewComponent* findViewFor (juce::Component* component)
{
    // The walk starts with the component itself, so a view passed in returns itself.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* view = dynamic_cast<BaseViewComponent*> (c))
            return view;

    return nullptr;
}

ApplicationController* findApplicationController (juce::Component* component)
{
    auto* view = findViewFor (component);
    return view != nullptr ? view->getApplicationController() : nullptr;
}

CommandManager* findCommandManagerFor (juce::Component* component)
{
    auto* controller = findApplicationController (component);
    return controller != nullptr ? controller->getCommandManager() : nullptr;
}

void drawBasicTableCell (juce::Graphics& g, const juce::String& text, int width, int height, int indent,
                         juce::Justification justification)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setColour (Quenwave::LookAndFeel::textColor);
    // Set after the colour, this opacity replaces the colour's alpha.
    g.setOpacity (0.96f);
    // The final true shortens text that does not fit with an ellipsis.
    g.drawText (text, indent, 0, width - indent, height, justification, true);
}

namespace
{
    void drawTextRow (const juce::String& text, juce::Graphics& g, juce::Rectangle<int> row, juce::Rectangle<int> textArea, bool selected)
    {
        const auto textColour = Quenwave::LookAndFeel::textColor;

        if (selected)
        {
            // The band is the text colour darkened and drawn at 0.6 opacity over the whole row.
            g.setColour (textColour.darker (0.600001f));
            g.setOpacity (0.6f);
            g.fillRect (row);
            // Full-amount contrasting gives black or white against the text colour itself, not
            // against the band.
            g.setColour (textColour.contrasting (1.0f));
        }
        else
        {
            g.setColour (textColour);
        }

        g.setFont (Resources::normalFontSize);
        g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);
    }
} // namespace

void drawBasicTextRow (const juce::String& text, juce::Graphics& g, int width, int height, bool selected, int indent)
{
    juce::Graphics::ScopedSaveState state (g);
    // With width 200 and indent 10, the band spans 0..200 and the text sits at x 10, 190 wide.
    drawTextRow (text, g, { width, height }, { indent, 0, width - indent, height }, selected);
}

void drawVerticalTextRow (const juce::String& text, juce::Graphics& g, int width, int height, bool selected)
{
    juce::Graphics::ScopedSaveState state (g);

    // In the turned space the row is `height` long and `width` thick.
    g.addTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi).translated ((float) width, 0.0f));
    drawTextRow (text, g, { height, width }, { 40, 0, height - 40, width }, selected);
}

void drawFixedTabAround2 (juce::Graphics& g, juce::Component& component, int height)
{
    const auto picture = Resources::getImage ("fixed_tab");

    if (! picture.isValid())
        return;

    const int pw = picture.getWidth(), ph = picture.getHeight();

    // Pictures are stored at twice their display size, so half the pixel height is the picture's
    // display height.
    if (height < 1)
        height = ph / 2;

    const int x = component.getX() - 2;
    const int y = component.getY();
    const int w = pw / 2;

    // Top cap (the title tab): 60 picture rows into 30 pixels from 4 above the component.
    g.drawImage (picture, x, y - 4, w, 30, 0, 0, pw, 60);

    // The middle stretches from 26 below the top down to the bottom cap, so the frame stays
    // closed whatever the height.
    if (height > 32)
        g.drawImage (picture, x, y + 26, w, height - 32, 0, 60, pw, ph - 80);

    // Bottom cap: the last 20 rows into 10 pixels ending 4 below the height.
    g.drawImage (picture, x, y + height - 6, w, 10, 0, ph - 20, pw, 20);
}

void setLabelFontsFor (juce::Component* component, bool recursive)
{
    if (component == nullptr)
        return;

    for (int i = component->getNumChildComponents(); --i >= 0;)
    {
        auto* child = component->getChildComponent (i);

        // A label's own children are not searched, even when recursive.
        if (auto* label = dynamic_cast<juce::Label*> (child))
            label->setFont (Resources::getNormalFont());
        else if (recursive)
            setLabelFontsFor (child, true);
    }
}

void setLabelColorsFor (juce::Component* component, bool recursive)
{
    if (component == nullptr)
        return;

    // The colour is computed once and shared by every child in this call.
    const auto labelColour = Quenwave::LookAndFeel::textBoldColor.brighter (0.4f);

    for (auto* child : component->getChildren())
    {
        // Labels are tested before toggle buttons, and neither is descended into. Only other
        // children are searched when recursive.
        if (auto* label = dynamic_cast<juce::Label*> (child))
            label->setColour (juce::Label::textColourId, labelColour);
        else if (auto* toggle = dynamic_cast<juce::ToggleButton*> (child))
            toggle->setColour (juce::ToggleButton::textColourId, labelColour.darker (0.15f));
        else if (recursive)
            setLabelColorsFor (child, true);
    }
}
} // namespace ViewHelpers
