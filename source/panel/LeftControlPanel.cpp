/*
 * Binds one set of controls to whichever band is selected and keeps their look in step with that
 * band. attachGroup moves the listener to the band, replaces the attachments and the two picture
 * buttons, then seeds the type state by calling parameterChanged itself. Later callbacks store the
 * type in atomics and request an update; handleUpdate then runs on the message thread, reads
 * bypass and frequency from the parameters, and dims or disables the controls. The power and solo
 * buttons do not exist before the first attachGroup.
 */
#include "panel/LeftControlPanel.h"

#include "parameters/ParameterIndex.h"
#include "gui/TypedValue.h"
#include "panel/Attach.h"
#include "panel/KnobSettings.h"
#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"

namespace kwpanel
{
namespace
{
using kwgui::multilingual::Labels;

constexpr const char* kFreqCharacters = "0123456789.kKABCDEFGabcdefg#";
constexpr const char* kGainCharacters = "-0123456789.";
constexpr const char* kQCharacters = "0123456789.";
// Also the threshold in handleUpdate, where a box is enabled only while its alpha is greater than
// this, so it must stay below 1.
constexpr float kBandOffAlpha = 0.5f;
} // namespace

// Sets up only what is the same for every band. No control is attached to a parameter here;
// attachGroup has to run before the controls show or change anything.
LeftControlPanel::LeftControlPanel (PluginProcessor& processor, kwgui::UIBase& base)
    : uiBase (base), parametersRef (processor.parameters), parametersNARef (processor.parametersNA),
      fTypeBox (kwp::fType::choices, base, Labels{2}), slopeBox (kwp::slope::choices, base, Labels{3}),
      lrTypeBox (kwp::lrType::choices, base, Labels{4}),
      bandSelector (kwstate::selectedBandIdx::choices, base, Labels{10}),
      freqKnob (kwgui::VantrelKnobLookAndFeel::big, "Freq", base, Labels{5}),
      gainKnob (kwgui::VantrelKnobLookAndFeel::big, "Gain", base, Labels{6}),
      qKnob (kwgui::VantrelKnobLookAndFeel::big, "Q", base, Labels{8}), pitchLabel (base, nullptr),
      resetComponent (processor.parameters, processor.parametersNA, base)
{
    for (auto* box : {&fTypeBox, &slopeBox, &lrTypeBox})
    {
        box->setVisible (true);
        box->getLAF().setItemWidth (100.0f);
        box->getLAF().setItemHeight (25);
    }
    fTypeBox.setFilterChoiceBox();
    fTypeBox.getFilterLAF().setItemWidth (175.0f);
    fTypeBox.getFilterLAF().setItemHeight (25);

    freqKnob.setTextToValue (frequencyOfText);
    freqKnob.setAllowedChars (kFreqCharacters);
    gainKnob.setAllowedChars (kGainCharacters);
    qKnob.setAllowedChars (kQCharacters);

    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&fTypeBox, &slopeBox, &lrTypeBox, &freqKnob, &gainKnob, &qKnob,
                                                 &bandSelector, &resetComponent, &pitchLabel})
        addAndMakeVisible (c);
    setInterceptsMouseClicks (false, true); // clicks between the controls reach what lies below
}

LeftControlPanel::~LeftControlPanel()
{
    // A pending handleUpdate must not run once the attachments and controls start to go.
    update.cancel();
    // Attachments go before the controls they hold.
    sliderAttachments.clear();
    boxAttachments.clear();
    buttonAttachments.clear();
}

double LeftControlPanel::frequencyOfText (const juce::String& text)
{
    // Note names are tried first, and only text that is not one is read as a number, so "A4" takes
    // the first path and "2k" the second, giving 2000.
    if (const auto f = parseFreqPitchString (text))
        return *f;
    return kwgui::parseTypedValue (text);
}

