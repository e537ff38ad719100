/*
 * Tests the handle layer by calling its mouse handlers directly and changing parameters, then
 * reading back parameters, handle positions and gesture logs. Two ways of changing a value run
 * through the tests: set writes it as a host would, while edit and handle drags act as the user
 * does and carry a group along. The layer catches up through messages and frames, so settle stands
 * between a change and the checks of handles or group members that depend on it. Grouping takes a
 * snapshot of the bands' values, from which later group edits are computed.
 */
#include "ThreadedTest.h"
#include "gui/EmbeddedImage.h"
#include "panel/HandleLayerTestSupport.h"

#include <cmath>
#include <functional>
#include <map>

using namespace orvane_test;

namespace
{
constexpr float kHandleCentreY = 220.0f;

/** A wheel event on `component` as the desktop delivers it to the layer (the layer hears its children's). */
juce::MouseEvent wheelEventOn (juce::Component& component)
{
    return mouseEventAt (component, {1.0f, 1.0f}, juce::ModifierKeys());
}

// Vertical movement alone: deltaX 0, deltaY 0.5, not reversed, not smooth and without inertia.
const juce::MouseWheelDetails kWheelUp{0.0f, 0.5f, false, false, false};

// JUCE draws children in index order, so a higher index lies further in front; a component that is
// not a child gives -1.
int childIndex (kwpanel::ButtonPanel& layer, juce::Component& c)
{
    return layer.getIndexOfChildComponent (&c);
}
} // namespace

TEST (HandleLayer, BandSwitchSelectsBringsToFrontAndRebindsTheWheelAndTheGroupListener)
{
    HandleLayer h;
    // Gives 1000, 2000 and 3000 Hz to bands 1, 3 and 5; the group edit at the end works from the
    // last two.
    for (size_t b : {1u, 3u, 5u})
        h.setBand (b, 0, 500.0f * (float)(b + 1), 0.0f);
    h.group (3, 5);

    for (size_t b = 0; b < 8; ++b)
        EXPECT_EQ (h.band (b).mainDragger.getButton().getToggleState(), b == 3) << b;
    for (size_t b = 0; b < 8; ++b)
    {
        if (b != 3)
        {
            EXPECT_GT (childIndex (h.layer, h.band (3)), childIndex (h.layer, h.band (b))) << "band 3 frontmost, " << b;
        }
    }
    const char* expected[] = {"Q03", "target_Q03", "side_Q03"};
    for (size_t k = 0; k < 3; ++k)
    {
        ASSERT_NE (h.layer.getWheelParameter (k), nullptr);
        EXPECT_EQ (h.layer.getWheelParameter (k)->getParameterID(), expected[k]);
    }

    // The layer hears the selected band's five parameters only: with 3 and 5 grouped, editing 3 moves 5, but
    // editing 5 (not selected) moves nothing.
    ASSERT_EQ ((size_t)h.get ("selected_band_idx"), 3u);
    // Band 5 goes to 6000 Hz without touching band 3. The next edit halves band 3, and band 5
    // lands on 1500 Hz because the snapshot's 3000 Hz counts; from its present 6000 Hz it would be
    // 3000 Hz.
    h.edit ("freq05", 6000.0f);
    h.settle();
    EXPECT_NEAR (h.get ("freq03"), 2000.0f, 0.05f);
    h.edit ("freq03", 1000.0f);
    h.settle();
    EXPECT_NEAR (h.get ("freq05"), 1500.0f, 0.05f) << "3000 Hz × 1000 / 2000, from the snapshot";
}

