#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

#include "gui/ButtonCusAttachment.h"
#include "gui/ComboBoxAttachment.h"
#include "gui/SliderAttachment.h"

namespace kwpanel
{
/** Binds controls[i] to the parameter ids[i] (UTF-8) of `tree`, appending one attachment per pair to
    `attachments` in order; what the array held before stays (clear it first to re-bind). Pairs whose control is
    null or whose identifier names no parameter of the tree are skipped (asserted in debug builds), as are
    controls without an identifier. Message thread. */
void attach (const std::vector<juce::Button*>& controls, const std::vector<std::string>& ids,
             juce::AudioProcessorValueTreeState& tree,
             juce::OwnedArray<kwgui::ButtonCusAttachment<false>>& attachments);
void attach (const std::vector<juce::ComboBox*>& controls, const std::vector<std::string>& ids,
             juce::AudioProcessorValueTreeState& tree, juce::OwnedArray<kwgui::ComboBoxAttachment>& attachments);
void attach (const std::vector<juce::Slider*>& controls, const std::vector<std::string>& ids,
             juce::AudioProcessorValueTreeState& tree, juce::OwnedArray<kwgui::SliderAttachment>& attachments);
void attach (const std::vector<juce::Button*>& controls, const std::vector<std::string>& ids,
             juce::AudioProcessorValueTreeState& tree, juce::OwnedArray<kwgui::ButtonAttachment>& attachments);
} // namespace kwpanel
