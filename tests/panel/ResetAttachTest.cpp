/*
 * Drives band 2 of a real processor through its parameters as a host would, and checks what the
 * band's keeper, or in the last test its panel, writes back. Reactions are deferred to the message
 * thread, so a test writes, calls settle() and only then reads the results. The gesture log
 * records every write to the listed parameters, set-up included, so it is cleared or created just
 * before the step under test.
 */
#include "panel/PanelTestSupport.h"
#include "panel/ResetAttach.h"
#include "panel/SinglePanel.h"

using namespace orvane_test;

namespace
{
/** Lets the message thread carry out whatever the listeners asked for, also from other threads (one poll). */
void settle()
{
    // Four poll intervals leave slack for a poll that comes late.
    runMessages (4 * kwgui::DeferredUpdate::kPollIntervalMs);
}

/** Every parameter of band 2 a reset or an activation could touch, and the shape it must keep. */
std::vector<juce::RangedAudioParameter*> bandTwo (ProcessorUIFixture& f)
{
    auto list = GestureLog::of (f.processor.parameters,
                                {"bypass02", "f_type02", "slope02", "lr_type02", "dynamic_on02", "threshold02",
                                 "knee_width02", "attack02", "release02", "solo02", "side_solo02", "freq02", "gain02",
                                 "Q02", "target_gain02", "side_freq02"});
    // "active02" lives in the non-automatable tree, so it cannot come from the lookup above, which
    // searches the host tree.
    list.push_back (f.processor.parametersNA.getParameter ("active02"));
    return list;
}

/** Band 2's consistency keeper on the real processor, with the host's view of every write. */
struct ResetRig : ProcessorUIFixture
{
    // Runs once the keeper and the log exist, so work queued during construction is done before a
    // test starts.
    ResetRig() { settle(); }

    // Built after the processor in the base class and destroyed before it, since it works on that
    // processor's trees.
    kwpanel::ResetAttach attach{2, processor.parameters, processor.parametersNA};
    GestureLog host{bandTwo (*this)};
};

// Plain values, not normalised ones. Before and after differ in every row, so a parameter the
// reset skipped fails its check.
struct ResetValue
{
    const char* id;
    float plainBefore, plainAfter;
};

// The band as a user left it, and what a removal must bring back: the parameters' defaults.
const ResetValue kResetValues[] = {
    {"bypass02", 0.0f, 1.0f},      {"f_type02", 2.0f, 0.0f},     {"slope02", 3.0f, 0.0f},
    {"lr_type02", 4.0f, 0.0f},     {"dynamic_on02", 0.0f, 1.0f}, {"threshold02", -30.0f, 0.0f},
    {"knee_width02", 0.8f, 0.25f}, {"attack02", 20.0f, 100.0f},  {"release02", 2000.0f, 500.0f},
    {"solo02", 1.0f, 0.0f},        {"side_solo02", 1.0f, 0.0f},
};
} // namespace

TEST (ResetAttach, RemovingABandRestoresItsElevenDefaultsInElevenGesturesAndKeepsItsShape)
{
    ResetRig rig;
    rig.set ("active02", 1.0f);
    for (const auto& v : kResetValues)
        rig.set (v.id, v.plainBefore);
    // Kept out of the table because a reset must leave these three alone.
    rig.set ("freq02", 3150.0f);
    rig.set ("gain02", -4.5f);
    rig.set ("Q02", 2.2f);
    // Carries out what the set-up queued; otherwise it could land in the log after the clear and
    // spoil the counts.
    settle();
    rig.host.events.clear();

    rig.set ("active02", 0.0f);
    settle();

    for (const auto& v : kResetValues)
    {
        EXPECT_NEAR (rig.get (v.id), v.plainAfter, 0.05f) << v.id;
        EXPECT_EQ (rig.host.count (std::string ("begin ") + v.id), 1) << v.id;
        EXPECT_EQ (rig.host.count (std::string ("end ") + v.id), 1) << v.id;
    }
    // Eleven in total matches the eleven table rows, so no further parameter got a gesture.
    EXPECT_EQ (rig.host.gestureCount(), 11);
    EXPECT_TRUE (rig.host.offMessageThread.empty());
    EXPECT_FLOAT_EQ (rig.get ("freq02"), 3150.0f);
    EXPECT_FLOAT_EQ (rig.get ("gain02"), -4.5f);
    EXPECT_NEAR (rig.get ("Q02"), 2.2f, 1e-3f);
    EXPECT_EQ (rig.get ("active02"), 0.0f) << "the reset's own bypass write does not reactivate the band";
}

