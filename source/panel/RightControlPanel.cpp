/*
 * Ties one set of dynamics controls to the parameters of one band at a time. attachGroup moves the
 * listener and rebuilds the attachments for a new band. Parameter callbacks, which may come from
 * any thread, only raise two atomic flags and request the deferred update. handleUpdate then
 * consumes the flags and sets the attack and release knobs to live or dimmed. Until the first
 * attachGroup, both knobs count as automatic.
 */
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

constexpr float kAutomaticAlpha = 0.5f;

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
    // Both flags start out true, so this first update sets up both time knobs. If no band is bound
    // by then, they become dimmed and disabled.
    update.request();
    setInterceptsMouseClicks (false, true); // clicks between the controls reach what lies below
}

RightControlPanel::~RightControlPanel()
{
    // The pending update is withdrawn first so that handleUpdate cannot run on a panel being torn
    // down. The attachments then go while the controls they refer to still exist.
    update.cancel();
    sliderAttachments.clear();
    boxAttachments.clear();
    buttonAttachments.clear();
}

void RightControlPanel::attachGroup (size_t band)
{
    // From here on the band returned by listenTo counts, not the argument, so the colours,
    // parameter IDs and getBand agree.
    band = bandListener.listenTo (band);

    for (auto* knob : {&attackKnob, &releaseKnob, &ratioKnob, &thresholdKnob})
        knob->setColourIdx (band);
    for (auto* box : {&directionBox, &autoAttackBox, &autoReleaseBox})
        box->setColourIdx (band);

    // The old attachments must go before new ones are made, otherwise a control could stay tied to
    // the previous band and change it too.
    sliderAttachments.clear();
    boxAttachments.clear();
    buttonAttachments.clear();

    // Controls and IDs are paired by position, so the order here must match the control lists
    // below. The buttons and the boxes share this list, which puts a button and a box on each of
    // the three parameters.
    const std::vector<std::string> choiceIDs{bandParameterID (kwp::directionType::ID, band),
                                             bandParameterID (kwp::autoAttack::ID, band),
                                             bandParameterID (kwp::autoRelease::ID, band)};
    attach ({&directionButton, &autoAttackButton, &autoReleaseButton}, choiceIDs, parametersRef, buttonAttachments);
    // Also paired by position: the ratio knob drives the parameter with kwp::flux::ID.
    attach ({&attackKnob.getSlider(), &releaseKnob.getSlider(), &ratioKnob.getSlider(), &thresholdKnob.getSlider()},
            {bandParameterID (kwp::attack::ID, band), bandParameterID (kwp::release::ID, band),
             bandParameterID (kwp::flux::ID, band), bandParameterID (kwp::threshold::ID, band)},
            parametersRef, sliderAttachments);
    attach ({&directionBox.getBox(), &autoAttackBox.getBox(), &autoReleaseBox.getBox()}, choiceIDs, parametersRef,
            boxAttachments);

    // updateTimeKnob ignores the parameters until this is set, so it comes before the update is
    // requested.
    isBound = true;
    requestTimesUpdate();
}

void RightControlPanel::requestTimesUpdate()
{
    // The flags are raised before the request, since an update that starts at once must already
    // find them set.
    toUpdateAttack.store (true);
    toUpdateRelease.store (true);
    update.request();
}

// The ID is ignored: a change of the bypass or of either automatic mode re-checks both time knobs,
// which costs little and needs no string comparison.
void RightControlPanel::parameterChanged (const juce::String&, float)
{
    // Any thread: flag only.
    requestTimesUpdate();
}

void RightControlPanel::updateTimeKnob (kwgui::TwoValueRotarySlider& knob, const char* autoStem)
{
    // The parameter, not the box: the box's own update may not have arrived yet. Unbound counts as automatic.
    const auto* p = isBound ? parametersRef.getParameter (bandParameterID (autoStem, bandListener.getBand())) : nullptr;
    // getValue is normalised to 0 to 1, so for a two-way choice off reads 0.0 and on reads 1.0,
    // with 0.5 splitting them. A parameter that is not found also counts as automatic.
    const bool automatic = p == nullptr || p->getValue() >= 0.5f;

    auto& slider = knob.getSlider();
    slider.setAlpha (automatic ? kAutomaticAlpha : 1.0f);
    slider.setEnabled (!automatic);
    // While automatic, the label keeps its last text. Setting it without a notification keeps the
    // refresh from being taken for a value typed by the user.
    if (!automatic)
        knob.getValueLabel().setText (knob.getDisplayValue (slider), juce::dontSendNotification);
}

void RightControlPanel::handleUpdate()
{
    // exchange reads and clears in one step, so a flag raised by another thread while the knob is
    // being updated survives for the next pass.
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
    // The layout is fixed and does not scale with the panel. Each button sits centred above its
    // knob to within half a pixel: direction at 130 + 27 = 157 over ratio at 124 + 33.5 = 157.5.
    // All four knobs end at y 127.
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
