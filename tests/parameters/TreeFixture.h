#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "state/DummyProcessor.h"

namespace orvane_test
{
/** A parameter tree built from one layout on its own inert processor, so the tests see the
    parameters in the order the processor registers them. */
struct Tree
{
    explicit Tree (juce::AudioProcessorValueTreeState::ParameterLayout layout, const juce::Identifier& type = "Test")
        : tree (processor, nullptr, type, std::move (layout))
    {
    }

    juce::RangedAudioParameter& at (const juce::String& id)
    {
        auto* p = tree.getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());
        return *p;
    }

    const juce::Array<juce::AudioProcessorParameter*>& list() const { return processor.getParameters(); }

    juce::String idAt (int index) const
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (list()[index]);
        return withId != nullptr ? withId->paramID : juce::String();
    }

    kwstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree;
};
} // namespace orvane_test
