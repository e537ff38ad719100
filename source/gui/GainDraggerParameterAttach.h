#pragma once

#include "gui/DraggerParameterAttach.h"

namespace kwgui
{
/** The main band handle's binding: frequency on x and gain on y like DraggerParameterAttach, and, while
    `isTargetFollowing`, a vertical drag also carries a third parameter (the band's target gain) along by the same
    share of its own range, counted from where that parameter stood when the drag began. The followed parameter
    gets its own gesture with every drag. Message thread. */
class GainDraggerParameterAttach final : public DraggerParameterAttach
{
public:
    GainDraggerParameterAttach (juce::RangedAudioParameter& xParameter, juce::NormalisableRange<float> xRange,
                                juce::RangedAudioParameter& yParameter, juce::NormalisableRange<float> yRange,
                                juce::RangedAudioParameter& followedParameter,
                                juce::NormalisableRange<float> followedRange, Dragger& draggerToUse,
                                juce::UndoManager* undoManager = nullptr);
    ~GainDraggerParameterAttach() override;

    void draggerValueChanged (Dragger* d) override;
    void dragStarted (Dragger* d) override;
    void dragEnded (Dragger* d) override;

    // Message thread: set by the owner after construction, before any drag.
    bool isTargetFollowing{true};
    Dragger* followDragger{nullptr};

private:
    // Message thread.
    juce::RangedAudioParameter& targetParam;
    juce::NormalisableRange<float> targetRange;
    float dragStartPortion{0.0f}, followStartPortion{0.0f};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainDraggerParameterAttach)
};
} // namespace kwgui
