#include "PluginProcessor.h"

// The plugin client's entry point: the only code that lives in the plugin target itself.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
