#include "TestPluginSupport.h"

namespace
{
// volatile keeps the compiler from proving the pointer null and dropping or rewriting the write.
int* volatile nowhere = nullptr;
} // namespace

bool testplugins::isLv2ManifestWriter()
{
    return juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFileName() == "juce_lv2_helper";
}

void testplugins::crash()
{
    *nowhere = 1;
}
