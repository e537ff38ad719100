/*
 * Builds two-state picture buttons from embedded images. The button type selects a pair of
 * resources, one for each toggle state, and the constructor decodes them through the image cache
 * and hands them to the drawable button. Types form three per-band ranges, resolved by index,
 * followed by single types resolved in a switch.
 */
#include "gui/ImageToggleButton.h"

#include <BinaryData.h>

namespace kwgui
{
namespace
{
// Points at image bytes compiled into the program, so it owns nothing and copies cheaply. A
// default one has no data and loads as a null image.
struct Png
{
    const char* data = nullptr;
    int size = 0;

    juce::Image load() const { return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image(); }
};

// Relies on BinaryData giving each resource a companion constant with the suffix Size, so a
// misspelt resource name fails to compile.
#define KW_PNG(name)                                                                                                   \
    Png                                                                                                                \
    {                                                                                                                  \
        BinaryData::name, BinaryData::name##Size                                                                       \
    }

// The pictures for the untoggled and toggled states, in that order; the braced returns below
// depend on it.
struct PicturePair
{
    Png off, on;
};

PicturePair picturesFor (int type)
{
    // The band-number and band-power resources are named after what they show, which is the reverse
    // of the button state they stand for.
    static const Png bandNumber[] = {KW_PNG (filter_button_1_png), KW_PNG (filter_button_2_png),
                                     KW_PNG (filter_button_3_png), KW_PNG (filter_button_4_png),
                                     KW_PNG (filter_button_5_png), KW_PNG (filter_button_6_png),
                                     KW_PNG (filter_button_7_png), KW_PNG (filter_button_8_png)};
    static const Png bandNumberOn[] = {KW_PNG (filter_button_1_off_png), KW_PNG (filter_button_2_off_png),
                                       KW_PNG (filter_button_3_off_png), KW_PNG (filter_button_4_off_png),
                                       KW_PNG (filter_button_5_off_png), KW_PNG (filter_button_6_off_png),
                                       KW_PNG (filter_button_7_off_png), KW_PNG (filter_button_8_off_png)};
    static const Png bandPower[] = {KW_PNG (filter_power_on_1_png), KW_PNG (filter_power_on_2_png),
                                    KW_PNG (filter_power_on_3_png), KW_PNG (filter_power_on_4_png),
                                    KW_PNG (filter_power_on_5_png), KW_PNG (filter_power_on_6_png),
                                    KW_PNG (filter_power_on_7_png), KW_PNG (filter_power_on_8_png)};
    static const Png bandSoloOn[] = {KW_PNG (solo_on_1_png), KW_PNG (solo_on_2_png), KW_PNG (solo_on_3_png),
                                     KW_PNG (solo_on_4_png), KW_PNG (solo_on_5_png), KW_PNG (solo_on_6_png),
                                     KW_PNG (solo_on_7_png), KW_PNG (solo_on_8_png)};

    // The range tests need the enumerators in ascending order: band number, band power, band solo,
    // wide power. Here the type itself is the index, which fits only while kBandNumber is 0. Each
    // per-band table has eight entries, so a range must not span more than eight types.
    if (type >= ImageToggleButton::kBandNumber && type < ImageToggleButton::kBandPower)
        return {bandNumber[type], bandNumberOn[type]};
    // Subtracting the start of the range gives the band index: kBandPower + 2 picks
    // filter_power_on_3_png for the untoggled state. The toggled picture is the same for all
    // bands.
    if (type >= ImageToggleButton::kBandPower && type < ImageToggleButton::kBandSolo)
        return {bandPower[type - ImageToggleButton::kBandPower], KW_PNG (filter_power_off_png)};
    // Solo is the other way round: the untoggled picture is shared and the toggled one differs by
    // band.
    if (type >= ImageToggleButton::kBandSolo && type < ImageToggleButton::kWidePower)
        return {KW_PNG (solo_off_png), bandSoloOn[type - ImageToggleButton::kBandSolo]};

    switch (type)
    {
    // The wide power button shows its "off" picture while untoggled, whereas kPower below shows
    // its "on" picture in that state. Swapping either pair would invert what the user sees.
    case ImageToggleButton::kWidePower:
        return {KW_PNG (power_off_wide_png), KW_PNG (power_on_wide_png)};
    case ImageToggleButton::kPower:
        return {KW_PNG (power_on_png), KW_PNG (power_off_png)};
    case ImageToggleButton::kSolo:
        return {KW_PNG (solo_off_png), KW_PNG (solo_on_png)};
    case ImageToggleButton::kPhase:
        return {KW_PNG (phase_off_png), KW_PNG (phase_on_png)};
    case ImageToggleButton::kLearn:
        return {KW_PNG (learn_off_png), KW_PNG (learn_on_png)};
    case ImageToggleButton::kCollision:
        return {KW_PNG (collison_off_png), KW_PNG (collison_on_png)};
    case ImageToggleButton::kInfo:
        return {KW_PNG (info_off_png), KW_PNG (info_on_png)};
    case ImageToggleButton::kAuto:
        return {KW_PNG (auto_off_png), KW_PNG (auto_on_png)};
    case ImageToggleButton::kBoom:
        return {KW_PNG (boom_off_png), KW_PNG (boom_on_png)};
    // An unlisted type yields two empty entries and so a button with null images.
    default:
        return {};
    }
}

#undef KW_PNG
} // namespace

ImageToggleButton::ImageToggleButton (UIBase& base, Type type, multilingual::Labels label)
    : juce::DrawableButton ("imageToggleButton", juce::DrawableButton::ImageStretched)
{
    // The text arrives as UTF-8 bytes, so it is decoded explicitly to keep non-ASCII translations
    // intact.
    if (label != multilingual::kNoTooltip)
        setTooltip (juce::String::fromUTF8 (base.getToolTipText (label).c_str()));

    const auto pictures = picturesFor (type);
    // Local drawables suffice, because setImages makes its own copies.
    juce::DrawableImage offImage, onImage;
    offImage.setImage (pictures.off.load());
    onImage.setImage (pictures.on.load());

    // Both background colours are cleared so that no fill shows behind transparent parts of the
    // pictures in either state.
    setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // The fifth argument is the normal picture for the toggled state. The null hover, pressed and
    // disabled pictures make the button fall back to the normal one.
    setImages (&offImage, nullptr, nullptr, nullptr, &onImage);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // A click flips the toggle state by itself, and that state decides which picture is shown.
    setClickingTogglesState (true);
}

ImageToggleButton::~ImageToggleButton() = default;
} // namespace kwgui
