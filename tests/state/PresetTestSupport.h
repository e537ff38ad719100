#pragma once

#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "TestSupport.h"
#include "state/DummyProcessor.h"
#include "state/PresetManager.h"
#include "state/PresetSavePrompts.h"

namespace orvane_test
{
/** Two small trees in the shape of the real ones (host and non-automatable), plus a third tree on the same
    processor that presets must never touch. */
struct SmallTrees
{
    static juce::AudioProcessorValueTreeState::ParameterLayout hostLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID ("gain00", 1), "Gain", juce::NormalisableRange<float> (-30.0f, 30.0f, 0.01f), 0.0f));
        // The skew of 0.25 gives the low end most of the travel: normalised 0.5 maps to 10 + 19990
        // * 0.5^4, about 1259, not to the midpoint near 10005. The interval of 0 leaves values
        // unsnapped.
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID ("freq00", 1), "Freq", juce::NormalisableRange<float> (10.0f, 20000.0f, 0.0f, 0.25f),
            1000.0f));
        layout.add (std::make_unique<juce::AudioParameterChoice> (
            juce::ParameterID ("f_type00", 1), "Type",
            juce::StringArray{"Peak", "Low Shelf", "High Shelf", "Low Pass", "High Pass"}, 0));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID ("bypass00", 1), "Bypass", false));
        return layout;
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout naLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        // A choice's plain value is its index, so the default 0 selects the entry labelled "1" and
        // index 7 the one labelled "8".
        layout.add (std::make_unique<juce::AudioParameterChoice> (
            juce::ParameterID ("selected_band_idx", 1), "Band",
            juce::StringArray{"1", "2", "3", "4", "5", "6", "7", "8"}, 0));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID ("fft_pre_on", 1), "Pre", true));
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID ("scale", 1), "Scale", juce::NormalisableRange<float> (1.0f, 50.0f, 0.5f), 24.0f));
        return layout;
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout uiLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("font_size", 1), "Font",
                                                                 juce::NormalisableRange<float> (8.0f, 32.0f), 18.0f));
        return layout;
    }

    // The processors must stay declared before the trees: each tree registers its parameters with
    // its processor while being constructed and refers to it until destroyed, and members are
    // destroyed in reverse order.
    kwstate::DummyProcessor hostProcessor;
    kwstate::DummyProcessor hiddenProcessor;
    juce::AudioProcessorValueTreeState parameters{hostProcessor, nullptr, "OrvaneParameters", hostLayout()};
    juce::AudioProcessorValueTreeState parametersNA{hiddenProcessor, nullptr, "OrvaneParametersNA", naLayout()};
    // Shares `hiddenProcessor` with `parametersNA`, so that processor's parameter list holds the
    // parameters of both trees.
    juce::AudioProcessorValueTreeState state{hiddenProcessor, nullptr, "OrvaneState", uiLayout()};
};

/** Sets a parameter to a plain (not normalised) value, notifying its listeners. */
inline float getPlain (const juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    auto* p = apvts.getParameter (id);
    // An unknown id yields NaN, which equals nothing, itself included, so a mistyped id fails an
    // equality check instead of passing as 0.
    return p == nullptr ? std::numeric_limits<float>::quiet_NaN() : p->convertFrom0to1 (p->getValue());
}

/** Every parameter of a tree by id, with its plain value. */
inline std::map<juce::String, float> snapshot (const juce::AudioProcessorValueTreeState& apvts)
{
    std::map<juce::String, float> values;
    // The processor's list can include parameters of another tree on it. Asking this tree for the
    // same id and comparing pointers keeps just its own: a snapshot of `parametersNA` leaves out
    // "font_size", which belongs to `state`.
    for (auto* p : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (apvts.getParameter (ranged->paramID) == ranged)
                values[ranged->paramID] = ranged->convertFrom0to1 (ranged->getValue());
    return values;
}

/** Scripted answers to a save's questions; records what was asked. */
class ScriptedPrompts final : public kwstate::PresetSavePrompts
{
public:
    // Answers every name question alike; set it before the save runs.
    juce::String nameToType;
    // Overwriting is declined unless a test opts in.
    bool allowOverwrite = false;

    // Holds the name offered by the latest question only, while the counters add up over the
    // object's life.
    juce::String shownName;
    int nameAsked = 0;
    int factoryRefusals = 0;
    int overwriteQuestions = 0;
    int finished = 0;
    // Reasons are kept in the order they arrive, so a test can check both their number and their
    // text.
    juce::StringArray refusals;
    juce::StringArray failures;

    juce::String askForName (const juce::String& currentName) override
    {
        ++nameAsked;
        shownName = currentName;
        return nameToType;
    }
    void refuseFactoryName() override { ++factoryRefusals; }
    void refuseName (const juce::String& reason) override { refusals.add (reason); }
    bool confirmOverwrite() override
    {
        ++overwriteQuestions;
        return allowOverwrite;
    }
    void finishAsking() override { ++finished; }
    void reportFailure (const juce::String& reason) override { failures.add (reason); }
};

/** Every regular file below folder (recursively) with its bytes. Byte vectors rather than MemoryBlocks: copying
    or comparing an empty MemoryBlock hands a null pointer to memcpy/memcmp. */
inline std::map<juce::String, std::vector<char>> filesBelow (const juce::File& folder)
{
    // Keyed by full path, so two results compare equal only when the same paths hold the same
    // bytes. Folders get no entry, so adding an empty one goes unnoticed.
    std::map<juce::String, std::vector<char>> files;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true))
    {
        juce::MemoryBlock bytes;
        f.loadFileAsData (bytes);
        files[f.getFullPathName()] = std::vector<char> (bytes.begin(), bytes.end());
    }
    return files;
}
} // namespace orvane_test
