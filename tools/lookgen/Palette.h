#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours the pictures are drawn in. The page background is 0xff16191a; everything here is
    chosen against it: dark raised faces for controls, light text, one blue for selection, amber
    for a connected crosspoint and the usual green, yellow and red for signal levels.
*/
namespace Palette
{
inline const juce::Colour edge{ 0xff0a0b0c };          // outline of every control
inline const juce::Colour faceTop{ 0xff3e4347 };       // raised face, top
inline const juce::Colour faceBottom{ 0xff2a2e31 };    // raised face, bottom
inline const juce::Colour pressedTop{ 0xff1b1e20 };    // pressed face, top
inline const juce::Colour pressedBottom{ 0xff25292c }; // pressed face, bottom
inline const juce::Colour wellTop{ 0xff0f1112 };       // sunken field, top
inline const juce::Colour wellBottom{ 0xff16191b };    // sunken field, bottom
inline const juce::Colour panelTop{ 0xff282c30 };      // framed panel, title band
inline const juce::Colour panel{ 0xff1b1e20 };         // framed panel, body
inline const juce::Colour rim{ 0xff2e3337 };           // panel outline, separators
inline const juce::Colour groove{ 0xff050607 };        // fader slots

inline const juce::Colour text{ 0xffb9bec3 };    // text on a control
inline const juce::Colour textLit{ 0xffeef0f2 }; // text on a pressed or chosen control
inline const juce::Colour textDim{ 0xff8a9096 }; // text of an unchosen tab
inline const juce::Colour accent{ 0xff5b7fc2 };  // selection and focus

inline const juce::Colour amberTop{ 0xfff4c76e }; // connected crosspoint
inline const juce::Colour amberBottom{ 0xffdb9c37 };
inline const juce::Colour amberEdge{ 0xff4d3509 };

inline const juce::Colour meterGreen{ 0xff45d06e };
inline const juce::Colour meterYellow{ 0xffe9cf4b };
inline const juce::Colour meterRed{ 0xffef4b3b };
inline const juce::Colour meterBack{ 0xff08090a };
} // namespace Palette
