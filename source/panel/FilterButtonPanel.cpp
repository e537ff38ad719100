/*
 * Lays out and styles one band's three handles and answers clicks on them. Parameter callbacks can
 * arrive on any thread, so they only store values in atomics and raise the toUpdate marks.
 * HandleRefresh takes those marks on the message thread and then calls updateBounds or
 * applyStereoStyle here. In the other direction, clicks write parameters through
 * DeferredParameterWrite, and a selection made by selectByClick returns through parameterChanged
 * like a change from anywhere else.
 */
#include "panel/FilterButtonPanel.h"

#include "parameters/ParameterIndex.h"
#include "panel/DeferredParameterWrite.h"
#include "panel/BandParameterListener.h"
#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"

#include <cmath>

namespace kwpanel
{
namespace
{
constexpr float kMinFreq = 10.0f, kMaxFreq = 20000.0f;
constexpr float kHandleScale = 1.5f;
// 20 kHz lies this share of the width left of the right edge (22 kHz) on the display's 10 Hz to 22 kHz axis.
constexpr float kRightMarginShare = 0.012384057f;
// Shape numbers of the handle look.
constexpr int kCircle = 0, kRoundedSquare = 1, kArrows = 2;
// The arrow handle takes the mouse only inside this margin.
constexpr int kArrowHitInset = 10;
// Far to the left, at minus 2 to the power of 30, which leaves room to add sizes without integer
// overflow. HandleRefresh takes a pop-up with a negative x as not yet placed.
constexpr int kParkedPosition = -1073741824;

} // namespace

// Equal steps in x multiply the frequency by equal factors: x = 0.5 gives 10 * sqrt(2000), about
// 447 Hz, and the second function turns that back into 0.5. The third only clamps to the range, so
// values are not rounded to steps.
const juce::NormalisableRange<float> FilterButtonPanel::kFreqRange{
    kMinFreq, kMaxFreq, [] (float start, float end, float x) { return start * std::exp (std::log (end / start) * x); },
    [] (float start, float end, float v) { return std::log (v / start) / std::log (end / start); },
    [] (float start, float end, float v) { return juce::jlimit (start, end, v); }};

FilterButtonPanel::FilterButtonPanel (size_t band, PluginProcessor& processor, kwgui::UIBase& base)
    : parametersRef (processor.parameters), parametersNARef (processor.parametersNA), mainDragger (base),
      targetDragger (base), sideDragger (base),
      buttonPopUp (processor, band, processor.parameters, processor.parametersNA, base), bandIdx (band), uiBase (base),
      selectedBandIdxValue (processor.parametersNA.getRawParameterValue (kwstate::selectedBandIdx::ID)),
      sideFreqValue (processor.parameters.getRawParameterValue (bandParameterID (kwp::sideFreq::ID, band)))
{
    // The handle's button is a child that receives the mouse itself, so mouseDoubleClick reaches
    // this panel only through this listener. The destructor removes it again.
    mainDragger.getButton().addMouseListener (this, true);
    mainDragger.setBroughtToFrontOnMouseClick (true);
    targetDragger.setBroughtToFrontOnMouseClick (true);
    mainDragger.getLAF().setShape (kCircle);
    targetDragger.getLAF().setShape (kArrows);
    sideDragger.getLAF().setShape (kRoundedSquare);
    sideDragger.getButton().setTooltip (
        juce::String::fromUTF8 (uiBase.getToolTipText (kwgui::multilingual::Labels{69}).c_str()));
    applyHandleColours();

    listened.add (parametersRef, bandParameterID (kwp::fType::ID, band));
    listened.add (parametersRef, bandParameterID (kwp::lrType::ID, band));
    listened.add (parametersRef, bandParameterID (kwp::dynamicON::ID, band));
    listened.add (parametersNARef, bandParameterID (kwstate::active::ID, band));
    listened.add (parametersNARef, kwstate::selectedBandIdx::ID);

    for (auto* d : {&sideDragger, &targetDragger, &mainDragger})
    {
        d->setButtonScale (kHandleScale);
        addAndMakeVisible (d);
    }
    addChildComponent (buttonPopUp);

    mainDragger.getButton().onClick = [this] { selectByClick(); };
    targetDragger.getButton().onClick = [this] { selectByClick(); };
    sideDragger.getButton().onClick = [this] { unlinkSideFilter(); };

    // The panel spans the whole curve area, so it must not take clicks itself: anywhere but on a
    // child they pass through to whatever lies behind.
    setInterceptsMouseClicks (false, true);
}

FilterButtonPanel::~FilterButtonPanel()
{
    // The bindings were made on the draggers, so they are released while the draggers still exist.
    mainDragger.getButton().removeMouseListener (this);
    sideAttach.reset();
    targetAttach.reset();
    mainAttach.reset();
}

// Identifiers are matched by their stem alone, because this object listens only to its own band's
// parameters and to the shared selection. Each branch stores the value first and then raises its
// marks, so whoever takes a mark finds the new value.
void FilterButtonPanel::parameterChanged (const juce::String& id, float value)
{
    // Any thread: atomics and marks only.
    if (id == kwstate::selectedBandIdx::ID)
    {
        isSelected.store (kwp::parameterIndex (value, kwp::kNumBands) == bandIdx);
        toUpdateDynamicAttachment.store (true);
    }
    else if (id.startsWith (kwp::fType::ID))
    {
        fType.store (kwp::parameterChoice (value, kwp::fType::choices.size()));
        toUpdateAttachment.store (true);
        toUpdateDynamicAttachment.store (true);
        toUpdateBounds.store (true);
    }
    else if (id.startsWith (kwstate::active::ID))
    {
        isActive.store (value > 0.5f);
        toUpdateDynamicAttachment.store (true);
    }
    else if (id.startsWith (kwp::dynamicON::ID))
    {
        isDynamicOn.store (value > 0.5f);
        toUpdateDynamicAttachment.store (true);
    }
    else if (id.startsWith (kwp::lrType::ID))
    {
        lrType.store (kwp::parameterChoice (value, kwp::lrType::choices.size()));
        toUpdateLRType.store (true);
    }
    else
    {
        return;
    }
    // Raised last on purpose: refreshBand looks at the other marks only after it has taken this
    // one. Raised earlier, it could be used up before the specific marks were set, and those would
    // wait for the next parameter change.
    toUpdateVisibility.store (true);
}

void FilterButtonPanel::setSelected (bool shouldBeSelected)
{
    auto& main = mainDragger.getButton();
    // The synchronous notification also runs the button's onClick and so selectByClick, whose
    // mouse-over test keeps a programmatic change from writing the selection again.
    if (main.getToggleState() != shouldBeSelected)
        main.setToggleState (shouldBeSelected, juce::sendNotificationSync);
    for (auto* d : {&targetDragger, &sideDragger})
        if (d->getButton().getToggleState())
            d->getButton().setToggleState (false, juce::dontSendNotification);
}

juce::Point<float> FilterButtonPanel::getSideHandlePosition() const
{
    const auto area = sideDragger.getButtonArea();
    const auto freq = sideFreqValue != nullptr ? sideFreqValue->load() : kMinFreq;
    // The position is a share of the row's width: 10 Hz sits at its left end, about 447 Hz in the
    // middle and 20 kHz at its right end. The clamp keeps the logarithm within its range.
    return {area.getX() + kFreqRange.convertTo0to1 (juce::jlimit (kMinFreq, kMaxFreq, freq)) * area.getWidth(),
            area.getCentreY()};
}

void FilterButtonPanel::selectByClick()
{
    // A handle turned off (by the band switch or the side handle) selects nothing.
    if (!mainDragger.getButton().getToggleState() && !targetDragger.getButton().getToggleState())
        return;
    // Toggled by the lasso or the band switch rather than by a press on this handle: nothing to select.
    if (!mainDragger.getButton().isMouseOver (false) && !targetDragger.getButton().isMouseOver (false))
        return;
    if (selectedBandIdxValue != nullptr &&
        kwp::parameterIndex (selectedBandIdxValue->load(), kwp::kNumBands) == bandIdx)
        return;

    // The write takes a normalised value: the first band gives 0 and the last gives 1.
    if (auto* selected = parametersNARef.getParameter (kwstate::selectedBandIdx::ID))
        DeferredParameterWrite::writeNow (selected,
                                          static_cast<float> (bandIdx) / static_cast<float> (kwp::kNumBands - 1));

    // Reached only when a press changes the selection, so the pop-up keeps its anchor, main or
    // target handle, while the band stays selected.
    isTargetHovered.store (targetDragger.getButton().isMouseOverOrDragging());
    buttonPopUp.toFront (false);
    buttonPopUp.setVisible (true);
}

void FilterButtonPanel::unlinkSideFilter()
{
    // Taking the side handle means setting the side-chain band freely: the band no longer leads it.
    if (sideDragger.getButton().getToggleState())
        DeferredParameterWrite::writeNow (
            parametersRef.getParameter (bandParameterID (kwp::singleDynLink::ID, bandIdx)), 0.0f);
}

void FilterButtonPanel::mouseDoubleClick (const juce::MouseEvent&)
{
    // getValue is normalised, so 0.5 separates off from on and the opposite end is written.
    if (auto* bypass = parametersRef.getParameter (bandParameterID (kwp::bypass::ID, bandIdx)))
        DeferredParameterWrite::writeNow (bypass, bypass->getValue() >= 0.5f ? 0.0f : 1.0f);
}

void FilterButtonPanel::visibilityChanged()
{
    // A hidden band's pop-up waits far outside, so no hover or placement test ever finds it.
    if (!isVisible())
        buttonPopUp.setTopLeftPosition (kParkedPosition, kParkedPosition);
}

void FilterButtonPanel::applyHandleColours()
{
    const auto colour = uiBase.getColourMap1Colour (bandIdx);
    for (auto* d : {&sideDragger, &targetDragger, &mainDragger})
    {
        d->getLAF().setHandleColour (colour);
        d->getButton().repaint();
    }
}

void FilterButtonPanel::lookAndFeelChanged()
{
    applyHandleColours();
}

void FilterButtonPanel::resized()
{
    updateBounds();
}

void FilterButtonPanel::updateBounds()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto fs = uiBase.fontSize;
    for (auto* d : {&mainDragger, &targetDragger, &sideDragger})
        d->setBounds (getLocalBounds());

