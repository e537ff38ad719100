#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

#include "gui/UIBase.h"

namespace kwgui
{
/** Label look of the value controls' name and value labels: the text in a colour-map colour (or the
    interface text colour at half opacity) times an alpha factor, at a fixed font height; nothing is
    drawn while the label's editor is open. Message thread; `colourIdx` may be stored from any thread. */
class NameLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    explicit NameLookAndFeel (UIBase& base);

    void setUseColourMap (bool use) { useColourMap = use; }
    /** Multiplies the text's alpha; negative factors count as 0. */
    void setAlphaFactor (float factor) { alphaFactor = std::max (0.0f, factor); }
    /** Font height in pixels. */
    void setFontHeight (float height) { fontHeight = height; }
    /** Entry of colour map 1, taken modulo the map's size when drawn. */
    void setColourIdx (size_t index) { colourIdx.store (index); }

    float getAlphaFactor() const { return alphaFactor; }
    float getFontHeight() const { return fontHeight; }

    /** The colour the label text is drawn in, by the rule of the class comment. Message thread. */
    juce::Colour getTextColour() const;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    // Message thread.
    bool useColourMap{true};
    float alphaFactor{1.0f};
    float fontHeight{16.0f};
    UIBase& uiBase;

    // Any thread: stored by owners, read while painting.
    std::atomic<size_t> colourIdx{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameLookAndFeel)
};
} // namespace kwgui
