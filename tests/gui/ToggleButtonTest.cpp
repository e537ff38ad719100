/*
 * Checks the two button classes by comparing what they show with reference pictures taken straight
 * from the embedded binary data. Each case builds a button on a shared UI fixture, reads its
 * normal, hovered or pressed image, flips the toggle state and reads again. Bitmap buttons are
 * compared as decoded PNGs, while vector buttons have no stored pixels and are first rasterised to
 * a fixed size. Types outside the known set and the choice of tooltip language are covered as
 * well.
 */
#include "GuiTestSupport.h"

#include <BinaryData.h>

#include "gui/ImageToggleButton.h"
#include "gui/SvgToggleButton.h"

namespace kwgui
{
namespace
{
using orvane_test::pictureOf;
using orvane_test::samePixels;
using orvane_test::UIFixture;

// The cache hands back an invalid image when the data cannot be decoded, which is why the test
// asserts validity before it compares any pixels.
juce::Image png (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

TEST (ImageToggleButton, PicturesFollowTheToggleStateOnly)
{
    UIFixture f;
    // File names do not tell the toggle state. For band numbers and band power the untoggled
    // button shows the lit picture and the toggled one the "off" picture, while solo, collision
    // and boom work the other way round. The numbered types also pin the mapping from type to
    // picture: Type{7} must pick the eighth band picture and Type{18} the third solo picture.
    const struct
    {
        ImageToggleButton::Type type;
        juce::Image off, on;
    } cases[] = {
        {ImageToggleButton::kBandNumber, png (BinaryData::filter_button_1_png, BinaryData::filter_button_1_pngSize),
         png (BinaryData::filter_button_1_off_png, BinaryData::filter_button_1_off_pngSize)},
        {ImageToggleButton::Type{7}, png (BinaryData::filter_button_8_png, BinaryData::filter_button_8_pngSize),
         png (BinaryData::filter_button_8_off_png, BinaryData::filter_button_8_off_pngSize)},
        {ImageToggleButton::kBandPower, png (BinaryData::filter_power_on_1_png, BinaryData::filter_power_on_1_pngSize),
         png (BinaryData::filter_power_off_png, BinaryData::filter_power_off_pngSize)},
        {ImageToggleButton::Type{15}, png (BinaryData::filter_power_on_8_png, BinaryData::filter_power_on_8_pngSize),
         png (BinaryData::filter_power_off_png, BinaryData::filter_power_off_pngSize)},
        {ImageToggleButton::Type{18}, png (BinaryData::solo_off_png, BinaryData::solo_off_pngSize),
         png (BinaryData::solo_on_3_png, BinaryData::solo_on_3_pngSize)},
        {ImageToggleButton::kWidePower, png (BinaryData::power_off_wide_png, BinaryData::power_off_wide_pngSize),
         png (BinaryData::power_on_wide_png, BinaryData::power_on_wide_pngSize)},
        {ImageToggleButton::kPower, png (BinaryData::power_on_png, BinaryData::power_on_pngSize),
         png (BinaryData::power_off_png, BinaryData::power_off_pngSize)},
        {ImageToggleButton::kCollision, png (BinaryData::collison_off_png, BinaryData::collison_off_pngSize),
         png (BinaryData::collison_on_png, BinaryData::collison_on_pngSize)},
        {ImageToggleButton::kBoom, png (BinaryData::boom_off_png, BinaryData::boom_off_pngSize),
         png (BinaryData::boom_on_png, BinaryData::boom_on_pngSize)},
    };

    for (const auto& c : cases)
    {
        ImageToggleButton button (f.ui, c.type, multilingual::kNoTooltip);
        // Stops the test early, so that two pictures that both failed to load cannot count as a
        // match.
        ASSERT_TRUE (c.off.isValid() && c.on.isValid());
        EXPECT_EQ (button.getName(), "imageToggleButton");
        EXPECT_EQ (button.getStyle(), juce::DrawableButton::ImageStretched);
        EXPECT_TRUE (button.getClickingTogglesState());
        // The three checks that follow rely on a new button starting untoggled.
        EXPECT_FALSE (button.getToggleState());

        // Off: the same picture plain, hovered and pressed.
        EXPECT_TRUE (samePixels (pictureOf (button.getNormalImage()), c.off)) << c.type;
        EXPECT_TRUE (samePixels (pictureOf (button.getOverImage()), c.off)) << c.type;
        EXPECT_TRUE (samePixels (pictureOf (button.getDownImage()), c.off)) << c.type;

        // The image getters choose by the toggle state at the moment of the call, so the same
        // three calls now have to return the other picture. No click listener is involved.
        button.setToggleState (true, juce::dontSendNotification);
        EXPECT_TRUE (samePixels (pictureOf (button.getNormalImage()), c.on)) << c.type;
        EXPECT_TRUE (samePixels (pictureOf (button.getOverImage()), c.on)) << c.type;
        EXPECT_TRUE (samePixels (pictureOf (button.getDownImage()), c.on)) << c.type;
    }
}

TEST (ImageToggleButton, UnknownTypeHasNoPicturesButStillToggles)
{
    UIFixture f;
    // 33 matches no picture set. The constructor has to accept it and leave the button without
    // images instead of failing.
    ImageToggleButton button (f.ui, ImageToggleButton::Type{33}, multilingual::kNoTooltip);
    EXPECT_FALSE (pictureOf (button.getNormalImage()).isValid());
    button.setSize (20, 20);
    button.triggerClick();
    // triggerClick only posts a message, so the toggle state changes once the message loop has run
    // for a moment.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (button.getToggleState());
}

TEST (ImageToggleButton, TooltipOnlyWithALabel)
{
    UIFixture f;
    ImageToggleButton withLabel (f.ui, ImageToggleButton::kPower, multilingual::Labels{26});
    EXPECT_EQ (withLabel.getTooltip(), "Bypass the entire plugin.");
    ImageToggleButton without (f.ui, ImageToggleButton::kPower, multilingual::kNoTooltip);
    EXPECT_TRUE (without.getTooltip().isEmpty());

    // The parameter takes a normalised value. With eight choices, index 7 is 7/7 = 1.0, the last
    // language.
    f.tree.getParameter ("tool_tip_lang")->setValueNotifyingHost (7.0f / 7.0f);
    // The language is settled when a UIBase is constructed, so the fixture's own object would
    // still answer in English. A second object on the same tree picks up the new setting.
    UIBase spanish (f.tree, [] { return juce::String(); });
    ImageToggleButton inSpanish (spanish, ImageToggleButton::kPower, multilingual::Labels{26});
    EXPECT_EQ (inSpanish.getTooltip(), "Presiona: omite el plugin.");
}

// A null drawable leaves the image fully transparent, so a button without a drawing can be
// compared like any other. Both sides of a comparison must use this same 32 x 32 stretched
// rendering, or scaling alone would make them differ.
juce::Image render (const juce::Drawable* drawable)
{
    juce::Image image (juce::Image::ARGB, 32, 32, true);
    if (drawable != nullptr)
    {
        juce::Graphics g (image);
        drawable->drawWithin (g, {32.0f, 32.0f}, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    return image;
}

// Takes the embedded SVG through the same rasteriser as the button's drawable, so equal drawings
// give equal pixels.
juce::Image renderSvg (const char* data, int size)
{
    const auto drawable = juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
    return render (drawable.get());
}

TEST (SvgToggleButton, DrawingsFollowTheToggleState)
{
    UIFixture f;
    // The close button keeps one drawing in both states. The settings button turns into the close
    // drawing when toggled, and the band mode button shows the free mode drawing while untoggled.
    const struct
    {
        SvgToggleButton::Type type;
        juce::Image off, on;
    } cases[] = {
        {SvgToggleButton::kExternalSideChain, renderSvg (BinaryData::ext_off_svg, BinaryData::ext_off_svgSize),
         renderSvg (BinaryData::ext_on_svg, BinaryData::ext_on_svgSize)},
        {SvgToggleButton::kFreeBandMode, renderSvg (BinaryData::free_mode_svg, BinaryData::free_mode_svgSize),
         renderSvg (BinaryData::band_mode_svg, BinaryData::band_mode_svgSize)},
        {SvgToggleButton::kClose, renderSvg (BinaryData::close_on_svg, BinaryData::close_on_svgSize),
         renderSvg (BinaryData::close_on_svg, BinaryData::close_on_svgSize)},
        {SvgToggleButton::kSettings, renderSvg (BinaryData::settings_svg, BinaryData::settings_svgSize),
         renderSvg (BinaryData::close_on_svg, BinaryData::close_on_svgSize)},
    };
    for (const auto& c : cases)
    {
        SvgToggleButton button (f.ui, c.type, multilingual::Labels{24});
        EXPECT_EQ (button.getName(), "imageToggleButton");
        EXPECT_TRUE (button.getClickingTogglesState());
        EXPECT_EQ (button.getTooltip(), "Enable external side-chain input.");
        EXPECT_TRUE (samePixels (render (button.getNormalImage()), c.off)) << c.type;
        EXPECT_TRUE (samePixels (render (button.getOverImage()), c.off)) << c.type;
        button.setToggleState (true, juce::dontSendNotification);
        EXPECT_TRUE (samePixels (render (button.getNormalImage()), c.on)) << c.type;
        EXPECT_TRUE (samePixels (render (button.getDownImage()), c.on)) << c.type;
    }

    // The settings button changes its look.
    EXPECT_FALSE (samePixels (cases[3].off, cases[3].on));

    // For an unknown type the getter returns a null drawable, so callers must be ready for null.
    SvgToggleButton unknown (f.ui, SvgToggleButton::Type{9}, multilingual::kNoTooltip);
    EXPECT_EQ (unknown.getNormalImage(), nullptr);
    EXPECT_TRUE (unknown.getTooltip().isEmpty());
}
} // namespace
} // namespace kwgui
