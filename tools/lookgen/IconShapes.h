#pragma once

#include "gui/look/Icons.h"

/** The program's symbols, drawn in a 24 x 24 box. */
juce::Path createIconShape (Icons::Id id);