void LeftControlPanel::attachGroup (size_t band)
{
    // The band that listenTo returns is used from here on, not the argument, so that colours,
    // buttons and attachments agree with what the listener hears.
    band = bandListener.listenTo (band);

    for (auto* box : {&fTypeBox, &slopeBox, &lrTypeBox})
        box->setColourIdx (band);
    bandSelector.setColourIdx (band);
    for (auto* knob : {&freqKnob, &gainKnob, &qKnob})
        knob->setColourIdx (band);
    pitchLabel.nameLAF.setColourIdx (band);
    pitchLabel.repaint();
    resetComponent.bandIdx = band;

    // New buttons for every band: each shows its own band's pictures.
    buttonAttachments.clear();
    // The assignment destroys the previous band's button, which is why its attachment was cleared
    // first. The picture types of the bands follow one another, so band 3 takes kBandPower + 3.
    bypassButton = std::make_unique<kwgui::ImageToggleButton> (
        uiBase, kwgui::ImageToggleButton::Type (kwgui::ImageToggleButton::kBandPower + (int)band), Labels{0});
    soloButton = std::make_unique<kwgui::ImageToggleButton> (
        uiBase, kwgui::ImageToggleButton::Type (kwgui::ImageToggleButton::kBandSolo + (int)band), Labels{1});
    for (auto* b : {bypassButton.get(), soloButton.get()})
    {
        addAndMakeVisible (b);
        b->toFront (false);
    }

    // The boxes and knobs themselves stay. Their old attachments go before new ones are made, or a
    // control would write to two bands at once.
    boxAttachments.clear();
    sliderAttachments.clear();
    attach ({bypassButton.get(), soloButton.get()},
            {bandParameterID (kwp::bypass::ID, band), bandParameterID (kwp::solo::ID, band)}, parametersRef,
            buttonAttachments);
    attach ({&fTypeBox.getBox(), &slopeBox.getBox(), &lrTypeBox.getBox()},
            {bandParameterID (kwp::fType::ID, band), bandParameterID (kwp::slope::ID, band),
             bandParameterID (kwp::lrType::ID, band)},
            parametersRef, boxAttachments);
    // This parameter is the same for every band, but its attachment sits in boxAttachments and was
    // cleared with the others.
    attach ({&bandSelector.getBox()}, {kwstate::selectedBandIdx::ID}, parametersNARef, boxAttachments);
    attach ({&freqKnob.getSlider(), &gainKnob.getSlider(), &qKnob.getSlider()},
            {bandParameterID (kwp::freq::ID, band), bandParameterID (kwp::gain::ID, band),
             bandParameterID (kwp::Q::ID, band)},
            parametersRef, sliderAttachments);

    // Fills fType and hasGain for the new band without waiting for a change. parameterChanged
    // compares the identifier's number with the listener's band, so this works only after
    // listenTo.
    const juce::String fTypeID (bandParameterID (kwp::fType::ID, band));
    if (auto* p = parametersRef.getParameter (fTypeID))
        parameterChanged (fTypeID, p->convertFrom0to1 (p->getValue()));

    freqKnob.setDisplayMode (1);
    gainKnob.setDisplayMode (2);

    pitchLabel.freqParameter = parametersRef.getParameter (bandParameterID (kwp::freq::ID, band));
    if (auto* p = pitchLabel.freqParameter)
        pitchLabel.setFreq (p->convertFrom0to1 (p->getValue()));

    // The two new buttons have no bounds yet; resized gives them theirs and also applies the knob
    // settings again.
    resized();
    showKnobNames();
}

void LeftControlPanel::showKnobNames()
{
    for (auto* knob : {&freqKnob, &gainKnob, &qKnob})
    {
        knob->getNameLabel().setVisible (true);
        knob->getValueLabel().setVisible (false);
    }
}