TEST (ResetAttach, SwitchingBypassOffActivatesTheBandInOneGesture)
{
    ResetRig rig;
    ASSERT_EQ (rig.get ("active02"), 0.0f);
    rig.host.events.clear();
    rig.set ("bypass02", 0.0f);
    settle();
    EXPECT_EQ (rig.get ("active02"), 1.0f);
    EXPECT_EQ (rig.host.count ("begin active02"), 1);
    // The test's own bypass write opens no gesture, so the one counted is the activation.
    EXPECT_EQ (rig.host.gestureCount(), 1);

    rig.host.events.clear();
    rig.set ("bypass02", 1.0f);
    settle();
    EXPECT_EQ (rig.get ("active02"), 1.0f) << "switching bypass on changes nothing here";
    EXPECT_EQ (rig.host.gestureCount(), 0);
}

TEST (ResetAttach, AutomationFromAnotherThreadIsCarriedOutOnTheMessageThread)
{
    ResetRig rig;
    rig.host.events.clear();
    onOtherThread ([&] { rig.set ("bypass02", 0.0f); });
    // No messages have run since the write, so the activation is still pending here.
    EXPECT_EQ (rig.get ("active02"), 0.0f) << "the listener only takes note";
    EXPECT_EQ (rig.host.offMessageThread, (std::vector<std::string>{"value bypass02"})) << "the host's write only";
    settle();
    EXPECT_EQ (rig.get ("active02"), 1.0f);
    EXPECT_EQ (rig.host.count ("begin active02"), 1);

    // Two requests before the message thread runs: the later one decides.
    rig.host.events.clear();
    onOtherThread (
        [&]
        {
            // Bypass is 0 from the step above, so it goes to 1 first to make the next write a real
            // switch-off. That asks for activation, then the "active02" write asks for a reset,
            // which must win.
            rig.set ("bypass02", 1.0f);
            rig.set ("bypass02", 0.0f);
            rig.set ("active02", 0.0f);
        });
    settle();
    EXPECT_EQ (rig.get ("active02"), 0.0f);
    EXPECT_EQ (rig.get ("bypass02"), 1.0f) << "reset, not activated";
    EXPECT_EQ (rig.host.count ("begin active02"), 0);
}

TEST (ResetAttach, DynamicBandTurnedIntoAPassFilterLosesItsDynamicsWithoutAGesture)
{
    for (const float passType : {3.0f, 4.0f})
    {
        // A fresh processor for each type, so the second pass starts with dynamics on again.
        ProcessorUIFixture fixture;
        // Declared before the panel, which is handed references to these filters, so they outlive
        // it.
        DisplayFilters filters;
        fixture.set ("dynamic_on02", 1.0f);
        kwpanel::SinglePanel panel (2, fixture.processor.parameters, fixture.processor.parametersNA, fixture.ui,
                                    filters.base[2], filters.target[2], filters.main[2]);
        GestureLog host{bandTwo (fixture)};

        fixture.set ("f_type02", passType);
        settle();
        EXPECT_EQ (fixture.get ("dynamic_on02"), 0.0f) << passType;
        EXPECT_EQ (host.count ("value dynamic_on02"), 1) << "the host hears the switch-off";
        EXPECT_EQ (host.count ("begin dynamic_on02"), 0) << "it follows the user's type change, no gesture of its own";

        // A static band only changes type.
        host.events.clear();
        // Dynamics are already off by now, so leaving the pass type and returning to it must not
        // write the switch again.
        fixture.set ("f_type02", 1.0f);
        fixture.set ("f_type02", passType);
        settle();
        EXPECT_EQ (host.count ("value dynamic_on02"), 0);
    }
}
