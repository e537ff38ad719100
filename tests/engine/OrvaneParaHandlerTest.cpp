#include "engine/CrestFreqManager.h"
#include "engine/EmbeddedText.h"
#include "engine/OrvaneParaHandler.h"
#include "parameters/HostParameters.h"
#include "state/DummyProcessor.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <memory>

namespace
{
juce::NormalisableRange<float> attackRange()
{
    return {5.f, 4000.f, 0.1f, 0.30103f};
}
juce::NormalisableRange<float> amountRange (float interval)
{
    return {0.f, 1.f, interval, 1.f};
}

/** The band's attack-side parameters, standalone (as the host tree would hold them). */
struct AttackParameters
{
    juce::AudioParameterFloat time{juce::ParameterID{"attack00", 1}, "Attack", attackRange(), 100.f};
    juce::AudioParameterFloat target{juce::ParameterID{"targetAttackParam00", 1}, "Target Attack", attackRange(),
                                     100.f};
    juce::AudioParameterFloat peak{juce::ParameterID{"attackPeakSmoothParam00", 1}, "Attack Peak Smooth",
                                   amountRange (0.001f), 0.f};
    juce::AudioParameterFloat rms{juce::ParameterID{"attackRmsSmoothParam00", 1}, "Attack Rms Smooth",
                                  amountRange (0.001f), 0.f};
    juce::AudioParameterFloat mix{juce::ParameterID{"attackMixParam00", 1}, "Attack Mix", amountRange (0.01f), 0.f};
    juce::AudioParameterChoice choice{juce::ParameterID{"autoAttack00", 1}, "Auto Attack", {"DIRECT", "AUTO"}, 0};
};

void setPlain (juce::AudioParameterFloat& p, float value)
{
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

class AutoAttackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.setGroups ({{"Attack", 4}, {"Release", 4}});
        manager.loadPresetText (kwtest::embeddedText ("def_att.xml"), 0);
        manager.loadPresetText (kwtest::embeddedText ("def_rel.xml"), 1);
        // what the controller does at the top of its first block
        for (auto* g : manager.getGroups())
            g->updateCurrentValues();

        handler.setParams (manager, "attack", &p.time, &p.target, &p.peak, &p.rms, &p.mix, &p.choice);
    }

    void selectAuto (bool on) { p.choice.setValueNotifyingHost (on ? 1.f : 0.f); }

    kwp::CrestFreqManager manager;
    AttackParameters p;
    kwp::OrvaneParaHandler handler;
};
} // namespace

TEST (CrestFreqManager, TablesReachTheCurrentVectorsOnlyThroughTheAudioCopy)
{
    kwp::CrestFreqManager manager;
    manager.setGroups ({{"Attack", 4}, {"Release", 4}});
    ASSERT_EQ (manager.getGroups().size(), 2);
    EXPECT_EQ (manager.getTree().getChild (1).getType().toString(), "Release");

    manager.loadPresetText (kwtest::embeddedText ("def_rel.xml"), 1);
    auto& release = *manager.getGroups()[1];
    EXPECT_TRUE (release.isUpdatePending());
    EXPECT_EQ (release.getMains()[0], 0.f); // still the old values until the copy

    release.updateCurrentValues();
    EXPECT_FALSE (release.isUpdatePending());
    const float mains[] = {4000.f, 3000.f, 1500.f, 1000.f};
    const float rmses[] = {0.4f, 0.47f, 0.41f, 0.39f};
    for (size_t r = 0; r < 4; ++r)
    {
        EXPECT_NEAR (release.getMains()[r], mains[r], 1e-3);
        EXPECT_NEAR (release.getRmses()[r], rmses[r], 1e-6);
    }
    const float edges[] = {120.f, 160.f, 400.f, 600.f, 3200.f, 3800.f};
    ASSERT_EQ (release.getCrossPoints().size(), 6u);
    for (size_t e = 0; e < 6; ++e)
        EXPECT_FLOAT_EQ (release.getCrossPoints()[e], edges[e]);

    // the attack group was not touched
    EXPECT_FALSE (manager.getGroups()[0]->isUpdatePending());

    // a missing table (empty text) zeroes the group
    manager.loadPresetText ({}, 1);
    release.updateCurrentValues();
    for (size_t r = 0; r < 4; ++r)
        EXPECT_EQ (release.getMains()[r], 0.f);
    for (const auto e : release.getCrossPoints())
        EXPECT_EQ (e, 0.f);

    manager.loadPresetText (kwtest::embeddedText ("def_att.xml"), 7); // no such group: ignored
}

