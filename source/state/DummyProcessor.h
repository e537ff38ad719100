/*
 * Supplies the smallest concrete audio processor, with empty or constant overrides, so that
 * parameter trees can be attached to an object that makes no sound.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kwstate
{
/** An inert processor that only hosts parameter trees the host must never see.
    It is never prepared nor played; every override is a no-op. */
class DummyProcessor final : public juce::AudioProcessor
{
public:
    DummyProcessor() = default;

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    // The using-declaration after it keeps the base's double-precision overload visible, which
    // this override would otherwise hide.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    const juce::String getName() const override { return "Dummy"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    // One program rather than none, because some hosts cope badly with a count of zero.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    // Leaves the block untouched, so parameter values held here have to be saved by other means.
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DummyProcessor)
};
} // namespace kwstate
