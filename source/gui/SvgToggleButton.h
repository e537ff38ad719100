#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "gui/Multilingual.h"
#include "gui/UIBase.h"

namespace kwgui
{
/** Toggle button that shows one embedded SVG drawing when off and another when on; a click flips the
    state. Message thread. */
class SvgToggleButton final : public juce::DrawableButton
{
public:
    /** Drawing pair. */
    enum Type : int
    {
        kExternalSideChain = 0,
        kFreeBandMode = 1,
        kClose = 2,
        kSettings = 3
    };

    /** Builds the button with the drawings of `type` (none for an unknown type); `label` 79 means no
        tooltip. `base` is used only here. */
    SvgToggleButton (UIBase& base, Type type, multilingual::Labels label);
    ~SvgToggleButton() override;

private:
    // Message thread: parsed once, copied by the framework button.
    std::unique_ptr<juce::Drawable> offDrawable, onDrawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgToggleButton)
};
} // namespace kwgui
