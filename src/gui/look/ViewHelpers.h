#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationController;
class BaseViewComponent;
class CommandManager;

/** Helpers the views share: finding the controller above a component, drawing list rows and
    table cells in the program's look, and giving labels the program's fonts and colours.
*/
namespace ViewHelpers
{
/** The component itself or the first of its parents that is a window's view; null if none. */
BaseViewComponent* findViewFor (juce::Component* component);

/** The application controller of the view above the component; null outside a view. */
ApplicationController* findApplicationController (juce::Component* component);

/** That controller's command manager; null outside a view or before the controller is ready. */
CommandManager* findCommandManagerFor (juce::Component* component);

/** A table cell's text in the text colour at opacity 0.96, in (indent, 0, width - indent,
    height), one line, shortened with an ellipsis when it does not fit.
*/
void drawBasicTableCell (juce::Graphics& g, const juce::String& text, int width, int height, int indent,
                         juce::Justification justification);

/** A list row: the text, 10 high, left-aligned from the indent; a selected row is a dimmed
    band with black text.
*/
void drawBasicTextRow (const juce::String& text, juce::Graphics& g, int width, int height, bool selected, int indent = 10);

/** The same row turned a quarter clockwise, reading downwards in a tall narrow column; the
    text starts 40 pixels down the column.
*/
void drawVerticalTextRow (const juce::String& text, juce::Graphics& g, int width, int height, bool selected);

/** The "fixed_tab" frame around a component (a title) and what lies below it, in the
    component's parent's coordinates: from 4 pixels above the component's top to 4 pixels
    below the given height, starting 2 pixels left of the component, half the picture wide.
    A height below 1 takes the picture's own display height.
*/
void drawFixedTabAround2 (juce::Graphics& g, juce::Component& component, int height);

/** Gives every label below the component the normal font; other children are searched only
    when recursive.
*/
void setLabelFontsFor (juce::Component* component, bool recursive);

/** Gives every label below the component a near-white text colour and every toggle button a
    slightly darker one; other children are searched only when recursive.
*/
void setLabelColorsFor (juce::Component* component, bool recursive);
} // namespace ViewHelpers