TEST (HandleLayer, BindingsAndLayoutFollowTypeAndStereoMode)
{
    HandleLayer h;
    h.setBand (2, 3, 1000.0f, 0.0f); // Low Pass
    h.set ("selected_band_idx", 2.0f);
    h.settle();
    auto& band = h.band (2);
    // About 14.29 pixels, so 1.5 font sizes make 21.43 and half the height less one font size
    // makes 220 - 14.29 = 205.71. The checks state both the formula and the number, so a change of
    // the font size shows up in the second even where the first still holds.
    const auto fs = kDesignFontSize;

    // Low Pass: moves sideways only, on a strip 1.5 font sizes high around the centre line.
    ASSERT_NE (band.mainAttach, nullptr);
    EXPECT_FALSE (band.mainAttach->isTargetFollowing);
    EXPECT_NEAR (band.mainDragger.getYPortion(), (0.5f + 12.0f) / 24.0f, 1e-5f);
    EXPECT_NEAR (band.mainDragger.getYPortion(), 0.52083f, 1e-5f);
    EXPECT_NEAR (band.mainDragger.getButtonArea().getHeight(), 1.5f * fs, 1e-3f);
    EXPECT_NEAR (band.mainDragger.getButtonArea().getHeight(), 21.43f, 0.01f);
    EXPECT_NEAR (band.mainDragger.getButtonArea().getCentreY(), kHandleCentreY, 1e-3f);
    EXPECT_NEAR (band.mainDragger.getShownButtonPos().y, kHandleCentreY, 1e-3f);
    {
        GestureLog log (GestureLog::of (h.processor.parameters, {"freq02", "gain02"}));
        auto& button = band.mainDragger.getButton();
        band.mainDragger.mouseDown (mouseEventAt (button, {0.0f, 0.0f}));
        // Goes up as well as sideways: a bound y axis would turn the 60 pixels into a gain change.
        // Press and release must add no frequency value of their own, so the count of one belongs
        // to this single drag step.
        band.mainDragger.mouseDrag (mouseEventAt (button, {30.0f, -60.0f}));
        band.mainDragger.mouseUp (mouseEventAt (button, {30.0f, -60.0f}));
        EXPECT_EQ (log.count ("value gain02"), 0) << "the y axis of a pass filter writes nothing";
        EXPECT_EQ (log.count ("value freq02"), 1);
    }

    // Low Shelf: half the height less a font size, centred.
    h.set ("f_type02", 1.0f);
    h.settle();
    EXPECT_NEAR (band.mainDragger.getButtonArea().getHeight(), 440.0f / 2.0f - fs, 1e-3f);
    EXPECT_NEAR (band.mainDragger.getButtonArea().getHeight(), 205.71f, 0.01f);
    EXPECT_NEAR (band.mainDragger.getButtonArea().getCentreY(), kHandleCentreY, 1e-3f);
    EXPECT_TRUE (band.mainAttach->isTargetFollowing);

    // Stereo modes: label, its side and colour, and the part of the button that takes the mouse.
    struct StereoCase
    {
        float mode;
        const char* label;
        int justification;
        juce::Colour colour;
    };
    const auto& button = band.mainDragger.getButton();
    const int w = button.getWidth(), bh = button.getHeight();
    // The hit area takes six tenths of the width on the label's side: for a width of 40, pixels 16
    // to 39 for a right label and 0 to 23 for a left one. Two handles with opposite labels in the
    // same place therefore overlap only in the middle fifth.
    const int part = std::min (w, (int)std::floor (0.6 * w));
    ASSERT_GT (w, 0);
    for (const auto& c : {StereoCase{2.0f, "R", juce::Justification::right, juce::Colours::pink},
                          StereoCase{1.0f, "L", juce::Justification::left, juce::Colours::white},
                          StereoCase{4.0f, "S", juce::Justification::right, juce::Colours::aqua},
                          StereoCase{3.0f, "M", juce::Justification::left, juce::Colours::greenyellow}})
    {
        // The modes run R, L, S, M, so the label changes side at each step and a hit area left
        // over from the previous mode fails.
        h.set ("lr_type02", c.mode);
        h.settle (1);
        const auto& look = band.mainDragger.getLAF();
        EXPECT_EQ (look.getLabel(), c.label);
        EXPECT_EQ (look.getLabelJustification().getFlags(), c.justification) << c.label;
        EXPECT_EQ (look.getLabelColour(), c.colour) << c.label;
        const auto hit = band.mainDragger.getButton().getHitRect();
        EXPECT_EQ (hit, c.justification == juce::Justification::right ? juce::Rectangle<int> (w - part, 0, part, bh)
                                                                      : juce::Rectangle<int> (0, 0, part, bh))
            << c.label;
    }
    h.set ("lr_type02", 0.0f);
    h.settle (1);
    EXPECT_TRUE (band.mainDragger.getLAF().getLabel().isEmpty());
    EXPECT_EQ (band.mainDragger.getButton().getHitRect(), juce::Rectangle<int> (10, 10, w - 20, bh - 20));

    // A curve point that moved 0.05 px leaves the handle; 0.2 px moves it.
    const auto at = band.mainDragger.getShownButtonPos();
    EXPECT_FALSE (kwpanel::HandleRefresh::moveHandle (band.mainDragger, at + juce::Point<float> (0.05f, 0.0f)));
    EXPECT_EQ (band.mainDragger.getShownButtonPos(), at);
    EXPECT_TRUE (kwpanel::HandleRefresh::moveHandle (band.mainDragger, at + juce::Point<float> (0.0f, 0.2f)));
    EXPECT_EQ (band.mainDragger.getShownButtonPos(), at + juce::Point<float> (0.0f, 0.2f));
}