TEST_F (AutoAttackTest, FrequencyPicksRegionsAndCrossFades)
{
    struct Case
    {
        float hz, main, target, peak, rms, mix;
    };
    const Case cases[] = {
        {100.f, 1150.f, 150.f, 0.99f, 0.99f, 0.65f}, {140.f, 875.f, 105.f, 0.985f, 0.985f, 0.49f},
        {160.f, 600.f, 60.f, 0.98f, 0.98f, 0.33f},   {500.f, 400.f, 40.f, 0.985f, 0.985f, 0.375f},
        {3800.f, 165.f, 16.5f, 1.f, 1.f, 0.35f},     {15000.f, 165.f, 16.5f, 1.f, 1.f, 0.35f},
    };
    selectAuto (true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        handler.setFrequency (c.hz);
        handler.handleAsyncUpdate();
        EXPECT_NEAR (handler.getMainParameter()->get(), c.main, 0.051);
        EXPECT_NEAR (p.target.get(), c.target, 0.051);
        EXPECT_NEAR (p.peak.get(), c.peak, 0.0006);
        EXPECT_NEAR (p.rms.get(), c.rms, 0.0006);
        EXPECT_NEAR (p.mix.get(), c.mix, 0.0051);
    }
}

TEST_F (AutoAttackTest, DirectIgnoresUpdatesAndKeepsTheFrequencyPending)
{
    selectAuto (false);
    handler.setFrequency (3800.f);
    handler.handleAsyncUpdate();
    EXPECT_FLOAT_EQ (p.target.get(), 100.f);
    EXPECT_FLOAT_EQ (p.time.get(), 100.f);

    selectAuto (true);
    handler.handleAsyncUpdate();
    EXPECT_NEAR (p.target.get(), 16.5f, 0.051);
}

TEST_F (AutoAttackTest, CrestMovesTheTimeFromMainTowardTarget)
{
    selectAuto (true);
    setPlain (*handler.getMainParameter(), 1000.f);
    setPlain (p.target, 200.f);
    setPlain (p.peak, 0.f);
    setPlain (p.rms, 0.f);

    // settles both one-pole tracks (coefficient 0.9) onto constant inputs
    const auto settle = [this] (float peakDb, float reduction)
    {
        for (int i = 0; i < 600; ++i)
            handler.updateAutoValue (peakDb, reduction);
        return handler.getAutoValue();
    };

    struct Case
    {
        float mix, peakDb, reduction, crest;
    };
    const Case cases[] = {
        {1.f, 20.f, 10.f, 2.f},  // crest 2 with full mix: half-way
        {0.5f, 20.f, 10.f, 2.f}, // half the mix: a quarter of the way
        {0.f, 30.f, 10.f, 3.f},  // no mix: main whatever the crest
        {1.f, -6.f, 10.f, 1.f},  // peaks below full scale: the peak track rests on the reduction
        {1.f, 15.f, 10.f, 1.5f}, // peaks above full scale by more than the reduction
        {1.f, -20.f, 0.f, 0.f},  // no reduction: crest 0
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mix " << c.mix << " peak " << c.peakDb << " reduction " << c.reduction);
        setPlain (p.mix, c.mix);
        const auto expected = c.crest > 1.f ? 1000.f + c.mix * (200.f - 1000.f) * (1.f - 1.f / c.crest) : 1000.f;
        EXPECT_NEAR (settle (c.peakDb, c.reduction), expected, 0.01);
    }
}

