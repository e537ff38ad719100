/*
 * Shows the dynamics controls of one band at a time, the same set of sliders and knobs being bound
 * again whenever the band changes. The constructor leaves them without parameters; attachGroup
 * stores the band index, swaps the attachments, copies the ranges for the automatic sliders and
 * ties the side-chain knobs to the band's link parameter. The two automatic sliders have no
 * attachment: their callbacks write the time parameter themselves and flag the band's time handler
 * during a drag. Those callbacks and the handler lookup share the stored band index, so it has to
 * be set before anything is bound.
 */
#include "panel/OldRightControlPanel.h"

#include <BinaryData.h>

#include "panel/Attach.h"
#include "panel/BandParameterListener.h"
#include "panel/KnobSettings.h"
#include "parameters/HostParameters.h"

namespace kwpanel
{
namespace
{
using kwgui::multilingual::Labels;
using Knob = kwgui::VantrelKnobLookAndFeel;
using Linear = kwgui::CompactLinearSliderLookAndFeel;

/** Full-range drag of the main time and knee sliders, whatever the knobs' sensitivity. */
constexpr int kTimeSliderDragPixels = 500;
} // namespace

OldRightControlPanel::OldRightControlPanel (PluginProcessor& processor, kwgui::UIBase& base)
    : processorRef (processor), uiBase (base), sideSoloButton (base, kwgui::ImageToggleButton::kSolo, Labels{15}),
      sideFreqKnob (Knob::middle, "FREQ", base, Labels{22}), sideQKnob (Knob::middle, "Q", base, Labels{23}),
      thresholdKnob (Knob::small, "Thresh", base, Labels{18}),
      kneeSlider ("Knee", base, Linear::horizontal, Labels{19}),
      attackSlider ("Attack", base, Linear::vertical, Labels{20}),
      targetAttackSlider ("Target", base, Linear::vertical, Labels{20}),
      releaseSlider ("Release", base, Linear::vertical, Labels{21}),
      targetReleaseSlider ("Target", base, Linear::vertical, Labels{20}),
      ratioSlider ("Ratio", base, Linear::horizontal, Labels{75}),
      deltaSlider ("Delta", base, Linear::horizontal, kwgui::multilingual::kNoTooltip),
      fluxSlider ("Ratio", base, Linear::vertical, Labels{20}),
      attackPeakSlider ("Peak", base, Linear::vertical, Labels{20}),
      attackRmsSlider ("Rms", base, Linear::vertical, Labels{20}),
      releasePeakSlider ("Peak", base, Linear::vertical, Labels{20}),
      releaseRmsSlider ("Rms", base, Linear::vertical, Labels{20}),
      attackMixSlider ("Mix", base, Linear::vertical, Labels{20}),
      releaseMixSlider ("Mix", base, Linear::vertical, Labels{20}),
      autoAttackSlider ("Attack", base, Linear::vertical, Labels{20}),
      autoReleaseSlider ("Release", base, Linear::vertical, Labels{20}),
      settingsButton (base, kwgui::SvgToggleButton::kSettings, Labels{65}),
      background (juce::ImageCache::getFromMemory (BinaryData::contol_panel_background_png,
                                                   BinaryData::contol_panel_background_pngSize))
{
    // Order matters here: a child added later lies in front, so the automatic sliders must follow
    // attackSlider and releaseSlider to receive the mouse in the area they share.
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &sideSoloButton,   &sideFreqKnob,       &sideQKnob,        &thresholdKnob,       &kneeSlider,
             &attackSlider,     &targetAttackSlider, &releaseSlider,    &targetReleaseSlider, &ratioSlider,
             &deltaSlider,      &fluxSlider,         &attackPeakSlider, &attackRmsSlider,     &releasePeakSlider,
             &releaseRmsSlider, &attackMixSlider,    &releaseMixSlider, &autoAttackSlider,    &autoReleaseSlider,
             &settingsButton})
        addAndMakeVisible (c);

    // The automatic sliders lie over the manual ones, invisible: dragging there sets the automatic base time.
    autoAttackSlider.setAlpha (0.0f);
    // Zero alpha removes only the drawing. The component still counts as visible and gets mouse
    // events, which setVisible (false) would stop.
    autoReleaseSlider.setAlpha (0.0f);
    setUpAutoSlider (autoAttackSlider, true);
    setUpAutoSlider (autoReleaseSlider, false);

    updateMouseDragSensitivity();
}

