/*
 * Keeps the centre one input column across and one output row above the bottom.
 */
#include "gui/mixer/MixerQuadrants.h"

MixerQuadrants::MixerQuadrants() = default;
MixerQuadrants::~MixerQuadrants() = default;

void MixerQuadrants::updateCenter()
{
    setCenter (inputColumnWidth, getHeight() - outputRowHeight);
}
