#pragma once

#include "gui/GuiTestSupport.h"

namespace valuecontrol_test
{
/** A default "OrvaneState" tree with its interface state at the design font size, in English. */
struct UIState
{
    UIState() { ui.fontSize = orvane_test::kDesignFontSize; }

    kwstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree{processor, nullptr, "OrvaneState", kwstate::getStateParameterLayout()};
    kwgui::UIBase ui{tree, [] { return juce::String ("en"); }};
};

/** A mouse event at `position` local to `component`, with the given modifiers and click count. */
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1,
                                 juce::Point<float> downPosition = {-1.0f, -1.0f})
{
    // Distinct event times: the framework slider drops a wheel event whose time equals the previous one.
    static juce::int64 tick = 0;
    const juce::Time now (juce::Time::currentTimeMillis() + 1000 * ++tick);
    const auto down = downPosition.x < 0.0f ? position : downPosition;
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, down, now, clicks, position != down);
}

/** Paints a component and its children into an ARGB image of its size. */
inline juce::Image paint (juce::Component& component, juce::Colour background = juce::Colours::transparentBlack)
{
    return orvane_test::paintComponent (component, background);
}

using orvane_test::savePng;

/** Runs the message loop's pending work (async notifications, callAsync). */
inline void drainMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}
} // namespace valuecontrol_test