OldRightControlPanel::~OldRightControlPanel()
{
    // The callbacks capture this and reach into the processor, so they go first. The attachments
    // are then released while the sliders they refer to still exist, whatever the order in which
    // the members are declared.
    for (auto* s : {&autoAttackSlider, &autoReleaseSlider})
    {
        s->getSlider().onValueChange = nullptr;
        s->getSlider().onDragStart = nullptr;
        s->getSlider().onDragEnd = nullptr;
    }
    linkAttachment.reset();
    sliderAttachments.clear();
}

// Looks the handler up by the current band on each call, so callbacks installed once in the
// constructor follow every later band change.
kwp::OrvaneParaHandler& OldRightControlPanel::timeHandler (bool attack) const
{
    auto& controller = processorRef.controller;
    return attack ? controller.attackHandlers[bandIdx] : controller.releaseHandlers[bandIdx];
}

void OldRightControlPanel::writeAutoTime (kwgui::CompactLinearSlider& slider, bool attack)
{
    // The host-facing setter takes a normalised 0 to 1 value, hence the conversion from the
    // slider's time. Without a parameter nothing is written.
    if (auto* p = autoTimeParameter (attack))
        p->setValueNotifyingHost (p->convertTo0to1 ((float)slider.getSlider().getValue()));
}

void OldRightControlPanel::setUpAutoSlider (kwgui::CompactLinearSlider& slider, bool attack)
{
    auto& s = slider.getSlider();
    s.onValueChange = [this, &slider, attack] { writeAutoTime (slider, attack); };
    // While the user drags, the handler must not overwrite the time with the computed one.
    s.onDragStart = [this, attack] { timeHandler (attack).isManualEdit = true; };
    s.onDragEnd = [this, &slider, attack]
    {
        // The flag is cleared before the last write, so the time on which the drag ended is
        // written once more after manual editing is over.
        timeHandler (attack).isManualEdit = false;
        writeAutoTime (slider, attack);
    };
}

void OldRightControlPanel::attachGroup (size_t band)
{
    jassert (band < kwp::kNumBands);
    // The assertion is active only in debug builds; this clamp keeps the index valid in release
    // builds too. A band equal to kNumBands becomes kNumBands - 1, the last one.
    bandIdx = std::min (band, kwp::kNumBands - 1);

    for (auto* knob : {&sideFreqKnob, &sideQKnob, &thresholdKnob})
        knob->setColourIdx (bandIdx);
    for (auto* s : {&kneeSlider, &attackSlider, &targetAttackSlider, &releaseSlider, &targetReleaseSlider, &ratioSlider,
                    &deltaSlider, &fluxSlider, &attackPeakSlider, &attackRmsSlider, &releasePeakSlider,
                    &releaseRmsSlider, &attackMixSlider, &releaseMixSlider, &autoAttackSlider, &autoReleaseSlider})
        s->setColourIdx (bandIdx);

    // The previous band's attachments must go before new ones are made, or one slider would stay
    // bound to the parameters of two bands.
    sliderAttachments.clear();
    const auto id = [this] (const char* stem) { return bandParameterID (stem, bandIdx); };
    // Sliders and IDs are two parallel lists matched by position: the third slider,
    // targetAttackSlider, belongs to the third ID, targetAttackParam. Insert or remove entries in
    // both at the same place.
    attach ({&kneeSlider.getSlider(), &attackSlider.getSlider(), &targetAttackSlider.getSlider(),
             &releaseSlider.getSlider(), &targetReleaseSlider.getSlider(), &ratioSlider.getSlider(),
             &deltaSlider.getSlider(), &fluxSlider.getSlider(), &attackPeakSlider.getSlider(),
             &attackRmsSlider.getSlider(), &releasePeakSlider.getSlider(), &releaseRmsSlider.getSlider(),
             &attackMixSlider.getSlider(), &releaseMixSlider.getSlider(), &sideFreqKnob.getSlider(),
             &sideQKnob.getSlider(), &thresholdKnob.getSlider()},
            {id (kwp::kneeW::ID), id (kwp::attack::ID), id (kwp::targetAttackParam::ID), id (kwp::release::ID),
             id (kwp::targetReleaseParam::ID), id (kwp::ratio::ID), id (kwp::thresholdDelta::ID), id (kwp::flux::ID),
             id (kwp::attackPeakSmoothParam::ID), id (kwp::attackRmsSmoothParam::ID),
             id (kwp::releasePeakSmoothParam::ID), id (kwp::releaseRmsSmoothParam::ID), id (kwp::attackMixParam::ID),
             id (kwp::releaseMixParam::ID), id (kwp::sideFreq::ID), id (kwp::sideQ::ID), id (kwp::threshold::ID)},
            processorRef.parameters, sliderAttachments);

    // The automatic sliders take the range of the handler's time copy; the copy never moves them (so they need
    // no listener on it, which the engine may set from the audio thread).
    for (const bool attack : {true, false})
    {
        auto* p = autoTimeParameter (attack);
        if (p == nullptr)
            continue;
        auto& slider = (attack ? autoAttackSlider : autoReleaseSlider).getSlider();
        const auto& r = p->getNormalisableRange();
        // Copied field by field because the slider needs a double range and the parameter has a
        // float one. Keeping interval and skew makes slider values agree with the conversion in
        // writeAutoTime.
        juce::NormalisableRange<double> range (r.start, r.end, r.interval, r.skew, r.symmetricSkew);
        slider.setNormalisableRange (range);
    }

    sideFreqKnob.setDisplayMode (1);
    thresholdKnob.setDisplayMode (2);
    // Called by hand because a band change does not alter the panel's visibility, so JUCE would
    // not call it. On a hidden panel it returns at once and runs again when the panel is shown.
    visibilityChanged();

    // A band whose side-chain filter follows the band itself has no side-chain controls of its own.
    linkAttachment.reset();
    linkAttachment = kwgui::ParameterAttachment::forTree (processorRef.parameters, id (kwp::singleDynLink::ID),
                                                          [this] (float v)
                                                          {
                                                              // A link value of 0 shows both knobs; 0.5 and above,
                                                              // so also 1, hides them.
                                                              sideFreqKnob.setVisible (v < 0.5f);
                                                              sideQKnob.setVisible (v < 0.5f);
                                                          });
    // Applies the parameter's present value at once; otherwise the knobs would keep the previous
    // band's visibility until the link next changed.
    if (linkAttachment != nullptr)
        linkAttachment->sendInitialUpdate();
}

