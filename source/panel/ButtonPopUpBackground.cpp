/*
 * Builds the content of one band's pop-up and keeps it in step with that band's parameters.
 * Attachments tie the buttons, boxes and three knobs to the parameters; the knobs stay off screen
 * and lend only their value texts, so mouse events over a text are found by position and passed to
 * the knob's slider. Filter type and bypass changes may arrive on any thread: the listener stores
 * a flag and requests an update, and the update then sets what is enabled and dimmed. The
 * constructor runs that update once itself, and the destructor stops listeners and updates before
 * it releases labels and attachments.
 */
#include "panel/ButtonPopUpBackground.h"

#include "parameters/ParameterIndex.h"
#include "gui/EmbeddedFonts.h"
#include "gui/EmbeddedImage.h"
#include "panel/Attach.h"
#include "panel/BandParameterListener.h"
#include "panel/KnobSettings.h"
#include "panel/LeftControlPanel.h"
#include "parameters/HostParameters.h"

namespace kwpanel
{
namespace
{
using kwgui::multilingual::Labels;

// Must stay below 1: handleUpdate enables the knobs only while the alpha is above this value, so
// at 1 they would stay disabled even without bypass.
constexpr float kPopUpBypassedAlpha = 0.5f;
constexpr float kValueFontHeight = 16.0f;
// The value texts drag their knob over the whole range in this many pixels.
constexpr double kValueDragDistance = 3000.0;
constexpr float kBackgroundOpacity = 0.75f;
} // namespace

ButtonPopUpBackground::ButtonPopUpBackground (PluginProcessor& processor, size_t band,
                                              juce::AudioProcessorValueTreeState& parameters,
                                              juce::AudioProcessorValueTreeState& parametersNA, kwgui::UIBase& base)
    : backgroundImage (kwgui::loadEmbeddedImage ("button_popup_background_png")), bandIdx (band),
      parametersRef (parameters), parametersNARef (parametersNA), uiBase (base),
      bypassButton (base, kwgui::ImageToggleButton::Type (kwgui::ImageToggleButton::kBandPower + (int)band), Labels{0}),
      soloButton (base, kwgui::ImageToggleButton::Type (kwgui::ImageToggleButton::kBandSolo + (int)band), Labels{1}),
      typeBox (kwp::fType::choices, base, Labels{2}), slopeBox (kwp::slope::choices, base, Labels{3}),
      stereoBox (kwp::lrType::choices, base, Labels{4}), removeButton (parameters, parametersNA, base),
      freqKnob (kwgui::VantrelKnobLookAndFeel::big, "FREQ", base, Labels{5}),
      gainKnob (kwgui::VantrelKnobLookAndFeel::big, "GAIN", base, Labels{6}),
      qKnob (kwgui::VantrelKnobLookAndFeel::big, "Q", base, Labels{8}),
      pitchLabel (base, parameters.getParameter (bandParameterID (kwp::freq::ID, band))),
      freqLabel (freqKnob.getValueLabel()), gainLabel (gainKnob.getValueLabel()), qLabel (qKnob.getValueLabel()),
      fTypeID (bandParameterID (kwp::fType::ID, band)), bypassID (bandParameterID (kwp::bypass::ID, band))
{
    juce::ignoreUnused (processor);
    removeButton.bandIdx = band;

    addAndMakeVisible (bypassButton);
    addAndMakeVisible (soloButton);
    // Controls and parameter IDs are paired by position, so both lists must keep the same order;
    // the same holds for the boxes and knobs below.
    attach ({&bypassButton, &soloButton},
            {bandParameterID (kwp::bypass::ID, band), bandParameterID (kwp::solo::ID, band)}, parametersRef,
            buttonAttachments);
    bypassButton.onClick = [this] { update.request(); };

    for (auto* box : {&typeBox, &slopeBox, &stereoBox})
    {
        addAndMakeVisible (box);
        box->setColourIdx (band);
    }
    attach ({&typeBox.getBox(), &slopeBox.getBox(), &stereoBox.getBox()},
            {bandParameterID (kwp::fType::ID, band), bandParameterID (kwp::slope::ID, band),
             bandParameterID (kwp::lrType::ID, band)},
            parametersRef, boxAttachments);

    // A listener hears only later changes, so the current type is fed in by hand. Registering
    // before reading means a change in between is not missed.
    parametersRef.addParameterListener (fTypeID, this);
    if (auto* value = parametersRef.getRawParameterValue (fTypeID))
        parameterChanged (fTypeID, value->load());

    for (auto* box : {&typeBox, &slopeBox, &stereoBox})
    {
        box->getLAF().setItemWidth (100.0f);
        box->getLAF().setItemHeight (25);
    }
    typeBox.getFilterLAF().setItemWidth (175.0f);
    typeBox.getFilterLAF().setItemHeight (25);
    typeBox.setFilterChoiceBox();

    // Display modes first: the attachments set the first value texts.
    freqKnob.setTextToValue (LeftControlPanel::frequencyOfText);
    freqKnob.setDisplayMode (1);
    gainKnob.setDisplayMode (2);
    attach ({&freqKnob.getSlider(), &gainKnob.getSlider(), &qKnob.getSlider()},
            {bandParameterID (kwp::freq::ID, band), bandParameterID (kwp::gain::ID, band),
             bandParameterID (kwp::Q::ID, band)},
            parametersRef, sliderAttachments);

    // Only the knobs' value texts are shown: they move into the pop-up; the knobs stay off screen.
    for (auto* label : {&freqLabel, &gainLabel, &qLabel})
    {
        addAndMakeVisible (label);
        // The texts let the mouse through to this component, whose handlers pick the knob by
        // position. If they took clicks themselves, the forwarding in mouseDown would not see
        // them.
        label->setInterceptsMouseClicks (false, false);
        label->setFont (kwgui::getNunitoFont (kValueFontHeight));
    }
    addAndMakeVisible (pitchLabel);

    for (auto* knob : {&freqKnob, &gainKnob, &qKnob})
    {
        knob->setColourIdx (band);
        knob->getSlider().setMouseDragSensitivity ((int)kValueDragDistance);
    }
    pitchLabel.nameLAF.setColourIdx (band);

    parametersRef.addParameterListener (bypassID, this);
    // Requested and then run at once, so the enabled and dimmed states are already right when the
    // constructor returns.
    update.request();
    update.handleUpdateNowIfNeeded();
}

ButtonPopUpBackground::~ButtonPopUpBackground()
{
    // Listeners go first: while one is registered, another thread could still request an update
    // after the cancel.
    parametersRef.removeParameterListener (bypassID, this);
    parametersRef.removeParameterListener (fTypeID, this);
    update.cancel();
    // The value labels belong to their knobs: take them back before the knobs go.
    for (auto* label : {&freqLabel, &gainLabel, &qLabel})
        removeChildComponent (label);
    // Attachments are dropped here, while the sliders, boxes and buttons they refer to still
    // exist.
    sliderAttachments.clear();
    boxAttachments.clear();
    buttonAttachments.clear();
}

// Only this band's two IDs are registered, so the prefix is enough to tell the type from the
// bypass. A bypass change stores nothing, because handleUpdate reads that parameter itself.
void ButtonPopUpBackground::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: store and flag only.
    if (parameterID.startsWith (kwp::fType::ID))
        isGainEditable.store (!kwp::fType::isPass (kwp::parameterChoice (newValue, kwp::fType::choices.size())));
    update.request();
}

