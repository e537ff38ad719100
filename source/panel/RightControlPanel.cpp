#include "panel/RightControlPanel.h"

#include "panel/Attach.h"
#include "panel/KnobSettings.h"
#include "parameters/HostParameters.h"

namespace kwpanel
{
namespace
{
using kwgui::multilingual::Labels;
using Knob = kwgui::VantrelKnobLookAndFeel;

constexpr float kDimmedAlpha = 0.5f;

std::string id (const char* stem, size_t band)
{
    return kwp::appendSuffix (stem, band);
}
} // namespace

RightControlPanel::RightControlPanel (PluginProcessor& processor, kwgui::UIBase& base)
    : uiBase (base), parametersRef (processor.parameters),
      directionButton (base, kwgui::ImageToggleButton::kBoom, Labels{76}),
      autoAttackButton (base, kwgui::ImageToggleButton::kAuto, Labels{77}),
      autoReleaseButton (base, kwgui::ImageToggleButton::kAuto, Labels{78}),
      directionBox (kwp::directionType::choices, base, Labels{76}),
      autoAttackBox (kwp::autoAttack::choices, base, Labels{77}),
      autoReleaseBox (kwp::autoRelease::choices, base, Labels{78}), ratioKnob (Knob::middle, "Ratio", base, Labels{75}),
      thresholdKnob (Knob::small, "Thresh", base, Labels{18}), attackKnob (Knob::middle, "Attack", base, Labels{20}),
      releaseKnob (Knob::middle, "Release", base, Labels{21})
{
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &directionButton, &autoAttackButton, &autoReleaseButton, &ratioKnob, &thresholdKnob, &attackKnob,
             &releaseKnob, &directionBox, &autoAttackBox, &autoReleaseBox})
        addAndMakeVisible (c);

    ratioKnob.setDisplayMode (4);
    thresholdKnob.setDisplayMode (2);
    attackKnob.setDisplayMode (4);
    releaseKnob.setDisplayMode (4);
    ratioKnob.setPercentInput (true);
    attackKnob.setPercentInputRounded (true);
    releaseKnob.setPercentInputRounded (true);

    for (auto* box : {&directionBox, &autoAttackBox, &autoReleaseBox})
    {
        box->getLAF().setItemWidth (80.0f);
        box->getLAF().setItemHeight (25);
    }
    update.request();
    setInterceptsMouseClicks (false, true); // clicks between the controls reach what lies below
}

RightControlPanel::~RightControlPanel()
{
    if (isBound)
        listenToBand (bandIdx.load(), false);
    update.cancel();
    sliderAttachments.clear();
    boxAttachments.clear();
    buttonAttachments.clear();
}

void RightControlPanel::listenToBand (size_t band, bool listen)
{
    for (const auto* stem : {kwp::bypass::ID, kwp::autoAttack::ID, kwp::autoRelease::ID})
    {
        const juce::String parameterID (id (stem, band));
        if (listen)
            parametersRef.addParameterListener (parameterID, this);
        else
            parametersRef.removeParameterListener (parameterID, this);
    }
}

void RightControlPanel::attachGroup (size_t band)
{
    jassert (band < kwp::kNumBands);
    band = std::min (band, kwp::kNumBands - 1);

    if (isBound)
        listenToBand (bandIdx.load(), false);
    bandIdx.store (band);

    for (auto* knob : {&attackKnob, &releaseKnob, &ratioKnob, &thresholdKnob})
        knob->setColourIdx (band);
    for (auto* box : {&directionBox, &autoAttackBox, &autoReleaseBox})
        box->setColourIdx (band);

    sliderAttachments.clear();
    boxAttachments.clear();
    buttonAttachments.clear();

    const std::vector<std::string> choiceIDs{id (kwp::directionType::ID, band), id (kwp::autoAttack::ID, band),
                                             id (kwp::autoRelease::ID, band)};
    attach ({&directionButton, &autoAttackButton, &autoReleaseButton}, choiceIDs, parametersRef, buttonAttachments);
    attach ({&attackKnob.getSlider(), &releaseKnob.getSlider(), &ratioKnob.getSlider(), &thresholdKnob.getSlider()},
            {id (kwp::attack::ID, band), id (kwp::release::ID, band), id (kwp::flux::ID, band),
             id (kwp::threshold::ID, band)},
            parametersRef, sliderAttachments);
    attach ({&directionBox.getBox(), &autoAttackBox.getBox(), &autoReleaseBox.getBox()}, choiceIDs, parametersRef,
            boxAttachments);

    listenToBand (band, true);
    isBound = true;
    requestTimesUpdate();
}

void RightControlPanel::requestTimesUpdate()
{
    toUpdateAttack.store (true);
    toUpdateRelease.store (true);
    update.request();
}

void RightControlPanel::parameterChanged (const juce::String&, float)
{
    // Any thread: flag only.
    requestTimesUpdate();
}

void RightControlPanel::updateTimeKnob (kwgui::TwoValueRotarySlider& knob, const char* autoStem)
{
    // The parameter, not the box: the box's own update may not have arrived yet. Unbound counts as automatic.
    const auto* p = isBound ? parametersRef.getParameter (juce::String (id (autoStem, bandIdx.load()))) : nullptr;
    const bool automatic = p == nullptr || p->getValue() >= 0.5f;

    auto& slider = knob.getSlider();
    slider.setAlpha (automatic ? kDimmedAlpha : 1.0f);
    slider.setEnabled (!automatic);
    if (!automatic)
        knob.getValueLabel().setText (knob.getDisplayValue (slider), juce::dontSendNotification);
}

void RightControlPanel::handleUpdate()
{
    if (toUpdateAttack.exchange (false))
        updateTimeKnob (attackKnob, kwp::autoAttack::ID);
    if (toUpdateRelease.exchange (false))
        updateTimeKnob (releaseKnob, kwp::autoRelease::ID);
    showKnobNames();
    repaint();
}

void RightControlPanel::showKnobNames()
{
    for (auto* knob : {&ratioKnob, &thresholdKnob, &attackKnob, &releaseKnob})
    {
        knob->getNameLabel().setVisible (true);
        knob->getValueLabel().setVisible (false);
    }
}

void RightControlPanel::visibilityChanged()
{
    showKnobNames();
}

void RightControlPanel::lookAndFeelChanged()
{
    for (auto* knob : {&thresholdKnob, &ratioKnob, &attackKnob, &releaseKnob})
        applyKnobSettings (knob->getSlider(), uiBase);
}

void RightControlPanel::resized()
{
    directionButton.setBounds (130, 0, 54, 23);
    autoAttackButton.setBounds (213, 0, 54, 23);
    autoReleaseButton.setBounds (296, 0, 54, 23);
    thresholdKnob.setBounds (25, 24, 76, 103);
    ratioKnob.setBounds (124, 33, 67, 94);
    attackKnob.setBounds (207, 33, 67, 94);
    releaseKnob.setBounds (290, 33, 67, 94);

    lookAndFeelChanged();
}
} // namespace kwpanel
