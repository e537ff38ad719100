#include "panel/RendererChoice.h"

namespace kwpanel
{
namespace
{
bool isHardwareEngine (const juce::StringArray& names, int nameIndex)
{
    // An engine we cannot name is drawn by the framework's software path.
    if (!juce::isPositiveAndBelow (nameIndex, names.size()) || nameIndex == 0)
        return false;
    return !names[nameIndex].contains ("Software");
}
} // namespace

juce::StringArray RendererChoice::namesFor (const juce::StringArray& windowEngines)
{
    auto names = windowEngines;
    names.insert (0, "Auto");
    return names;
}

RendererChoice RendererChoice::choose (const juce::StringArray& names, int rendererIdx, int currentEngine)
{
    RendererChoice choice;
    const int last = names.size() - 1;
    if (rendererIdx <= 0 || last < 1)
    {
        // "Auto" leaves the window's own engine, so the display must follow that engine, not a guess.
        choice.rendererIdx = juce::jmax (0, rendererIdx);
        choice.isHardware = isHardwareEngine (names, currentEngine + 1);
        return choice;
    }

    choice.rendererIdx = juce::jmin (rendererIdx, last);
    choice.isSettingChanged = choice.rendererIdx != rendererIdx;
    choice.engineToSet = choice.rendererIdx - 1;
    choice.isHardware = isHardwareEngine (names, choice.rendererIdx);
    return choice;
}
} // namespace kwpanel
