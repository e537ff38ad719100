#pragma once

#include <juce_core/juce_core.h>

namespace kwpanel
{
/** Which rendering engine a window uses for the stored renderer setting, and whether that engine is a
    hardware one (the display then strokes its curves while painting instead of on its worker). */
struct RendererChoice
{
    /** The setting's choices: "Auto" followed by the window's engines. */
    static juce::StringArray namesFor (const juce::StringArray& windowEngines);

    /** Decides for `rendererIdx` (0 "Auto", i the window's engine i - 1) given the choices of `namesFor`
        and the engine the window uses now. "Auto" keeps the window's engine; an index past the last engine
        means the last one and is to be stored back. Pure. */
    static RendererChoice choose (const juce::StringArray& names, int rendererIdx, int currentEngine);

    /** Engine index to select on the window, or -1 to keep its engine. */
    int engineToSet = -1;
    /** The setting after the choice (changed only when it named no engine). */
    int rendererIdx = 0;
    /** The setting changed and must be saved. */
    bool isSettingChanged = false;
    /** The chosen engine is not the software renderer. */
    bool isHardware = false;
};
} // namespace kwpanel
