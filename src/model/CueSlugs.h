/*
 * Identifiers for the cue model's tree types and properties. The five action slugs, in ActionType
 * order, are the text Cue::Action stores in its type property, and snapshotId holds a recalled
 * snapshot's UUID.
 */
#pragma once

#include <juce_core/juce_core.h>

/** Identifiers of the cue model. */
namespace CueSlugs
{
inline const juce::Identifier action{ "action" };
inline const juce::Identifier actions{ "actions" };
inline const juce::Identifier cue{ "cue" };
inline const juce::Identifier cues{ "cues" };
inline const juce::Identifier recallGlobalSnapshot{ "recallGlobalSnapshot" };
inline const juce::Identifier recallPluginSnapshot{ "recallPluginSnapshot" };
inline const juce::Identifier changePluginGain{ "changePluginGain" };
inline const juce::Identifier changeAudioGraph{ "changeAudioGraph" };
inline const juce::Identifier sendMidiMessage{ "sendMidiMessage" };
inline const juce::Identifier snapshotId{ "snapshotId" };
} // namespace CueSlugs
