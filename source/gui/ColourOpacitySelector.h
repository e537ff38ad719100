#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/ColourSelector.h"
#include "gui/CompactLinearSlider.h"
#include "gui/UIBase.h"

namespace kwgui
{
/** One colour row of the settings: a square swatch and, when wanted, an "Opacity" slider that sets the
    swatch's alpha. The slider does not follow colour changes made by other means; the owner sets both.
    Message thread. */
class ColourOpacitySelector final : public juce::Component, public juce::Slider::Listener
{
public:
    /** `parent` is where the swatch's picker opens. */
    ColourOpacitySelector (UIBase& base, juce::Component& parent, bool withOpacity);
    ~ColourOpacitySelector() override;

    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;

    /** The alpha byte for an opacity: 0 at or below 0, 255 at or above 1, else the nearest byte (halves to
        even), so 0.1 gives 26 and 0.5 gives 128. */
    static juce::uint8 alphaOfOpacity (float opacity);

    /** The opacity that reads back as exactly this alpha byte. */
    static double opacityOfAlpha (juce::uint8 alpha);

    /** Shows a colour, its opacity exactly as given: the slider moves to the nearest step it has, and that
        move does not round the colour's alpha. */
    void setColour (juce::Colour colour);
    juce::Colour getColour() const { return colourSelector.colour; }

    ColourSelector& getSelector() { return colourSelector; }
    CompactLinearSlider& getOpacitySlider() { return opacitySlider; }
    bool hasOpacity() const { return withOpacity; }

private:
    UIBase& uiBase;
    ColourSelector colourSelector;
    CompactLinearSlider opacitySlider;
    const bool withOpacity;
    // Message thread: true while setColour moves the slider.
    bool isFollowingColour{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourOpacitySelector)
};
} // namespace kwgui
