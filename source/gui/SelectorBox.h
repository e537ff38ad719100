#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include "gui/UIBase.h"

namespace kwgui
{
/** Content of the colour picker's call-out: the framework's colour-space picker on the background colour,
    inset by a quarter font unit. Message thread. */
class SelectorBox final : public juce::Component
{
public:
    explicit SelectorBox (UIBase& base);
    ~SelectorBox() override;

    void resized() override;

    // Message thread: the picker; its owner listens to it.
    juce::ColourSelector selector;

private:
    UIBase& uiBase;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectorBox)
};
} // namespace kwgui
