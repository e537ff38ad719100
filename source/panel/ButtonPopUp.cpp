#include "panel/ButtonPopUp.h"

#include "panel/BandParameterListener.h"
#include "parameters/HostParameters.h"

namespace kwpanel
{
namespace
{
constexpr int kFadeInMs = 100;
// The pop-up's centre lies this share of its height above or below the handle's centre.
constexpr float kVerticalOffset = 0.65f;
// A peak's pop-up changes side when its handle passes these heights (-1 top to +1 bottom), a shelf's these.
constexpr float kPeakFlip = 0.35f, kShelfFlip = 0.2f;
} // namespace

ButtonPopUp::ButtonPopUp (PluginProcessor& processor, size_t band, juce::AudioProcessorValueTreeState& parameters,
                          juce::AudioProcessorValueTreeState& parametersNA, kwgui::UIBase& base)
    : bandIdx (band), parametersRef (parameters), uiBase (base),
      fTypeValue (parameters.getRawParameterValue (bandParameterID (kwp::fType::ID, band))),
      freqValue (parameters.getRawParameterValue (bandParameterID (kwp::freq::ID, band))),
      background (processor, band, parameters, parametersNA, base)
{
    addAndMakeVisible (background);
}

ButtonPopUp::~ButtonPopUp()
{
    fadeAnimator.cancelAllAnimations (false);
}

void ButtonPopUp::updateBounds (const juce::Component& handle)
{
    const auto* handleParent = handle.getParentComponent();
    const auto* parent = getParentComponent();
    if (handleParent == nullptr || parent == nullptr)
        return;

    // In floating point: the handle's transform puts it between whole pixels.
    const auto h = handle.getBounds().toFloat().transformedBy (handle.getTransform());
    const auto dx = h.getX() + 0.5f * h.getWidth() - 0.5f * (float)handleParent->getWidth();
    const auto dy = h.getY() + 0.5f * h.getHeight() - 0.5f * (float)handleParent->getHeight();

    const int type = fTypeValue != nullptr ? (int)fTypeValue->load() : 0;
    if (type == 3 || type == 4)
    {
        verticalSide = -1.0f; // a pass filter's handle sits on the 0 dB line: always above
    }
    else
    {
        const auto d = 2.0f * dy / ((float)handleParent->getHeight() - uiBase.fontSize);
        if (type == 1 || type == 2)
        {
            if (verticalSide > 0.0f && d < -kShelfFlip)
                verticalSide = -1.0f;
            else if (verticalSide < 0.0f && d > kShelfFlip)
                verticalSide = 1.0f;
        }
        else if (type == 0)
        {
            if (verticalSide > 0.0f && d > kPeakFlip)
                verticalSide = -1.0f;
            else if (verticalSide <= 0.0f && d < -kPeakFlip)
                verticalSide = 1.0f;
        }
    }

    const auto pw = (float)parent->getWidth(), ph = (float)parent->getHeight();
    const auto halfWidth = 0.5f * (float)kWidth;
    const auto cx = dx + 0.5f * pw;
    const auto x = cx < halfWidth ? 0.0f : std::min (cx, pw - halfWidth) - halfWidth;
    const auto y = dy + verticalSide * (float)kHeight * kVerticalOffset + 0.5f * ph - 0.5f * (float)kHeight;
    const juce::Rectangle<int> bounds (juce::roundToInt (x), juce::roundToInt (y), kWidth, kHeight);
    refreshNoteName();
    if (bounds == lastBounds)
        return;

    lastBounds = bounds;
    setBounds (bounds);
}

void ButtonPopUp::refreshNoteName()
{
    if (freqValue == nullptr)
        return;
    const auto freq = freqValue->load();
    auto& pitch = background.getPitchLabel();
    // An entry being typed is left alone (see PitchLabel::setFreq); the name follows once it closes.
    if (freq == shownFreq || pitch.getLabel().isBeingEdited())
        return;
    shownFreq = freq;
    pitch.setFreq (freq);
}

void ButtonPopUp::visibilityChanged()
{
    if (!isVisible())
        return;
    setBounds (lastBounds);
    setAlpha (0.0f);
    fadeAnimator.animateComponent (this, getBounds(), 1.0f, kFadeInMs, false, 1.0, 1.0);
}

void ButtonPopUp::resized()
{
    background.setBounds (getLocalBounds());
}
} // namespace kwpanel