    // The handle range ends at 20 kHz while the display runs on to 22 kHz. At a width of 1000 the
    // handles get about 987.6, which puts their 20 kHz on the display's.
    const auto innerWidth = w - std::min (w, kRightMarginShare * w);
    switch (fType.load())
    {
    case 0:
    {
        // One font size stays free above and below. With h = 400 and fs = 16 the area runs from 16
        // to 384, so the middle of the gain range falls on the panel's centre line.
        const juce::Rectangle<float> area (0.0f, fs, innerWidth, h - 2.0f * fs);
        mainDragger.setButtonArea (area);
        targetDragger.setButtonArea (area);
        break;
    }
    case 1:
    case 2:
    {
        // Half the height of case 0, centred alike: with h = 400 and fs = 16 it is 184 high, from
        // 108 to 292. The same gain therefore moves the handle half as far as in case 0.
        const auto a = h * 0.5f - fs;
        const juce::Rectangle<float> area (0.0f, (h - a) * 0.5f, innerWidth, a);
        mainDragger.setButtonArea (area);
        targetDragger.setButtonArea (area);
        break;
    }
    case 3:
    case 4:
    {
        // A low strip around the centre line is enough, since these types move the main handle
        // only sideways. The target area is left alone.
        const auto a = 1.5f * fs;
        mainDragger.setButtonArea ({0.0f, (h - a) * 0.5f, innerWidth, a});
        break;
    }
    default:
        break;
    }
    // The row is one unit high, and the half unit puts its centre exactly at h - 2 * fs, the y
    // that getSideHandlePosition returns.
    sideDragger.setButtonArea ({0.0f, h - 2.0f * fs - 0.5f, innerWidth, 1.0f});

