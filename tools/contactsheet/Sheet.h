#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A large canvas on the program's background that places samples left to right, wrapping at
    its width, each with a caption below it, grouped in titled sections.
*/
class Sheet
{
public:
    Sheet (int width, float scale);

    /** Starts a new section on a new line. */
    void section (const juce::String& title, const juce::String& note = {});

    /** Places a sample of the given size (in display units) and paints it there. */
    void add (int width, int height, const juce::String& caption, const std::function<void (juce::Graphics&)>& paint);

    /** Places a component at its own size and paints it with its children. */
    void add (juce::Component& component, const juce::String& caption);

    /** Ends the current row of samples. */
    void newLine();

    /** The used part of the canvas. */
    juce::Image finish();

private:
    int width;
    float scale;
    juce::Image canvas;
    std::unique_ptr<juce::Graphics> g;
    int x = 0, y = 0, rowHeight = 0;

    static constexpr int margin = 24, gap = 18, captionHeight = 14;
};
