#include <gtest/gtest.h>

#include "ThreadedTest.h"
#include "EditorTestSupport.h"
#include "panel/PanelAudioThreadSupport.h"

#include <cmath>
#include <deque>
#include <limits>
#include <string>

using namespace orvane_test;

namespace
{
/** A change of every host and non-automatable parameter of the global controls and of two bands (the selected one
    and another): from its value now to one 40 % of its range away. `ids` holds the names the changes point at. */
std::vector<Change> wholeEditorChanges (PluginProcessor& p, std::deque<std::string>& ids)
{
    const auto isChosenBand = [] (const juce::String& id)
    {
        const auto suffix = id.getLastCharacters (2);
        const bool banded = suffix.containsOnly ("0123456789") && id.length() > 2;
        return !banded || suffix == "02" || suffix == "05";
    };

    std::vector<Change> changes;
    for (auto* tree : {&p.parameters, &p.parametersNA})
        for (auto* raw : tree->processor.getParameters())
        {
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (raw);
            if (parameter == nullptr || tree->getParameter (parameter->getParameterID()) != parameter ||
                !isChosenBand (parameter->getParameterID()))
                continue;
            const auto from = parameter->getValue();
            const auto to = parameter->convertFrom0to1 (from < 0.5f ? from + 0.4f : from - 0.4f);
            ids.push_back (parameter->getParameterID().toStdString());
            changes.push_back ({ids.back().c_str(), parameter->convertFrom0to1 (from), to, tree == &p.parametersNA});
        }
    return changes;
}
} // namespace

// Host automation reaches every listener of the editor inside the audio callback: with the whole editor built (the
// main panel, the display, the control strip, the settings overlay), a change of any parameter must cost that
// thread nothing more than without it.
ORVANE_THREADED_TEST (EditorOnTheAudioThread, HostChangesCostNothingMoreWithTheWholeEditorOpen)
{
    if (!AudioThreadProbe::isAvailable())
        GTEST_SKIP() << "system calls are only counted with the C library's own functions";

    EditorFixture f;
    std::deque<std::string> ids;
    const auto changes = wholeEditorChanges (f.processor, ids);
    ASSERT_GT (changes.size(), 60u);
    const auto without = deliveryCosts (f.processor, changes);

    auto& editor = f.open();
    editor.setBounds (0, 0, 1000, 700);
    runMessages (100);
    const auto with = deliveryCosts (f.processor, changes);

    expectSameCosts (changes, with, without);

    // And the editor heard the selection (left at its new value).
    const auto selected = f.processor.parametersNA.getRawParameterValue ("selected_band_idx")->load();
    EXPECT_NE (selected, 0.0f);
    EXPECT_EQ (editor.getMainPanel().getCurvePanel().getSoloPanel().getSelectedBandIdx(), (size_t)selected);
}