    auto& target = targetDragger.getButton();
    target.setHitRect ({kArrowHitInset, kArrowHitInset, std::max (target.getWidth() - 2 * kArrowHitInset, 0),
                        std::max (target.getHeight() - 2 * kArrowHitInset, 0)});
    applyStereoStyle(); // a new button size resets its hit area
}

void FilterButtonPanel::applyStereoStyle()
{
    struct Style
    {
        const char* label;
        juce::Justification justification;
        juce::Colour colour;
    };
    // Stereo (0) keeps its colour; left and mid label the left side, right and side the right side.
    static const Style styles[] = {{"", juce::Justification::centred, {}},
                                   {"L", juce::Justification::left, juce::Colours::white},
                                   {"R", juce::Justification::right, juce::Colours::pink},
                                   {"M", juce::Justification::left, juce::Colours::greenyellow},
                                   {"S", juce::Justification::right, juce::Colours::aqua}};
    const auto mode = lrType.load();
    // The mode indexes the table below, so a value outside it leaves the look and hit area as they
    // are.
    if (mode < 0 || mode > 4)
        return;

    auto& button = mainDragger.getButton();
    auto& look = mainDragger.getLAF();
    const auto& style = styles[mode];
    look.setLabel (style.label);
    look.setLabelJustification (style.justification);
    if (mode != 0)
        look.setLabelColour (style.colour);

    const int w = button.getWidth(), h = button.getHeight();
    // Labelled handles take the mouse on 60 percent of their width. For a 50 wide button that is
    // 30: left and mid take 0 to 30, right and side 20 to 50. Where a left and a right band share
    // a spot, each keeps a strip of its own, with 10 shared in the middle.
    const int side = std::min (w, static_cast<int> (std::floor (0.6 * w)));
    // The same 50 wide button in stereo takes the mouse from 10 to 40; the lower limit of 0 keeps
    // a tiny button from getting a negative size.
    if (mode == 0)
        button.setHitRect ({kArrowHitInset, kArrowHitInset, std::max (w - 2 * kArrowHitInset, 0),
                            std::max (h - 2 * kArrowHitInset, 0)});
    else if (style.justification == juce::Justification (juce::Justification::left))
        button.setHitRect ({0, 0, side, h});
    else
        button.setHitRect ({w - side, 0, side, h});
}
} // namespace kwpanel
