/*
 * Maps a button kind to two embedded PNG names, decodes them and hands them to the JUCE button. A
 * kind without names, or a picture that does not load, travels on as a null drawable rather than
 * as an error.
 */
#include "gui/TriggerButton.h"

#include <BinaryData.h>

#include "gui/EmbeddedImage.h"

namespace kwgui
{
namespace
{
std::unique_ptr<juce::Drawable> imageDrawable (const char* resourceName)
{
    const auto image = loadEmbeddedImage (resourceName);
    if (!image.isValid())
        return nullptr;
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}

struct ImagePair
{
    const char* off;
    const char* on;
};

ImagePair imagesOf (TriggerButton::Type type)
{
    switch (type)
    {
    case TriggerButton::save:
        return {"save_off_png", "save_on_png"};
    case TriggerButton::prev:
        return {"prev_off_png", "prev_on_png"};
    case TriggerButton::next:
        return {"next_off_png", "next_on_png"};
    case TriggerButton::del:
        return {"del_off_png", "del_on_png"};
    // The enum's underlying type is int, so a cast can bring in other numbers. Null names make the
    // constructor skip loading.
    default:
        return {nullptr, nullptr};
    }
}
} // namespace

TriggerButton::TriggerButton (Type type) : juce::DrawableButton ("triggerButton", juce::DrawableButton::ImageFitted)
{
    // The button keeps its own copies of the pictures.
    const auto pair = imagesOf (type);
    const auto offImage = pair.off != nullptr ? imageDrawable (pair.off) : nullptr;
    const auto onImage = pair.on != nullptr ? imageDrawable (pair.on) : nullptr;
    // The second argument is the picture for the pointer-over state; with null there, JUCE falls
    // back to the resting picture.
    setImages (offImage.get(), nullptr, onImage.get());
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTriggeredOnMouseDown (true);
    setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
}

TriggerButton::~TriggerButton() = default;

void TriggerButton::paint (juce::Graphics& g)
{
    // Has to come before the base class paints, because the quality applies to what is drawn
    // afterwards on this context.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    juce::DrawableButton::paint (g);
}
} // namespace kwgui
