/*
 * Wraps a drawable button and feeds it recoloured copies of its icons. Construction, visibility
 * changes and look-and-feel changes all lead to updateImages, which reads the current text colour
 * afresh.
 */
#include "gui/ClickButton.h"

namespace kwgui
{
namespace
{
constexpr juce::uint8 kRestAlpha = 0x80;

std::unique_ptr<juce::Drawable> recoloured (const juce::Drawable* source, juce::Colour colour)
{
    if (source == nullptr)
        return nullptr;
    auto copy = source->createCopy();
    // Only parts that are exactly black change. Working on a copy keeps the source black, so it
    // can be recoloured again for the next text colour.
    copy->replaceColour (juce::Colours::black, colour);
    return copy;
}
} // namespace

ClickButton::ClickButton (UIBase& base, juce::Drawable* icon, juce::Drawable* iconOn)
    : uiBase (base), button ({}, juce::DrawableButton::ImageFitted), image (icon), imageOn (iconOn)
{
    // Transparent in both states, so the on state shows no background behind the icon.
    button.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentWhite);
    button.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentWhite);
    addAndMakeVisible (button);
    updateImages();
}

ClickButton::~ClickButton() = default;

void ClickButton::visibilityChanged()
{
    updateImages();
}

void ClickButton::lookAndFeelChanged()
{
    updateImages();
}

void ClickButton::resized()
{
    button.setBounds (getLocalBounds());
}

void ClickButton::updateImages()
{
    const auto text = uiBase.colours[0];
    // The button keeps its own copies of what it is given.
    const auto normal = recoloured (image, text.withAlpha (kRestAlpha));
    const auto over = recoloured (image, text);
    const auto normalOn = recoloured (imageOn, text.withAlpha (kRestAlpha));
    const auto overOn = recoloured (imageOn, text);
    // The null entries are the pressed and disabled images; the button falls back to its other
    // images for them.
    button.setImages (normal.get(), over.get(), nullptr, nullptr, normalOn.get(), overOn.get());
}
} // namespace kwgui
