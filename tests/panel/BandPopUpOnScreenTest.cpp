#include "ThreadedTest.h"
#include "EditorTestSupport.h"

namespace
{
using orvane_test::OnScreenEditor;
using orvane_test::runMessages;
using orvane_test::ScreenPointer;

juce::Point<int> centreOnScreen (juce::Component& c)
{
    return c.localPointToGlobal (c.getLocalBounds().getCentre());
}

/** The bands whose pop-ups are shown, as text ("" for none). */
juce::String shownPopUps (kwpanel::ButtonPanel& layer)
{
    juce::StringArray shown;
    for (size_t b = 0; b < 8; ++b)
        if (layer.filterButtonPanels[b]->buttonPopUp.isVisible())
            shown.add (juce::String (b));
    return shown.joinIntoString (" ");
}

// The pointer leaves a hovered handle straight for the preset bar (as a fast move or a jump does, crossing no other
// part of the display) and loads presets there: the pop-up must not stay, nor follow the handle to where the loads
// put it.
ORVANE_THREADED_TEST (BandPopUpOnScreen, PresetLoadsWithThePointerAwayShowNoPopUp)
{
    if (!orvane_test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    if (!ScreenPointer::isAvailable())
        GTEST_SKIP() << "needs xdotool";

    OnScreenEditor screen;
    auto& panel = screen.editor.getMainPanel();
    auto& layer = panel.getCurvePanel().getButtonPanel();
    auto& presets = screen.fixture.processor.presetManager;
    const auto currentPreset = [&]
    { return juce::File (presets.getCurrentPreset().path).getFileNameWithoutExtension(); };
    ASSERT_TRUE (presets.loadMainPreset ("Punchy Snare").wasOk());
    auto& band = *layer.filterButtonPanels[0];
    ASSERT_TRUE (orvane_test::runMessagesUntil ([&] { return band.mainDragger.getButton().isShowing(); }, 5000));
    runMessages (300);

    // Positive control: coming from the preset bar, the pointer on band 0's handle shows its pop-up.
    const auto next = centreOnScreen (panel.getPresetBox().getNextButton());
    ScreenPointer::moveTo (next);
    runMessages (300);
    ScreenPointer::moveTo (centreOnScreen (band.mainDragger.getButton()));
    ASSERT_TRUE (orvane_test::runMessagesUntil ([&] { return band.buttonPopUp.isVisible(); }, 5000)) << "hovering shows the pop-up";
    // The check that entering scheduled runs while the pointer is still on the handle and keeps the pop-up: from
    // here on only leaving, or a load, can take it away.
    ASSERT_TRUE (orvane_test::runMessagesPastTimersDueWithin (kwpanel::ButtonPanel::kPopUpCheckDelayMs + 50));
    ASSERT_TRUE (band.buttonPopUp.isVisible());

    for (int load = 0; load < 2; ++load)
    {
        const auto before = currentPreset();
        ScreenPointer::click (next);
        ASSERT_TRUE (orvane_test::runMessagesUntil ([&] { return currentPreset() != before; }, 5000)) << load;
        EXPECT_TRUE (orvane_test::runMessagesUntil ([&] { return shownPopUps (layer).isEmpty(); }, 5000))
            << "after loading " << currentPreset() << " with the pointer on the preset bar: "
            << shownPopUps (layer);
    }
    if (const auto shot = screen.grabWindow(); shot.isValid())
        orvane_test::savePng (shot, "band_popup_after_preset_loads");

    // And hovering still shows a pop-up afterwards: over the display first, as a pointer on its way comes.
    ScreenPointer::moveTo (panel.getCurvePanel().localPointToGlobal (juce::Point<int> (20, 420)));
    ScreenPointer::moveTo (centreOnScreen (band.mainDragger.getButton()));
    EXPECT_TRUE (orvane_test::runMessagesUntil ([&] { return band.buttonPopUp.isVisible(); }, 5000))
        << currentPreset() << " " << band.isVisible() << " " << centreOnScreen (band.mainDragger.getButton()).toString();
}
} // namespace