void OldRightControlPanel::updateMouseDragSensitivity()
{
    for (auto* knob : {&sideFreqKnob, &sideQKnob, &thresholdKnob})
        applyKnobSettings (knob->getSlider(), uiBase);
    // The figure is the drag distance for the full range: at 500 pixels, a 50 pixel drag covers a
    // tenth of the slider's travel.
    for (auto* s : {&kneeSlider, &attackSlider, &releaseSlider, &autoAttackSlider})
        s->getSlider().setMouseDragSensitivity (kTimeSliderDragPixels);
}

void OldRightControlPanel::visibilityChanged()
{
    if (!isVisible())
        return;
    for (auto* knob : {&sideFreqKnob, &sideQKnob})
    {
        knob->getNameLabel().setVisible (true);
        knob->getValueLabel().setVisible (false);
    }
}

void OldRightControlPanel::lookAndFeelChanged()
{
    updateMouseDragSensitivity();
}

void OldRightControlPanel::paint (juce::Graphics& g)
{
    if (!getLocalBounds().isEmpty())
        g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void OldRightControlPanel::resized()
{
    thresholdKnob.setBounds (540, 37, 68, 95);
    // Columns are 45 pixels apart and 44 wide, leaving a one pixel gap: 2, 47, 92 and so on. The
    // negative y puts the top 14 pixels above the panel's edge, and the bottom falls at 133. Each
    // automatic slider must keep the same x as its manual partner, or drags would miss it.
    const auto place = [] (kwgui::CompactLinearSlider& s, int x) { s.setBounds (x, -14, 44, 147); };
    place (attackSlider, 2);
    place (autoAttackSlider, 2);
    place (targetAttackSlider, 47);
    place (attackPeakSlider, 92);
    place (attackRmsSlider, 137);
    place (attackMixSlider, 182);
    place (releaseSlider, 227);
    place (autoReleaseSlider, 227);
    place (targetReleaseSlider, 272);
    place (releasePeakSlider, 317);
    place (releaseRmsSlider, 362);
    place (releaseMixSlider, 407);
    place (fluxSlider, 497);
    updateMouseDragSensitivity();
}
} // namespace kwpanel
