/*
 * Implements the contact sheet as a cursor over one oversized image: x and y mark where the next
 * sample goes, and rowHeight holds the tallest sample in the current row. section and add move the
 * cursor and draw through a single Graphics scaled by scale, so callers work in display units
 * while the canvas holds scale times as many pixels. finish must come last, because it releases
 * the Graphics and crops the image to the part used.
 */
#include "Sheet.h"

#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"

Sheet::Sheet (int w, float s)
    : width (w)
    , scale (s)
    , canvas (juce::Image::RGB, juce::roundToInt ((float) w * s), juce::roundToInt (6000.0f * s), true)
{
    g = std::make_unique<juce::Graphics> (canvas);
    g->addTransform (juce::AffineTransform::scale (scale));
    g->fillAll (Quenwave::LookAndFeel::backgroundColor);
    x = margin;
    y = margin;
}

void Sheet::newLine()
{
    // Does nothing on an empty row, so repeated calls add no space. A row advances by its tallest
    // sample plus caption and gap, e.g. 20 + 14 + 18 = 52.
    if (x > margin)
    {
        y += rowHeight + captionHeight + gap;
        x = margin;
        rowHeight = 0;
    }
}

void Sheet::section (const juce::String& title, const juce::String& note)
{
    newLine();

    // No divider above a section that starts at the top of the sheet.
    if (y > margin)
    {
        g->setColour (juce::Colour (0xff2e3337));
        g->fillRect (margin, y, width - 2 * margin, 1);
        y += 14;
    }

    g->setColour (Quenwave::LookAndFeel::textBoldColor);
    g->setFont (juce::Font (Resources::getMediumTypeface()).withHeight (15.0f));
    g->drawText (title, margin, y, width - 2 * margin, 20, juce::Justification::centredLeft, false);
    y += 20;

    if (note.isNotEmpty())
    {
        g->setColour (juce::Colour (0xff8a9096));
        g->setFont (Resources::getNormalFont().withHeight (11.0f));
        g->drawText (note, margin, y, width - 2 * margin, 16, juce::Justification::centredLeft, false);
        y += 16;
    }

    y += 10;
}

void Sheet::add (int w, int h, const juce::String& caption, const std::function<void (juce::Graphics&)>& paint)
{
    // The cell is as wide as the sample or as its caption plus 4, whichever is larger.
    const auto captionWidth = juce::roundToInt (Resources::getNormalFont().getStringWidthFloat (caption)) + 4;
    const auto cellWidth = juce::jmax (w, captionWidth);

    // Wraps only when the row already holds a sample, so a cell wider than the sheet still goes at
    // the start of a row.
    if (x > margin && x + cellWidth > width - margin)
        newLine();

    {
        // The saved state confines the painter to its cell and restores clip, origin and anything
        // else the painter changes.
        juce::Graphics::ScopedSaveState state (*g);
        g->reduceClipRegion (x, y, w, h);
        g->setOrigin (x, y);
        paint (*g);
    }

    g->setColour (juce::Colour (0xff8a9096));
    g->setFont (Resources::getNormalFont());
    g->drawText (caption, x, y + h + 2, cellWidth, captionHeight - 2, juce::Justification::centredLeft, false);

    x += cellWidth + gap;
    rowHeight = juce::jmax (rowHeight, h);
}

void Sheet::add (juce::Component& component, const juce::String& caption)
{
    add (component.getWidth(), component.getHeight(), caption,
         [&component] (juce::Graphics& sg)
         { component.paintEntireComponent (sg, true); });
}

juce::Image Sheet::finish()
{
    newLine();
    g.reset();
    // Keeps (y + margin) display units, converted to pixels with the scale.
    return canvas.getClippedImage ({ 0, 0, canvas.getWidth(), juce::roundToInt ((float) (y + margin) * scale) });
}
