#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/Multilingual.h"
#include "gui/UIBase.h"

namespace kwgui
{
/** Toggle button that shows one embedded PNG picture when off and another when on; a click flips
    the state. Message thread. */
class ImageToggleButton final : public juce::DrawableButton
{
public:
    /** Picture pair. The band kinds take the band index (0 to 7) added to their first value. */
    enum Type : int
    {
        kBandNumber = 0, // 0 to 7
        kBandPower = 8,  // 8 to 15
        kBandSolo = 16,  // 16 to 23
        kWidePower = 24,
        kPower = 25,
        kSolo = 26,
        kPhase = 27,
        kLearn = 28,
        kCollision = 29,
        kInfo = 30,
        kAuto = 31,
        kBoom = 32
    };

    /** Builds the button with the pictures of `type` (none for an unknown type); `label` 79 means no
        tooltip. `base` is used only here. */
    ImageToggleButton (UIBase& base, Type type, multilingual::Labels label);
    ~ImageToggleButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageToggleButton)
};
} // namespace kwgui