TEST_F (AutoAttackTest, ComputedTimeReachesTheTimeParameterOnTheMessageThread)
{
    selectAuto (true);
    handler.setFrequency (100.f); // region 0: main 1150, target 150, mix 0.65
    handler.updateAutoValue (-240.f, 0.f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_NEAR (handler.getMainParameter()->get(), 1150.f, 0.051);
    // that first time was computed from the main value before the region was applied
    EXPECT_NEAR (p.time.get(), 100.f, 0.051);

    handler.updateAutoValue (-240.f, 0.f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_NEAR (p.time.get(), 1150.f, 0.051);

    // a sudden reduction raises the crest and shortens the time, below main but not past target
    for (int i = 0; i < 5; ++i)
        handler.updateAutoValue (0.f, 12.f);
    const auto value = handler.getAutoValue();
    EXPECT_LT (value, 1150.f - 1.f);
    EXPECT_GE (value, 1150.f - 0.65f * 1000.f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_NEAR (p.time.get(), value, 0.051);

    // while the editor drags the main slider, updates leave the time parameter alone
    handler.isManualEdit = true;
    setPlain (p.time, 300.f);
    handler.updateAutoValue (0.f, 12.f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_NEAR (p.time.get(), 300.f, 0.051);
    handler.isManualEdit = false;
}

TEST_F (AutoAttackTest, MainSliderDrivesTheTimeOnlyInAuto)
{
    selectAuto (true);
    setPlain (*handler.getMainParameter(), 250.f);
    EXPECT_NEAR (p.time.get(), 250.f, 0.051);

    selectAuto (false);
    setPlain (*handler.getMainParameter(), 700.f);
    EXPECT_NEAR (p.time.get(), 250.f, 0.051);
}

TEST (OrvaneParaHandler, UnboundOrGroupLessHandlersDoNothing)
{
    kwp::OrvaneParaHandler unbound;
    unbound.updateAutoValue (0.f, 10.f);
    unbound.setFrequency (100.f);
    unbound.handleAsyncUpdate();
    EXPECT_EQ (unbound.getMainParameter(), nullptr);

    kwp::CrestFreqManager empty; // no groups at all
    AttackParameters p;
    kwp::OrvaneParaHandler handler;
    handler.setParams (empty, "Attack", &p.time, &p.target, &p.peak, &p.rms, &p.mix, &p.choice);
    p.choice.setValueNotifyingHost (1.f);
    handler.setFrequency (100.f);
    handler.handleAsyncUpdate();
    EXPECT_FLOAT_EQ (p.target.get(), 100.f);

    // an unknown group name binds the first group
    kwp::CrestFreqManager manager;
    manager.setGroups ({{"Attack", 4}, {"Release", 4}});
    manager.loadPresetText (kwtest::embeddedText ("def_att.xml"), 0);
    manager.getGroups()[0]->updateCurrentValues();
    handler.setParams (manager, "Sustain", &p.time, &p.target, &p.peak, &p.rms, &p.mix, &p.choice);
    handler.setFrequency (100.f);
    handler.handleAsyncUpdate();
    EXPECT_NEAR (p.target.get(), 150.f, 0.051);
}

TEST (OrvaneParaHandler, DrivesTheHostTreesReleaseParameters)
{
    kwstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState parameters (processor, nullptr, "OrvaneParameters", kwp::getParameterLayout());
    const auto floatParameter = [&parameters] (const juce::String& id)
    {
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (parameters.getParameter (id));
        EXPECT_NE (p, nullptr) << id;
        return p;
    };
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter ("autoRelease03"));
    ASSERT_NE (choice, nullptr);

    kwp::CrestFreqManager manager;
    manager.setGroups ({{"Attack", 4}, {"Release", 4}});
    manager.loadPresetText (kwtest::embeddedText ("def_att.xml"), 0);
    manager.loadPresetText (kwtest::embeddedText ("def_rel.xml"), 1);
    for (auto* g : manager.getGroups())
        g->updateCurrentValues();

    kwp::OrvaneParaHandler handler;
    handler.setParams (manager, "Release", floatParameter ("release03"), floatParameter ("targetReleaseParam03"),
                       floatParameter ("releasePeakSmoothParam03"), floatParameter ("releaseRmsSmoothParam03"),
                       floatParameter ("releaseMixParam03"), choice);
    ASSERT_NE (handler.getMainParameter(), nullptr);
    EXPECT_EQ (handler.getMainParameter()->getParameterID(), "release03");
    EXPECT_NEAR (handler.getMainParameter()->get(), 500.f, 0.051); // the release default

    choice->setValueNotifyingHost (1.f);
    struct Case
    {
        float hz, main, target, peak, rms, mix;
    };
    for (const auto& c :
         {Case{100.f, 4000.f, 830.f, 0.99f, 0.4f, 0.82f}, Case{3800.f, 1000.f, 115.f, 0.82f, 0.39f, 1.f}})
    {
        SCOPED_TRACE (c.hz);
        handler.setFrequency (c.hz);
        handler.updateAutoValue (-240.f, 0.f); // no reduction: the time rests at main
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        handler.updateAutoValue (-240.f, 0.f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        EXPECT_NEAR (handler.getMainParameter()->get(), c.main, 0.051);
        EXPECT_NEAR (parameters.getRawParameterValue ("targetReleaseParam03")->load(), c.target, 0.051);
        EXPECT_NEAR (parameters.getRawParameterValue ("releasePeakSmoothParam03")->load(), c.peak, 0.0006);
        EXPECT_NEAR (parameters.getRawParameterValue ("releaseRmsSmoothParam03")->load(), c.rms, 0.0006);
        EXPECT_NEAR (parameters.getRawParameterValue ("releaseMixParam03")->load(), c.mix, 0.0051);
        // the tree (and through it the engine's listeners) sees the computed time
        EXPECT_NEAR (parameters.getRawParameterValue ("release03")->load(), c.main, 0.051);
    }
}
