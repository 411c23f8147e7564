/*
 * Declares shared tree-type and property identifiers as inline namespace constants. Every
 * translation unit that includes the header then uses one object per name, and each name's text
 * equals the name itself.
 */
#pragma once

#include <juce_core/juce_core.h>

/** Identifiers shared by the framework-level building blocks. */
namespace Vornel::Slugs
{
inline const juce::Identifier channel{ "channel" };
inline const juce::Identifier graph{ "graph" };
inline const juce::Identifier group{ "group" };
inline const juce::Identifier id{ "id" };
inline const juce::Identifier name{ "name" };
inline const juce::Identifier nodeId{ "nodeId" };
inline const juce::Identifier type{ "type" };
inline const juce::Identifier version{ "version" };
} // namespace Vornel::Slugs
