/*
 * Turns one band's parameters into a drawn curve, a threshold line and handle positions. Parameter
 * callbacks write the settings into the three filters and keep the unscaled gains; the worker's
 * run then takes the main filter's response, builds the paths privately and swaps them in under a
 * spin lock. Painting draws the swapped paths and skips its turn if the lock is taken. Size, font
 * and colour changes arrive on the message thread, and what the worker needs of them is passed on
 * through atomics.
 */
#include "panel/SinglePanel.h"

#include "parameters/ParameterIndex.h"
#include "parameters/SharedTables.h"

namespace kwpanel
{
namespace
{
// These two are factors on thicknessBase, not pixels: a base of 20 gives a stroke of 3 for the
// selected band and 1.5 for the others.
constexpr float kSelectedThickness = 0.15f;
constexpr float kUnselectedThickness = 0.075f;
constexpr float kBypassedAlpha = 0.2f;
constexpr float kThresholdThickness = 1.0f;
} // namespace

SinglePanel::SinglePanel (size_t band, juce::AudioProcessorValueTreeState& parameters,
                          juce::AudioProcessorValueTreeState& parametersNA, kwgui::UIBase& base, Filter& baseF,
                          Filter& targetF, Filter& mainF)
    : bandIdx (band), parametersRef (parameters), parametersNARef (parametersNA), uiBase (base),
      baseFilter (baseF), targetFilter (targetF), mainFilter (mainF)
{
    // Space is reserved up front so that the worker has less need to allocate while it adds points
    // to the path.
    curvePath.preallocateSpace (ResponseCurve::kCurvePathReserve);

    listened.add (parametersNARef, kwstate::selectedBandIdx::ID);
    listened.add (parametersNARef, kwp::appendSuffix (kwstate::active::ID, bandIdx));
    listened.add (parametersRef, kwp::appendSuffix (kwp::bypass::ID, bandIdx));
    listened.add (parametersRef, kwp::appendSuffix (kwp::dynamicON::ID, bandIdx));
    for (const auto* stem : kParaIDs)
        listened.add (parametersRef, kwp::appendSuffix (stem, bandIdx));

    thresholdParameter = parametersRef.getParameter (kwp::appendSuffix (kwp::threshold::ID, bandIdx));
    setInterceptsMouseClicks (false, false);
    updateLook();
}

SinglePanel::~SinglePanel() = default;

// Dispatches on the start of the ID, since the band's suffix follows the stem. "gain" and "Q" do
// not catch "target_gain" and "target_Q", because those begin with "target". The threshold has no
// branch here: run reads it straight from its parameter.
void SinglePanel::parameterChanged (const juce::String& id, float value)
{
    using kwdsp::filter::FilterType;
    if (hearFlag (id, value, bandIdx))
        return;
    if (id.startsWith (kwp::bypass::ID))
        isBypassed.store (value > 0.5f);
    else if (id.startsWith (kwp::fType::ID))
    {
        // The choice is cast directly to FilterType, so the enumerators and kwp::fType::choices
        // must keep the same order.
        const auto type = static_cast<FilterType> (kwp::parameterChoice (value, kwp::fType::choices.size()));
        baseFilter.setFilterType (type);
        mainFilter.setFilterType (type);
        targetFilter.setFilterType (type);
    }
    else if (id.startsWith (kwp::slope::ID))
    {
        const auto& orders = kwp::slope::orderArray;
        const auto order = orders[kwp::parameterIndex (value, orders.size())];
        baseFilter.setOrder (order);
        mainFilter.setOrder (order);
        targetFilter.setOrder (order);
    }
    else if (id.startsWith (kwp::freq::ID))
    {
        // Type, order and frequency are common to the three filters; only gain and Q differ
        // between the static and the dynamic target curve.
        baseFilter.setFreq (value);
        mainFilter.setFreq (value);
        targetFilter.setFreq (value);
    }
    else if (id.startsWith (kwp::gain::ID))
    {
        // The plain gain is kept beside the scaled one: setScale needs it to start afresh, and the
        // handles are placed by it. The scaled value is snapped because scaling can take it off
        // the parameter's steps or out of its range.
        gainValue.store (value);
        baseFilter.setGain (kwp::gain::range.snapToLegalValue (static_cast<float> (gainScale.load() * value)));
        mainFilter.setGain (baseFilter.getGain());
    }
    else if (id.startsWith (kwp::Q::ID))
    {
        baseFilter.setQ (value);
        mainFilter.setQ (baseFilter.getQ());
    }
    else if (id.startsWith (kwp::targetGain::ID))
    {
        targetGainValue.store (value);
        targetFilter.setGain (kwp::targetGain::range.snapToLegalValue (static_cast<float> (gainScale.load() * value)));
    }
    else if (id.startsWith (kwp::targetQ::ID))
        targetFilter.setQ (value);
}

void SinglePanel::setScale (double scale)
{
    // The scale is stored first, so a gain callback running at the same time already picks it up.
    // Working from the plain gains keeps scales from piling up: 6 dB at 0.5 gives 3 dB, and going
    // back to 1.0 gives 6 dB again, not 3.
    gainScale.store (scale);
    baseFilter.setGain (kwp::gain::range.snapToLegalValue (static_cast<float> (gainValue.load() * scale)));
    targetFilter.setGain (
        kwp::targetGain::range.snapToLegalValue (static_cast<float> (targetGainValue.load() * scale)));
    // The worker replaces the drawn gain with the engine's live one for bands in use; a bypassed band keeps this.
    mainFilter.setGain (baseFilter.getGain());
}

float SinglePanel::getCurveThickness() const noexcept
{
    return thicknessBase.load() * (isSelected.load() ? kSelectedThickness : kUnselectedThickness);
}

void SinglePanel::updateLook()
{
    thicknessBase.store (uiBase.singleCurveThickness.load() * uiBase.fontSize);
    curveColour = uiBase.getColourMap1Colour (bandIdx);
}

void SinglePanel::lookAndFeelChanged()
{
    updateLook();
}

void SinglePanel::resized()
{
    const auto f = uiBase.fontSize;
    // One font unit is kept free above and below the dB area: a height of 400 with a font size of
    // 10 gives y = 10 and a height of 380.
    curveBound.set ({0.0f, f, static_cast<float> (getWidth()), static_cast<float> (getHeight()) - 2.0f * f});
    updateLook();
}

void SinglePanel::run (float pixelScale)
{
    using kwdsp::filter::FilterType;
    const juce::ScopedNoDenormals noDenormals;

    // The area and the dB limit are read once per cycle, so the curve, the threshold line and the
    // handles share one scale even if the panel is resized meanwhile.
    const auto bound = curveBound.get();
    const DBArea area{bound.getX(), bound.getY(), bound.getWidth(), bound.getHeight(), maximumDB.load()};
    const auto freq = mainFilter.getFreq();

    if (ResponseCurve::updateResponse (mainFilter))
        skipPaint.store (false);

    // The path is cleared and handed over for an inactive band too; the empty path is what makes
    // its old curve disappear.
    curvePath.clear();
    if (isActive.load())
        ResponseCurve::buildThinnedPath (curvePath, mainFilter.getDBs(), area);
    ResponseCurve::handOver (curvePath, strokedCurvePath, recentCurvePath, pathLock, uiBase.isHardwareRenderer.load(),
                             getCurveThickness(), pixelScale);

    // The parameter holds a normalised value, which is converted to the threshold's own units
    // before it is mapped to a height. Without a parameter the line goes off screen.
    const auto thresholdY = thresholdParameter != nullptr
                                ? area.yOf (thresholdParameter->convertFrom0to1 (thresholdParameter->getValue()))
                                : ResponseCurve::kOffscreen;
    thresholdPath.clear();
    thresholdPath.startNewSubPath (area.x, thresholdY);
    // The width serves as the right end because resized sets the area's x to 0.
    thresholdPath.lineTo (area.width, thresholdY);
    {
        // Swapping exchanges the paths' storage without copying points, which keeps the lock
        // short, and paint gives up whenever it finds the lock held.
        const juce::SpinLock::ScopedLockType hold (pathLock);
        recentThresholdPath.swapWithPath (thresholdPath);
    }

    // Handles follow the plain gains: the global scale changes the curve, not where the user put the handle.
    const auto x = area.xOfFreq (freq);
    const auto publish = [x] (std::atomic<float>& px, std::atomic<float>& py, float y)
    {
        px.store (x);
        py.store (y);
    };
    switch (baseFilter.getFilterType())
    {
    case FilterType::peak:
    case FilterType::bandShelf:
        // These types reach their full gain at the band's frequency, so the handle sits on the
        // gain itself.
        publish (buttonPosX, buttonPosY, area.yOf (gainValue.load()));
        publish (targetButtonPosX, targetButtonPosY, area.yOf (targetGainValue.load()));
        break;
    case FilterType::lowShelf:
    case FilterType::highShelf:
    case FilterType::tiltShelf:
        // A shelf is halfway up at its corner frequency: for a gain of 12 dB the curve passes 6 dB
        // there, and the handle is put on that point.
        publish (buttonPosX, buttonPosY, area.yOf (gainValue.load() * 0.5));
        publish (targetButtonPosX, targetButtonPosY, area.yOf (targetGainValue.load() * 0.5));
        break;
    case FilterType::lowPass:
    case FilterType::highPass:
    case FilterType::notch:
    case FilterType::bandPass:
        // These types have no gain to show, so the handle rests on the centre line. The target
        // handle is not published here and keeps its last position.
        publish (buttonPosX, buttonPosY, area.centreY());
        break;
    }
}

void SinglePanel::paint (juce::Graphics& g)
{
    if (skipPaint.load())
        return;
    // Bypass scales the colour's own alpha instead of replacing it: 255 becomes 51.
    const auto alphaFactor = isBypassed.load() ? kBypassedAlpha : 1.0f;
    g.setColour (curveColour.withAlpha (
        static_cast<juce::uint8> (juce::jmin (255, juce::roundToInt (curveColour.getAlpha() * alphaFactor)))));

    // If the worker is swapping paths just now, this pass draws nothing rather than making the
    // message thread wait.
    const juce::SpinLock::ScopedTryLockType tryHold (pathLock);
    if (!tryHold.isLocked())
        return;
    // The handed-over path differs by renderer: hardware gets the bare curve and strokes it here,
    // software gets a finished outline that only needs filling.
    if (uiBase.isHardwareRenderer.load())
        g.strokePath (recentCurvePath, juce::PathStrokeType (getCurveThickness(), juce::PathStrokeType::curved,
                                                             juce::PathStrokeType::rounded));
    else
        g.fillPath (recentCurvePath);
    if (isSelected.load())
        g.strokePath (recentThresholdPath, juce::PathStrokeType (kThresholdThickness));
}

juce::Path SinglePanel::getShownCurve() const
{
    const juce::SpinLock::ScopedLockType hold (pathLock);
    return recentCurvePath;
}
} // namespace kwpanel
