#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/buffer/BusRouting.h"
#include "engine/BandRules.h"
#include "engine/ChoreAttach.h"
#include "engine/Controller.h"
#include "engine/FiltersAttach.h"
#include "engine/SoloAttach.h"
#include "state/ApplicationSettings.h"
#include "state/DummyProcessor.h"
#include "state/MessageThreadParking.h"
#include "state/PresetManager.h"
#include "state/Property.h"

/** The audio processor the plugin client talks to. Owns, by value, the parameter trees, the preset manager, the
    settings objects, the engine and the listeners that feed it; members are declared in dependency order, so
    construction follows it and destruction runs backwards. */
class PluginProcessor final : public juce::AudioProcessor
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    const juce::String getName() const override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    // The one program is the factory "Default": hosts that list programs (an LV2 bundle exports them as presets)
    // show its name, and choosing it loads it.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

private:
    // First member, so destroyed last: the message thread waits while the others go (see the destructor).
    kwstate::MessageThreadParking messageThreadParking;

public:
    // Message thread: built in the constructor in this order and alive for the processor's whole life.
    kwstate::DummyProcessor dummyProcessor;
    juce::AudioProcessorValueTreeState parameters;
    juce::AudioProcessorValueTreeState parametersNA;
    juce::AudioProcessorValueTreeState state;
    kwstate::PresetManager presetManager;
    kwstate::Property property;
    kwp::Controller<double> controller;
    kwp::FiltersAttach<double> filtersAttach;
    kwp::SoloAttach<double> soloAttach;
    kwp::ChoreAttach<double> choreAttach;
    kwp::BandRules bandRules;

private:
    template <typename SampleType>
    void processRouted (juce::AudioBuffer<SampleType>& buffer, bool bypassed);
    template <typename SampleType>
    void processPiece (juce::AudioBuffer<SampleType>& piece, kwdsp::buffer::BusRouting::Layout layout, bool bypassed);

    // Audio thread: the engine's four-channel work buffer, sized in prepareToPlay to workCapacity samples.
    juce::AudioBuffer<double> doubleBuffer;
    int workCapacity = 1;
    kwdsp::buffer::BusRouting::Layout busLayout = kwdsp::buffer::BusRouting::unsupported;

    juce::SharedResourcePointer<ApplicationSettings> applicationSettings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