void LeftControlPanel::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: store and flag only.
    if (parameterID.startsWith (kwp::fType::ID))
    {
        // The identifier ends in the band's number; a callback for a band other than the bound one
        // is dropped, so it cannot overwrite the type.
        if ((size_t)parameterID.getTrailingIntValue() != bandListener.getBand())
            return;
        const int type = kwp::parameterChoice (newValue, kwp::fType::choices.size());
        fType.store (type);
        hasGain.store (!kwp::fType::isPass (type));
        update.request();
    }
    else if (parameterID.startsWith (kwp::bypass::ID) || parameterID.startsWith (kwp::freq::ID))
    {
        // Nothing is stored for these two: handleUpdate reads their current values from the
        // parameters.
        update.request();
    }
}

void LeftControlPanel::handleUpdate()
{
    const int type = fType.load();
    const bool gain = hasGain.load();

    if (kwp::fType::isPass (type))
    {
        auto& box = fTypeBox.getBox();
        box.setEnabled (false);
        box.setLookAndFeel (&fTypeBox.getLAF());
        fTypeBox.setTooltip ("Current filter type (not changeable)");
    }
    else
    {
        fTypeBox.enableFilterType();
    }

    gainKnob.getNameLookAndFeel().setUseColourMap (gain);
    // Without gain, clicks pass through the knob. The second argument keeps its child components
    // out of mouse handling in both cases.
    gainKnob.setInterceptsMouseClicks (gain, false);
    gainKnob.getNameLabel().repaint();

    // The parameter, not the button: the button's own update may not have arrived yet.
    const auto* bypass = parametersRef.getParameter (bandParameterID (kwp::bypass::ID, bandListener.getBand()));
    const bool off = bypass != nullptr && bypass->getValue() >= 0.5f;
    const float a = off ? kBandOffAlpha : 1.0f;

    for (auto* box : {&fTypeBox, &slopeBox, &lrTypeBox})
    {
        box->setAlpha (a);
        // True only for alpha 1: a bypassed band has exactly kBandOffAlpha, which is not greater.
        box->setEnabled (a > kBandOffAlpha);
    }
    // Has to follow the loop, which has just enabled the type box again for a band that is not
    // bypassed. A pass filter on such a band goes from alpha 1 back to 0.5 and disabled here.
    if (!gain)
    {
        fTypeBox.setAlpha (kBandOffAlpha);
        fTypeBox.setEnabled (false);
    }

    for (auto* knob : {&freqKnob, &gainKnob, &qKnob})
    {
        for (auto* label : {&knob->getNameLabel(), &knob->getValueLabel()})
        {
            label->setAlpha (a);
            label->setEnabled (!off);
        }
        knob->setEnabled (!off);
    }

    pitchLabel.setAlpha (a);
    pitchLabel.setEnabled (!off);
    if (auto* p = pitchLabel.freqParameter)
        pitchLabel.setFreq (p->convertFrom0to1 (p->getValue()));

    repaint();
}

void LeftControlPanel::visibilityChanged()
{
    showKnobNames();
}

void LeftControlPanel::lookAndFeelChanged()
{
    // Runs on a change of the interface settings and at the end of each resized, so the inner
    // sliders take the current style and drag distance in both cases.
    for (auto* knob : {&freqKnob, &gainKnob, &qKnob})
        applyKnobSettings (knob->getSlider(), uiBase);
}

void LeftControlPanel::resized()
{
    if (bypassButton != nullptr)
        bypassButton->setBounds (15, 31, 20, 20);
    if (soloButton != nullptr)
        soloButton->setBounds (14, 97, 22, 22);
    fTypeBox.setBounds (274, 28, 80, 20);
    slopeBox.setBounds (274, 64, 80, 20);
    // Component bounds are whole numbers, so the half unit comes from a transform: the box is
    // drawn from 64.5 instead of 64.
    slopeBox.setTransform (juce::AffineTransform::translation (0.0f, 0.5f));
    lrTypeBox.setBounds (274, 100, 80, 20);
    freqKnob.setBounds (46, 25, 73, 95);
    qKnob.setBounds (117, 25, 73, 95);
    gainKnob.setBounds (188, 25, 73, 95);
    pitchLabel.setBounds (10, 63, 30, 22);

    lookAndFeelChanged();
}
} // namespace kwpanel