// Bypass is applied first and the pass-filter limits after it, since the bypass loop enables
// everything when the band is active. With a pass filter and no bypass, the loop gives the type
// box alpha 1 and enables it, then the last block sets it to 0.5 and disables it along with the
// gain. Swapping the two would make both editable again.
void ButtonPopUpBackground::handleUpdate()
{
    const bool g = isGainEditable.load();
    if (g)
    {
        typeBox.enableFilterType();
    }
    else
    {
        auto& box = typeBox.getBox();
        box.setEnabled (false);
        box.setLookAndFeel (&typeBox.getLAF());
        typeBox.setTooltip ("Current filter type (not changeable)");
    }
    gainKnob.getNameLookAndFeel().setUseColourMap (g);

    // The parameter, not the button: the button's own update may not have arrived yet.
    const auto* bypass = parametersRef.getParameter (bypassID);
    // getValue() is normalised to 0..1, so 0.5 separates off from on.
    const bool bypassed = bypass != nullptr && bypass->getValue() >= 0.5f;
    const float a = bypassed ? kPopUpBypassedAlpha : 1.0f;
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&typeBox, &slopeBox, &stereoBox, &freqLabel, &gainLabel, &qLabel})
    {
        c->setAlpha (a);
        c->setEnabled (!bypassed);
    }
    for (auto* knob : {&freqKnob, &gainKnob, &qKnob})
        knob->setEnabled (a > kPopUpBypassedAlpha);
    if (!g)
    {
        gainKnob.setEnabled (false);
        gainLabel.setEnabled (false);
        typeBox.setAlpha (kPopUpBypassedAlpha);
        typeBox.setEnabled (false);
    }
    pitchLabel.setAlpha (a);
    pitchLabel.setEnabled (!bypassed);
    repaint();
}

