#pragma once

#include "PluginProcessor.h"
#include "TestSupport.h"
#include "gui/GuiTestSupport.h"
#include "panel/ResponseCurve.h"

#include <array>
#include <map>
#include <thread>
#include <vector>

namespace orvane_test
{
/** A real processor (factory "Default" loaded by its constructor) with the interface state an editor would build
    from its "OrvaneState" tree, at the design font size, in English. Panels under test take both by reference. */
struct ProcessorUIFixture
{
    ProcessorUIFixture() { ui.fontSize = kDesignFontSize; }

    /** Sets a host ("OrvaneParameters") or non-automatable ("OrvaneParametersNA") parameter to a plain value,
        as a host would. */
    void set (const juce::String& id, float plainValue) { setPlain (treeOf (id), id, plainValue); }
    /** The plain value of a parameter of either tree. */
    float get (const juce::String& id) { return treeOf (id).getRawParameterValue (id)->load(); }

    juce::AudioProcessorValueTreeState& treeOf (const juce::String& id)
    {
        return processor.parameters.getParameter (id) != nullptr ? processor.parameters : processor.parametersNA;
    }

    PluginProcessor processor;
    kwgui::UIBase ui{processor.state, [] { return juce::String(); }};
};

/** The display's three sets of eight band filters, prepared as the curve panel prepares its own. */
struct DisplayFilters
{
    DisplayFilters()
    {
        for (auto* set : {&base, &target, &main})
            for (auto& f : *set)
                kwpanel::ResponseCurve::prepare (f);
    }

    std::array<kwpanel::ResponseCurve::Filter, 8> base, target, main;
};

/** Records what the host hears from the processor and its non-automatable tree: every value change and gesture,
    by parameter identifier and in order, and whether each came on the message thread. */
struct HostRecorder final : juce::AudioProcessorListener
{
    explicit HostRecorder (std::initializer_list<juce::AudioProcessor*> toWatch) : watched (toWatch)
    {
        for (auto* p : watched)
            p->addListener (this);
    }
    ~HostRecorder() override
    {
        for (auto* p : watched)
            p->removeListener (this);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float) override
    {
        record ("value", p, index);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* p, int index) override
    {
        record ("begin", p, index);
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* p, int index) override
    {
        record ("end", p, index);
    }

    /** Events of one kind ("value", "begin", "end") for one identifier. */
    int count (const juce::String& kind, const juce::String& id) const
    {
        const juce::ScopedLock hold (lock);
        return (int)std::count (events.begin(), events.end(), kind + " " + id);
    }
    /** Number of gestures begun, all identifiers together. */
    int gestureCount() const
    {
        const juce::ScopedLock hold (lock);
        return (int)std::count_if (events.begin(), events.end(),
                                   [] (const juce::String& e) { return e.startsWith ("begin "); });
    }
    void clear()
    {
        const juce::ScopedLock hold (lock);
        events.clear();
        allOnMessageThread = true;
    }

    std::vector<juce::String> events;
    bool allOnMessageThread = true;

private:
    void record (const char* kind, juce::AudioProcessor* p, int index)
    {
        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p->getParameters()[index]);
        const juce::ScopedLock hold (lock);
        events.push_back (juce::String (kind) + " " + (withId != nullptr ? withId->paramID : juce::String (index)));
        allOnMessageThread = allOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    std::vector<juce::AudioProcessor*> watched;
    juce::CriticalSection lock;
};

/** Names the two renderer branches of a test parameterised on `isHardwareRenderer`. */
inline std::string rendererName (const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Hardware" : "Software";
}

/** Runs fn on a thread of its own and waits for it, as a host's automation thread would call in. */
template <typename Fn>
void onOtherThread (Fn&& fn)
{
    std::thread t (std::forward<Fn> (fn));
    t.join();
}
} // namespace orvane_test
