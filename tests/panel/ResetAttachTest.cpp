#include "panel/PanelTestSupport.h"
#include "panel/ResetAttach.h"
#include "panel/SinglePanel.h"

using namespace orvane_test;

namespace
{
/** Band 2's consistency keeper on the real processor, with the host's view of every write. */
struct ResetRig : ProcessorUIFixture
{
    ResetRig() { settle(); }

    /** Lets the message thread carry out whatever the listeners asked for. */
    void settle() { runMessages (4 * kwpanel::ResetAttach::kPollIntervalMs); }

    kwpanel::ResetAttach attach{2, processor.parameters, processor.parametersNA};
    HostRecorder host{&processor, &processor.dummyProcessor};
};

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
    rig.set ("freq02", 3150.0f);
    rig.set ("gain02", -4.5f);
    rig.set ("Q02", 2.2f);
    rig.settle();
    rig.host.clear();

    rig.set ("active02", 0.0f);
    rig.settle();

    for (const auto& v : kResetValues)
    {
        EXPECT_NEAR (rig.get (v.id), v.plainAfter, 0.05f) << v.id;
        EXPECT_EQ (rig.host.count ("begin", v.id), 1) << v.id;
        EXPECT_EQ (rig.host.count ("end", v.id), 1) << v.id;
    }
    EXPECT_EQ (rig.host.gestureCount(), 11);
    EXPECT_TRUE (rig.host.allOnMessageThread);
    EXPECT_FLOAT_EQ (rig.get ("freq02"), 3150.0f);
    EXPECT_FLOAT_EQ (rig.get ("gain02"), -4.5f);
    EXPECT_NEAR (rig.get ("Q02"), 2.2f, 1e-3f);
    EXPECT_EQ (rig.get ("active02"), 0.0f) << "the reset's own bypass write does not reactivate the band";
}

TEST (ResetAttach, SwitchingBypassOffActivatesTheBandInOneGesture)
{
    ResetRig rig;
    ASSERT_EQ (rig.get ("active02"), 0.0f);
    rig.host.clear();
    rig.set ("bypass02", 0.0f);
    rig.settle();
    EXPECT_EQ (rig.get ("active02"), 1.0f);
    EXPECT_EQ (rig.host.count ("begin", "active02"), 1);
    EXPECT_EQ (rig.host.gestureCount(), 1);

    rig.host.clear();
    rig.set ("bypass02", 1.0f);
    rig.settle();
    EXPECT_EQ (rig.get ("active02"), 1.0f) << "switching bypass on changes nothing here";
    EXPECT_EQ (rig.host.gestureCount(), 0);
}

TEST (ResetAttach, AutomationFromAnotherThreadIsCarriedOutOnTheMessageThread)
{
    ResetRig rig;
    rig.host.clear();
    onOtherThread ([&] { rig.set ("bypass02", 0.0f); });
    EXPECT_EQ (rig.get ("active02"), 0.0f) << "the listener only takes note";
    rig.settle();
    EXPECT_EQ (rig.get ("active02"), 1.0f);
    EXPECT_EQ (rig.host.count ("begin", "active02"), 1);

    // Two requests before the message thread runs: the later one decides.
    rig.host.clear();
    onOtherThread (
        [&]
        {
            rig.set ("bypass02", 1.0f);
            rig.set ("bypass02", 0.0f);
            rig.set ("active02", 0.0f);
        });
    rig.settle();
    EXPECT_EQ (rig.get ("active02"), 0.0f);
    EXPECT_EQ (rig.get ("bypass02"), 1.0f) << "reset, not activated";
    EXPECT_EQ (rig.host.count ("begin", "active02"), 0);
}

TEST (ResetAttach, DynamicBandTurnedIntoAPassFilterLosesItsDynamicsWithoutAGesture)
{
    for (const float passType : {3.0f, 4.0f})
    {
        ProcessorUIFixture fixture;
        DisplayFilters filters;
        fixture.set ("dynamic_on02", 1.0f);
        kwpanel::SinglePanel panel (2, fixture.processor.parameters, fixture.processor.parametersNA, fixture.ui,
                                    filters.base[2], filters.target[2], filters.main[2]);
        HostRecorder host{&fixture.processor, &fixture.processor.dummyProcessor};

        fixture.set ("f_type02", passType);
        runMessages (4 * kwpanel::ResetAttach::kPollIntervalMs);
        EXPECT_EQ (fixture.get ("dynamic_on02"), 0.0f) << passType;
        EXPECT_EQ (host.count ("value", "dynamic_on02"), 1) << "the host hears the switch-off";
        EXPECT_EQ (host.gestureCount(), 0) << "it follows the user's type change, no gesture of its own";

        // A static band only changes type.
        host.clear();
        fixture.set ("f_type02", 1.0f);
        fixture.set ("f_type02", passType);
        runMessages (4 * kwpanel::ResetAttach::kPollIntervalMs);
        EXPECT_EQ (host.count ("value", "dynamic_on02"), 0);
    }
}
