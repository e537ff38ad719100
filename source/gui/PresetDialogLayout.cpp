/*
 * Colours preset dialogs and lays out their buttons, which needs the window's final size because
 * positions are worked out from its current width and height.
 */
#include "gui/PresetDialogLayout.h"

namespace kwgui
{
namespace
{
constexpr int kButtonSpacing = 16;
constexpr float kButtonBottom = 0.95f;
} // namespace

void setPresetDialogColours (juce::AlertWindow& window, juce::Colour textColour)
{
    window.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff000000));
    window.setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xffffffff));
    window.setColour (juce::AlertWindow::textColourId, textColour);
}

juce::Array<juce::TextButton*> getDialogButtons (const juce::AlertWindow& window)
{
    juce::Array<juce::TextButton*> buttons;
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.add (button);
    return buttons;
}

void placeButtonsAtBottom (juce::AlertWindow& window)
{
    const auto buttons = getDialogButtons (window);
    // Starts one gap short because the loop adds a gap per button: two buttons 80 wide give -16 +
    // 96 + 96 = 176, both widths and the single gap between them.
    int totalWidth = -kButtonSpacing;
    for (auto* b : buttons)
        totalWidth += b->getWidth() + kButtonSpacing;

    auto x = (window.getWidth() - totalWidth) / 2;
    for (auto* b : buttons)
    {
        b->setTopLeftPosition (x, window.proportionOfHeight (kButtonBottom) - b->getHeight());
        x += b->getWidth() + kButtonSpacing;
    }
}
} // namespace kwgui
