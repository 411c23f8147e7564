#pragma once

#include <juce_core/juce_core.h>

/** What the misbehaving test plug-ins share. */
namespace testplugins
{
/** True inside the build's LV2 manifest writer, which creates an instance of each plug-in to
    describe it: a plug-in that crashes or hangs when created must behave there, or its bundle
    could not be made.
*/
bool isLv2ManifestWriter();

/** Takes the process down with a write through a null pointer. */
void crash();
} // namespace testplugins