TEST (HandleLayer, GroupEditsCarryTheSelectedBandsChangeFromTheSnapshot)
{
    struct Case
    {
        const char* name;
        const char* stem;
        float selectedBefore, memberBefore, selectedAfter, memberAfter;
        float maximumChoice; // "maximum_db" index: 0 → 6 dB, 1 → 12 dB
        bool rightButton;
    };
    // The member's value is worked out from the group's snapshot: by ratio with the left button, 4
    // × 12 / 6 = 8 dB, and by difference with the right one, 4 + (12 - 6) = 10 dB. A 6 dB maximum
    // caps both at 6. With a reference of 0.05 dB the ratio would be 3 / 0.05 = 60, so the member
    // keeps its 4 dB instead.
    const Case cases[] = {
        {"freq ratio", "freq", 1000.0f, 2000.0f, 1500.0f, 3000.0f, 1.0f, false},
        {"gain ratio", "gain", 6.0f, 4.0f, 12.0f, 8.0f, 1.0f, false},
        {"gain difference", "gain", 6.0f, 4.0f, 12.0f, 10.0f, 1.0f, true},
        {"gain ratio, 6 dB", "gain", 6.0f, 4.0f, 12.0f, 6.0f, 0.0f, false},
        {"gain difference, 6 dB", "gain", 6.0f, 4.0f, 12.0f, 6.0f, 0.0f, true},
        {"gain reference near 0 dB", "gain", 0.05f, 4.0f, 3.0f, 4.0f, 1.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HandleLayer h;
        h.set ("maximum_db", c.maximumChoice);
        h.setBand (1, 0, 1000.0f, 0.0f);
        h.setBand (2, 0, 1000.0f, 0.0f);
        // Overwrites the plain band settings, and must come before group, which takes the snapshot
        // of these values.
        h.set (kwp::appendSuffix (c.stem, 1), c.selectedBefore);
        h.set (kwp::appendSuffix (c.stem, 2), c.memberBefore);
        h.group (1, 2);

        // A press on a handle tells the layer which button drags.
        auto& button = h.band (1).mainDragger.getButton();
        h.layer.mouseDown (mouseEventAt (button, {0.0f, 0.0f},
                                         c.rightButton ? juce::ModifierKeys::rightButtonModifier
                                                       : juce::ModifierKeys::leftButtonModifier));

        // Kept in a named variable because toRawUTF8 returns a pointer into the string, valid no
        // longer than the string itself.
        const juce::String memberID (kwp::appendSuffix (c.stem, 2));
        GestureLog log (GestureLog::of (h.processor.parameters, {memberID.toRawUTF8()}));
        h.edit (kwp::appendSuffix (c.stem, 1), c.selectedAfter);
        h.settle();
        EXPECT_NEAR (h.get (memberID), c.memberAfter, 0.01f);
        // Where the member keeps its value, not even an empty gesture may appear. The exact
        // comparison works because both numbers are plain literals from the table.
        const bool writes = c.memberAfter != c.memberBefore;
        EXPECT_EQ (log.count ("begin " + memberID.toStdString()), writes ? 1 : 0);
        EXPECT_EQ (log.count ("end " + memberID.toStdString()), writes ? 1 : 0);
        EXPECT_TRUE (log.offMessageThread.empty());
    }
}

ORVANE_THREADED_TEST (HandleLayer, OnlyTheUsersOwnEditsMoveTheGroup)
{
    HandleLayer h;
    h.setBand (1, 0, 1000.0f, 0.0f);
    h.setBand (2, 0, 2000.0f, 0.0f);
    h.group (1, 2);
    ASSERT_TRUE (h.ui.isBandInLasso[1].load() && h.ui.isBandInLasso[2].load());

    // A host automating the selected band's frequency, from its own thread or the message thread, sets that band
    // only.
    GestureLog log (GestureLog::of (h.processor.parameters, {"freq02", "gain02", "Q02"}));
    // The settle after the write gives a wrongly posted group edit time to show up before the log
    // is checked. Band 1 is selected and grouped, so the missing user gesture is what keeps band 2
    // at 2000 Hz.
    onOtherThread ([&] { h.set ("freq01", 1500.0f); });
    h.settle();
    h.set ("freq01", 700.0f);
    h.set ("Q01", 3.0f);
    h.settle();
    EXPECT_NEAR (h.get ("freq01"), 700.0f, 0.05f);
    EXPECT_NEAR (h.get ("freq02"), 2000.0f, 0.05f);
    EXPECT_NEAR (h.get ("Q02"), 0.707f, 1e-4f);
    EXPECT_TRUE (log.events.empty());

    // Dragging the selected band's handle (a gesture on its frequency and gain) still moves the group, from the
    // snapshot: band 2 keeps twice band 1's frequency.
    h.dragHandle (1, 60.0f, 0.0f);
    h.settle();
    const auto dragged = h.get ("freq01");
    ASSERT_GT (dragged, 1000.0f);
    EXPECT_NEAR (h.get ("freq02"), 2.0f * dragged, 0.01f * dragged);
    EXPECT_EQ (log.count ("begin freq02"), 1);
    EXPECT_TRUE (log.offMessageThread.empty());
}

ORVANE_THREADED_TEST (HandleLayer, PresetLoadOrStateRestoreSetsEveryBandAsGivenAndEndsTheGroup)
{
    using Values = std::map<juce::String, float>;
    const auto groupEditIDs = []
    {
        juce::StringArray ids;
        for (size_t b = 0; b < 8; ++b)
            for (const auto* stem : {"freq", "gain", "Q", "target_gain", "target_Q"})
                ids.add (kwp::appendSuffix (stem, b));
        return ids;
    }();
    const auto valuesNow = [&groupEditIDs] (HandleLayer& h)
    {
        Values values;
        for (const auto& id : groupEditIDs)
            values[id] = h.get (id);
        return values;
    };

    // What every band must hold afterwards: the values the preset file gives, or those of the saved state.
    struct Case
    {
        const char* name;
        // Returns the expected values and may save a state; load runs later on the same layer,
        // after the bands were changed and grouped.
        std::function<Values (HandleLayer&)> prepare;
        std::function<void (HandleLayer&)> load;
    };
    juce::MemoryBlock saved;
    // The expected values are read back after the save rather than written down here, so
    // parameters left untouched are compared too.
    const auto saveState = [&saved, &valuesNow] (HandleLayer& h)
    {
        h.setBand (1, 0, 250.0f, 4.0f);
        h.setBand (2, 0, 5000.0f, -3.0f);
        h.set ("Q02", 2.5f);
        h.processor.getStateInformation (saved);
        return valuesNow (h);
    };
    const Case cases[] = {
        {"factory preset", [&groupEditIDs] (HandleLayer& h)
         {
             Values values;
             const auto xml = juce::parseXML (h.processor.presetManager.getEmbeddedText ("Vocal Cleaner.preset"));
             // A preset that does not parse gives an empty map, which the size check after prepare
             // turns into a failure; without that check the comparison loop would pass over
             // nothing.
             if (xml == nullptr)
                 return values;
             const auto tree = juce::ValueTree::fromXml (*xml).getChildWithName ("OrvaneParameters");
             for (const auto& id : groupEditIDs)
                 values[id] = (float)tree.getChildWithProperty ("id", id).getProperty ("value");
             return values;
         },
         [] (HandleLayer& h) { EXPECT_TRUE (h.processor.presetManager.loadMainPreset ("Vocal Cleaner").wasOk()); }},
        {"host state restore", saveState,
         [&saved] (HandleLayer& h) { h.processor.setStateInformation (saved.getData(), (int)saved.getSize()); }},
        {"host state restore on the host's thread", saveState,
         [&saved] (HandleLayer& h)
         { onOtherThread ([&] { h.processor.setStateInformation (saved.getData(), (int)saved.getSize()); }); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HandleLayer h;
        // Has to come first: the state is saved here, before the group setup overwrites the bands.
        const auto expected = c.prepare (h);
        ASSERT_EQ (expected.size(), (size_t)groupEditIDs.size());

        // Bands 1 and 2 grouped, band 1 selected, band 2 at 1.8 times its frequency.
        h.setBand (1, 0, 1000.0f, 6.0f);
        // The ratio makes a group reaction visible: if restoring band 1 to 250 Hz counted as an
        // edit, band 2 would be pulled to 1800 × 250 / 1000 = 450 Hz instead of its saved 5000 Hz.
        h.setBand (2, 0, 1800.0f, 3.0f);
        h.group (1, 2);
        ASSERT_TRUE (h.ui.isBandInLasso[1].load() && h.ui.isBandInLasso[2].load());

        c.load (h);
        h.settle();

        // The tolerance is relative with a floor: 0.5 Hz at 5000 Hz, but 0.0001 for values up to
        // 1, so a gain of 0 dB still has some room.
        for (const auto& [id, value] : expected)
            EXPECT_NEAR (h.get (id), value, 1e-4f * std::max (1.0f, std::abs (value))) << id;
        for (size_t b = 0; b < 8; ++b)
        {
            EXPECT_FALSE (h.ui.isBandInLasso[b].load()) << "the group ended, " << b;
            EXPECT_FALSE (h.band (b).mainDragger.getLAF().getActive()) << "no ring left, " << b;
        }
        EXPECT_EQ (h.layer.getLassoSelection().getNumSelected(), 0);

        // A later edit of band 1 (selected again) moves band 1 only.
        h.set ("selected_band_idx", 1.0f);
        h.settle();
        const auto before = h.get ("freq02");
        h.edit ("freq01", 3000.0f);
        h.settle();
        EXPECT_NEAR (h.get ("freq01"), 3000.0f, 0.05f);
        EXPECT_EQ (h.get ("freq02"), before);
    }
}

TEST (HandleLayer, LassoSelectsTheLowestEnclosedBandForReal)
{
    HandleLayer h;
    for (size_t b : {1u, 2u, 5u})
        h.setBand (b, 0, 100.0f * (float)(b + 1), 0.0f);
    // Band 5 is selected beforehand, so the change to band 1 has to come from the lasso.
    h.set ("selected_band_idx", 5.0f);
    h.settle();

    // Drag a lasso over bands 1 (200 Hz) and 2 (300 Hz) only: x of 150 to 450 Hz.
    const auto xOf = [] (double hz) { return (float)(860.0 * std::log (hz / 10.0) / std::log (2200.0)); };
    h.layer.mouseDown (mouseEventAt (h.layer, {xOf (150.0), 150.0f}));
    h.layer.mouseDrag (mouseEventAt (h.layer, {xOf (450.0), 300.0f}));
    h.layer.mouseUp (mouseEventAt (h.layer, {xOf (450.0), 300.0f}));
    h.settle();

    EXPECT_TRUE (h.ui.isBandInLasso[1].load());
    EXPECT_TRUE (h.ui.isBandInLasso[2].load());
    EXPECT_FALSE (h.ui.isBandInLasso[5].load());
    EXPECT_EQ ((size_t)h.get ("selected_band_idx"), 1u) << "the marked handle is the selected band";
    for (size_t b = 0; b < 8; ++b)
        EXPECT_EQ (h.band (b).mainDragger.getButton().getToggleState(), b == 1) << b;

    // A click on the empty layer ends the group and marks the selected band's handle again.
    h.layer.mouseDown (mouseEventAt (h.layer, {20.0f, 20.0f}));
    h.layer.mouseUp (mouseEventAt (h.layer, {20.0f, 20.0f}));
    h.settle();
    EXPECT_FALSE (h.ui.isBandInLasso[1].load());
    EXPECT_TRUE (h.band (1).mainDragger.getButton().getToggleState());
}

TEST (HandleLayer, PopUpStandsNextToItsHandleInsideTheDisplay)
{
    HandleLayer h;
    h.setBand (0, 0, 1000.0f, 6.0f);
    h.set ("selected_band_idx", 0.0f);
    h.settle();
    auto& band = h.band (0);
    auto& popUp = band.buttonPopUp;
    auto& handle = band.mainDragger.getButton();
    EXPECT_NEAR (band.mainDragger.getShownButtonPos().x, 514.6f, 0.01f);
    EXPECT_NEAR (band.mainDragger.getShownButtonPos().y, 117.1f, 0.05f);

    // A high peak handle: the pop-up flips below it.
    popUp.updateBounds (handle);
    // Centred on the handle: 514.6 - 148 rounds to 367. Above it, with the same gap of about 16
    // pixels, the top would be at 117 - 16 - 106 = -5, outside the display.
    EXPECT_EQ (popUp.getBounds(), juce::Rectangle<int> (367, 133, 296, 106));

    // Moves the handle directly and runs no frame in between, so the curve's own position does not
    // put it back before the bounds are read.
    const auto place = [&] (float x, float y)
    {
        kwpanel::HandleRefresh::moveHandle (band.mainDragger, {x, y});
        popUp.updateBounds (handle);
        return popUp.getBounds();
    };
    // Half the width is 148, so at x = 100 the centred left edge would be -48 and is held at 0; at
    // 800 it would be 652 and is held at 564; at 400 it fits at 252.
    EXPECT_EQ (place (100.0f, 117.1f).getX(), 0) << "near the left edge";
    EXPECT_EQ (place (800.0f, 117.1f).getX(), 860 - 296) << "near the right edge";
    EXPECT_EQ (place (400.0f, 117.1f).getX(), 400 - 148) << "centred between";

    // A pass filter's pop-up is always above, whatever the handle's height.
    h.set ("f_type00", 3.0f);
    for (const float y : {30.0f, 220.0f, 400.0f})
        EXPECT_LT (place (400.0f, y).getCentreY(), y) << y;

    // Placing twice with the same result moves nothing.
    h.set ("f_type00", 0.0f);
    // Puts the pop-up in place before the listener is attached, so this move is not counted.
    const auto first = place (400.0f, 220.0f);
    int moves = 0;
    struct MoveCount final : juce::ComponentListener
    {
        explicit MoveCount (int& n) : count (n) {}
        void componentMovedOrResized (juce::Component&, bool, bool) override { ++count; }
        int& count;
    } moveCount (moves);
    popUp.addComponentListener (&moveCount);
    EXPECT_EQ (place (400.0f, 220.0f), first);
    EXPECT_EQ (moves, 0);
    // Taken off before moveCount goes out of scope, since the pop-up lives longer and would be
    // left with a listener that no longer exists.
    popUp.removeComponentListener (&moveCount);
}

TEST (HandleLayer, PopUpNamesTheFrequencyEvenWhereItsPlaceStopsChanging)
{
    // Near the right edge the pop-up stands still while the frequency goes on rising. Note names from A4 =
    // 440 Hz: 12 log2 (f / 440) semitones above A4, rounded.
    struct Case
    {
        float freq;
        const char* name;
    };
    // 15 kHz is 12 log2 (15000 / 440) = 61.1 semitones above A4, rounded to 61: five octaves and
    // one step, A#9. The last entry returns to the first frequency, so a name that followed upward
    // changes only would fail.
    const Case cases[] = {{15000.0f, "A#9"}, {18000.0f, "C#9"}, {19000.0f, "D9"}, {20000.0f, "D#9"}, {15000.0f, "A#9"}};

    HandleLayer h;
    h.setBand (0, 0, 15000.0f, 0.0f);
    h.set ("selected_band_idx", 0.0f);
    h.settle();
    auto& popUp = h.band (0).buttonPopUp;
    popUp.updateBounds (h.band (0).mainDragger.getButton());
    popUp.setVisible (true);
    h.settle();
    const auto& name = popUp.getContent().getPitchLabel().getLabel();
    // Centred on the handle at x = 817, the right edge would be at 965, so the pop-up is already
    // held at 860 before the frequency rises.
    const auto atEdge = popUp.getBounds();
    EXPECT_EQ (atEdge.getRight(), 860) << "held at the right edge";

    for (const auto& c : cases)
    {
        h.set ("freq00", c.freq);
        h.settle (2);
        EXPECT_EQ (popUp.getBounds(), atEdge) << c.freq;
        EXPECT_EQ (name.getText(), c.name) << c.freq;
        EXPECT_EQ (name.getText(), kwpanel::noteNameOf (c.freq)) << c.freq;
    }

    // A band's pop-up shown by hover while another band is selected names its frequency too.
    h.setBand (3, 0, 16000.0f, 0.0f);
    h.settle();
    auto& hovered = h.band (3).buttonPopUp;
    hovered.updateBounds (h.band (3).mainDragger.getButton());
    hovered.setVisible (true);
    h.set ("freq03", 20000.0f);
    h.settle (2);
    EXPECT_EQ (hovered.getContent().getPitchLabel().getLabel().getText(), "D#9");
}

TEST (HandleLayer, DoubleClicksFlipBypassAndSideSolo)
{
    HandleLayer h;
    h.setBand (0, 0, 1000.0f, 3.0f, true);
    h.set ("selected_band_idx", 0.0f);
    h.settle();
    auto& band = h.band (0);
    GestureLog log (GestureLog::of (h.processor.parameters, {"bypass00", "side_solo00"}));

    band.mouseDoubleClick (mouseEventAt (band.mainDragger.getButton(), {0.0f, 0.0f}));
    EXPECT_EQ (h.get ("bypass00"), 1.0f);
    band.mouseDoubleClick (mouseEventAt (band.mainDragger.getButton(), {0.0f, 0.0f}));
    EXPECT_EQ (h.get ("bypass00"), 0.0f);
    EXPECT_EQ (log.count ("begin bypass00"), 2);

    auto& link = *h.layer.linkButtonPanels[0];
    auto& side = band.sideDragger.getButton();
    const auto ctrlRight =
        juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier);
    // If two of these three flipped the parameter it would read 0 again; the gesture count of two
    // at the end of the test catches that.
    for (const auto mods :
         {juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
          juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
          juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier)})
        link.mouseDoubleClick (mouseEventAt (side, {0.0f, 0.0f}, mods, 2));
    EXPECT_EQ (h.get ("side_solo00"), 0.0f) << "only Ctrl with the secondary button";
    link.mouseDoubleClick (mouseEventAt (side, {0.0f, 0.0f}, ctrlRight, 2));
    EXPECT_EQ (h.get ("side_solo00"), 1.0f);
    link.mouseDoubleClick (mouseEventAt (side, {0.0f, 0.0f}, ctrlRight, 2));
    EXPECT_EQ (h.get ("side_solo00"), 0.0f);
    EXPECT_EQ (log.count ("begin side_solo00"), 2);
}

TEST (HandleLayer, WheelChangesQTargetQOrSideQByWhatLiesUnderThePointer)
{
    HandleLayer h;
    h.setBand (0, 0, 1000.0f, 3.0f, true);
    // Linked beforehand, so that the release by the side handle's wheel step can be seen.
    h.set ("single_dyn_link00", 1.0f);
    h.set ("selected_band_idx", 0.0f);
    h.settle();
    auto& band = h.band (0);
    ASSERT_TRUE (band.sideDragger.isVisible());

    GestureLog log (GestureLog::of (h.processor.parameters, {"Q00", "target_Q00", "side_Q00", "single_dyn_link00"}));
    const auto q = h.get ("Q00"), targetQ = h.get ("target_Q00"), sideQ = h.get ("side_Q00");
    // The layer's handler is called directly and picks the parameters by the component the event
    // came from: the empty layer stands for the selected band's Q and target Q, the main and the
    // side handle for their own Q.
    h.layer.mouseWheelMove (wheelEventOn (h.layer), kWheelUp);
    EXPECT_GT (h.get ("Q00"), q);
    EXPECT_GT (h.get ("target_Q00"), targetQ);
    EXPECT_EQ (h.get ("side_Q00"), sideQ);
    EXPECT_EQ (log.count ("begin Q00"), 1);
    EXPECT_EQ (log.count ("begin target_Q00"), 1);

    const auto q2 = h.get ("Q00");
    h.layer.mouseWheelMove (wheelEventOn (band.mainDragger.getButton()), kWheelUp);
    EXPECT_GT (h.get ("Q00"), q2) << "over the main handle: Q only";
    EXPECT_EQ (log.count ("begin target_Q00"), 1);

    h.layer.mouseWheelMove (wheelEventOn (band.sideDragger.getButton()), kWheelUp);
    EXPECT_GT (h.get ("side_Q00"), sideQ);
    EXPECT_EQ (h.get ("single_dyn_link00"), 0.0f) << "taking the side handle frees the side-chain band";
    EXPECT_TRUE (band.sideDragger.getButton().getToggleState());
    EXPECT_FALSE (band.mainDragger.getButton().getToggleState()) << "the side handle takes the selection mark";
}

TEST (HandleLayer, LinkSwitchSitsBesideTheSideHandleOfTheSelectedDynamicBand)
{
    HandleLayer h;
    h.setBand (0, 0, 1000.0f, 3.0f, true);
    h.set ("side_freq00", 1000.0f);
    h.set ("selected_band_idx", 0.0f);
    h.settle();
    auto& link = *h.layer.linkButtonPanels[0];
    auto& sideButton = h.band (0).sideDragger.getButton();
    ASSERT_TRUE (link.isVisible());
    // getBounds leaves out the component's transform, so it is applied by hand to get the area
    // where the handle shows.
    const auto side = sideButton.getBounds().toFloat().transformedBy (sideButton.getTransform());
    const auto button = link.getLinkButton().getBounds().toFloat();
    EXPECT_NEAR (side.getCentreY(), 440.0f - 2.0f * kDesignFontSize, 0.5f) << "the side handle's row";
    EXPECT_NEAR (button.getCentreY(), side.getCentreY(), 1.0f) << "on the same row";
    EXPECT_GT (button.getX(), side.getRight()) << "right beside it";
    EXPECT_LT (button.getX() - side.getRight(), 4.0f);
    EXPECT_NEAR (button.getWidth(), 2.5f * kDesignFontSize, 1.0f);

    // Near the right edge it moves to the handle's left; switching dynamics off hides it at the next frame.
    h.set ("side_freq00", 19000.0f);
    h.settle (1);
    const auto right = sideButton.getBounds().toFloat().transformedBy (sideButton.getTransform());
    EXPECT_LT (link.getLinkButton().getBounds().toFloat().getRight(), right.getX());
    h.set ("dynamic_on00", 0.0f);
    h.settle (1);
    EXPECT_FALSE (link.isVisible());
    EXPECT_FALSE (h.band (0).sideDragger.isVisible());
    EXPECT_FALSE (h.band (0).targetDragger.isVisible());
}

TEST (HandleLayer, TeardownWithAFadeAndACheckPendingIsSafe)
{
    // The same start twice. Kept, the layer's pending check fades the pop-up out: the check is really pending.
    // Torn down while the pop-up still fades in and before the check, nothing of the layer may run afterwards
    // (the sanitizer builds see any access to it).
    for (const bool tearDown : {false, true})
    {
        SCOPED_TRACE (tearDown ? "torn down" : "kept");
        // On the heap, so the layer can be destroyed while its messages and timers are still due.
        auto h = std::make_unique<HandleLayer>();
        h->setBand (0, 0, 1000.0f, 6.0f);
        h->settle();
        // Dangles once h is reset, which is why the check at the end uses it in the kept case
        // only.
        auto& popUp = h->band (0).buttonPopUp;
        popUp.updateBounds (h->band (0).mainDragger.getButton());
        popUp.setVisible (true);
        EXPECT_LT (popUp.getAlpha(), 1.0f) << "fading in";
        // Starts the delayed check with the pointer at an empty spot, away from handle and pop-up.
        h->layer.mouseEnter (mouseEventAt (h->layer, {5.0f, 5.0f}));
        if (tearDown)
            h.reset();

        ASSERT_TRUE (runMessagesPastTimersDueWithin (kwpanel::ButtonPanel::kPopUpCheckDelayMs +
                                                     kwpanel::ButtonPanel::kPopUpFadeOutMs + 100))
            << "the check and both fades have had their turn";
        if (!tearDown)
        {
            EXPECT_FALSE (popUp.isVisible()) << "the check ran and faded the pop-up out";
        }
    }
}

TEST (HandleLayer, PictureShowsHandlesLabelsSideHandleAndPopUp)
{
    HandleLayer h;
    h.setBand (0, 0, 1000.0f, 6.0f, true);
    h.set ("target_gain00", -3.0f);
    h.set ("side_freq00", 400.0f);
    h.setBand (3, 3, 200.0f, 0.0f);
    h.set ("lr_type03", 1.0f); // Left
    h.set ("selected_band_idx", 0.0f);
    h.settle();

    auto& band0 = h.band (0);
    band0.buttonPopUp.updateBounds (band0.mainDragger.getButton());
    band0.buttonPopUp.setVisible (true);
    // Painted during the fade, the pop-up would come out paler than its final look, and the saved
    // picture would depend on timing.
    ASSERT_TRUE (runMessagesUntil ([&] { return band0.buttonPopUp.getAlpha() >= 1.0f; }, 20000)) << "the fade-in ends";
    ASSERT_TRUE (band0.targetDragger.isVisible());
    ASSERT_TRUE (band0.sideDragger.isVisible());

    // The layer over the band curves and the grid, on the editor's background, as the display shows it.
    struct Backdrop final : juce::Component
    {
        explicit Backdrop (kwgui::UIBase& u) : ui (u) {}
        void paint (juce::Graphics& g) override { g.fillAll (ui.colours[1]); }
        kwgui::UIBase& ui;
    } backdrop (h.ui);
    backdrop.setBounds (0, 0, 860, 440);
    for (auto* c :
         {(juce::Component*)h.curves[0].get(), (juce::Component*)h.curves[3].get(), (juce::Component*)&h.layer})
        backdrop.addAndMakeVisible (c);
    for (auto b : {0u, 3u})
        h.curves[b]->skipPaint = false;
    const auto image = paintComponent (backdrop);
    savePng (image, "handle-layer");
    savePng (paintComponent (backdrop, juce::Colours::transparentBlack, 1.4f), "handle-layer-x1.4");

    const auto colour0 = h.ui.getColourMap1Colour (0), colour3 = h.ui.getColourMap1Colour (3);
    const auto near = [] (juce::Colour a, juce::Colour b, int tolerance = 30)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance &&
               std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    };
    const auto main0 = h.curves[0]->getButtonPos();
    EXPECT_EQ (band0.mainDragger.getShownButtonPos(), main0) << "the disc sits where the curve published it";
    EXPECT_TRUE (near (image.getPixelAt ((int)main0.x, (int)main0.y), colour0))
        << image.getPixelAt ((int)main0.x, (int)main0.y).toString();

    const auto main3 = h.band (3).mainDragger.getShownButtonPos();
    EXPECT_NEAR (main3.y, 220.0f, 1e-3f);
    EXPECT_TRUE (near (image.getPixelAt ((int)main3.x, 220), colour3))
        << image.getPixelAt ((int)main3.x, 220).toString();
    // The "L" label: white text on the left part of the handle.
    const auto& b3 = h.band (3).mainDragger.getButton();
    // The transform has to be applied here too. The scan below stays in the left half and ends 4
    // pixels before the centre, so white on the other side cannot count for the L.
    const auto left = b3.getBounds().toFloat().transformedBy (b3.getTransform()).toNearestInt();
    int white = 0;
    for (int y = left.getY(); y < left.getBottom(); ++y)
        for (int x = left.getX(); x < left.getCentreX() - 4; ++x)
            white += image.getPixelAt (x, y).getBrightness() > 0.85f ? 1 : 0;
    EXPECT_GT (white, 5) << "an L on the left of band 3's handle";

    const auto side = band0.sideDragger.getShownButtonPos();
    EXPECT_NEAR (side.y, 411.4f, 0.05f);
    EXPECT_TRUE (near (image.getPixelAt ((int)side.x, (int)side.y), colour0));
    EXPECT_NEAR (band0.targetDragger.getShownButtonPos().y, h.curves[0]->getTargetButtonPos().y, 1e-3f);

    // The pop-up's background at three quarters of its picture's opacity, where no control lies.
    auto& content = band0.buttonPopUp.getContent();
    const auto picture = kwgui::loadEmbeddedImage ("button_popup_background_png");
    ASSERT_TRUE (picture.isValid());
    const auto alone = paintComponent (content);
    // A spot in the 296 by 106 pop-up that is free of controls. Its coordinates are scaled to the
    // picture's own size: a picture twice as wide would be sampled at x = 120.
    const juce::Point<int> empty (60, 95);
    const auto source = picture.getPixelAt (empty.x * picture.getWidth() / 296, empty.y * picture.getHeight() / 106);
    // A source alpha of 200 has to come out as 150; the slack of 3 leaves room for rounding and
    // for resampling the picture.
    EXPECT_NEAR (alone.getPixelAt (empty.x, empty.y).getAlpha(), source.getAlpha() * 0.75f, 3.0f);
}
