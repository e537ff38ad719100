#pragma once

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/UIBase.h"
#include "parameters/StateParameters.h"
#include "state/DummyProcessor.h"

namespace valuecontrol_test
{
/** A default "OrvaneState" tree with its interface state at the design font size, in English. */
struct UIState
{
    UIState() { ui.fontSize = 14.287762f; }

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
    juce::Image image (juce::Image::ARGB, std::max (1, component.getWidth()), std::max (1, component.getHeight()),
                       true);
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, false);
    return image;
}

/** Saves an image under the test output folder so a person can look at it. */
inline void savePng (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File (ORVANE_TEST_OUTPUT_DIR).getChildFile ("gui");
    folder.createDirectory();
    auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

/** Runs the message loop's pending work (async notifications, callAsync). */
inline void drainMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}
} // namespace valuecontrol_test