// Tests the label bounds in this component's coordinates; they do not overlap, so the order is
// irrelevant. With the layout in resized(), (120, 50) lies in the Q text (y 42 to 61), while (120,
// 36) falls in the gap below the frequency text and gives null.
kwgui::TwoValueRotarySlider* ButtonPopUpBackground::knobAt (juce::Point<int> p)
{
    for (auto* knob : {&freqKnob, &gainKnob, &qKnob})
        if (knob->getValueLabel().getBounds().contains (p))
            return knob;
    return nullptr;
}

void ButtonPopUpBackground::mouseMove (const juce::MouseEvent& e)
{
    const auto* knob = knobAt (e.getPosition());
    // Off the texts this falls through to the Q label, which is harmless because the next line
    // then sets an empty tooltip.
    const auto label = knob == &freqKnob ? Labels{5} : knob == &gainKnob ? Labels{6} : Labels{8};
    setTooltip (knob == nullptr ? juce::String() : juce::String::fromUTF8 (uiBase.getToolTipText (label).c_str()));
}

void ButtonPopUpBackground::mouseDown (const juce::MouseEvent& e)
{
    // The second press of a double click opens the editor of the text that the first press found,
    // so this comes before lastLabel is replaced. Nothing opens if the first press missed the
    // texts or the text is disabled.
    if (e.getNumberOfClicks() == 2)
    {
        if (lastLabel != nullptr && lastLabel->isEnabled())
            lastLabel->showEditor();
        return;
    }
    auto* knob = knobAt (e.getPosition());
    // Set on every single press, to null as well, so a press beside the texts cannot go on moving
    // the knob used before.
    dragTarget = knob != nullptr ? &knob->getSlider() : nullptr;
    lastLabel = knob != nullptr ? &knob->getValueLabel() : nullptr;
    if (dragTarget != nullptr && dragTarget->isEnabled())
        dragTarget->mouseDown (e.getEventRelativeTo (dragTarget));
}

void ButtonPopUpBackground::mouseDrag (const juce::MouseEvent& e)
{
    // The target stays the one chosen at the press, so a drag that leaves the text keeps moving
    // the same knob.
    if (dragTarget != nullptr && dragTarget->isEnabled())
        dragTarget->mouseDrag (e.getEventRelativeTo (dragTarget));
}

void ButtonPopUpBackground::mouseUp (const juce::MouseEvent& e)
{
    if (dragTarget != nullptr && dragTarget->isEnabled())
        dragTarget->mouseUp (e.getEventRelativeTo (dragTarget));
}

void ButtonPopUpBackground::paint (juce::Graphics& g)
{
    if (!backgroundImage.isValid())
        return;
    const juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (kBackgroundOpacity);
    g.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void ButtonPopUpBackground::lookAndFeelChanged()
{
    for (auto* knob : {&freqKnob, &gainKnob, &qKnob})
    {
        applyKnobSettings (knob->getSlider(), uiBase);
        // Set again after applyKnobSettings, so the long drag distance holds whatever that call
        // sets: 30 pixels move a knob by about 1% of its range.
        knob->getSlider().setMouseDragSensitivity ((int)kValueDragDistance);
    }
}

void ButtonPopUpBackground::resized()
{
    // Fixed positions for the 296 x 106 frame of ButtonPopUp; nothing here scales with the size.
    // The text and box rows start 30 pixels apart, at y 12, 42 and 72.
    bypassButton.setBounds (14, 14, 22, 22);
    soloButton.setBounds (14, 70, 22, 22);
    // Bounds hold whole pixels only, so the half-pixel shifts here and below are made with
    // transforms. getBounds() leaves them out, so knobAt tests the unshifted places.
    pitchLabel.setTransform (juce::AffineTransform::translation (0.0f, 0.5f));
    pitchLabel.setBounds (10, 41, 30, 22);
    freqLabel.setBounds (100, 12, 70, 20);
    qLabel.setTransform (juce::AffineTransform::translation (0.0f, -0.5f));
    qLabel.setBounds (100, 42, 70, 20);
    gainLabel.setTransform (juce::AffineTransform::translation (0.0f, -0.5f));
    gainLabel.setBounds (100, 72, 70, 20);
    typeBox.setBounds (201, 12, 70, 20);
    slopeBox.setTransform (juce::AffineTransform::translation (0.0f, -0.5f));
    slopeBox.setBounds (201, 42, 70, 20);
    stereoBox.setTransform (juce::AffineTransform::translation (0.0f, -0.5f));
    stereoBox.setBounds (201, 72, 70, 20);
}
} // namespace kwpanel
