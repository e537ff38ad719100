/*
 * Shades the spectrum outside a soloed band and clears the solos of bands the selection has left.
 * A selection change may come on any thread, so the callback just marks the old band in a bit mask
 * and requests a deferred update, which writes the parameters on the message thread. Display takes
 * a separate path: visibility and the dimmed region come from the engine's current solo, not from
 * the selection kept here.
 */
#include "panel/SoloPanel.h"

#include "parameters/ParameterIndex.h"
#include "panel/ResponseCurve.h"
#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"

#include <cmath>

namespace kwpanel
{
namespace
{
// 26 of 255, about a tenth of full opacity, so the curves under the shade stay readable.
constexpr juce::uint8 kDimAlpha = 0x1a;
// The region is recomputed only when the handle or the Q moved by at least this much.
constexpr float kCentreTolerance = 0.001f;
constexpr double kQTolerance = 0.001;
} // namespace

SoloPanel::SoloPanel (juce::AudioProcessorValueTreeState& parameters, juce::AudioProcessorValueTreeState& parametersNA,
                      kwgui::UIBase& base, kwp::Controller<double>& controller, const Handles& mains,
                      const Handles& sides)
    : parametersRef (parameters), parametersNARef (parametersNA), uiBase (base), controllerRef (controller),
      mainHandles (mains), sideHandles (sides)
{
    setInterceptsMouseClicks (false, false);
    // Start from the band selected now: the first selection change must switch off that band's solos.
    if (auto* value = parametersNARef.getRawParameterValue (kwstate::selectedBandIdx::ID))
        selectedBandIdx.store (kwp::parameterIndex (value->load(), mainHandles.size()));
    // Listening starts after the current band is stored, so the initial value cannot overwrite a
    // newer one from the callback.
    parametersNARef.addParameterListener (kwstate::selectedBandIdx::ID, this);
}

SoloPanel::~SoloPanel()
{
    // The order matters: without the listener no new request can come from a selection change, and
    // cancelling then drops one still waiting, whose callback uses this object. Bands it would
    // have handled are covered by the loop below.
    parametersNARef.removeParameterListener (kwstate::selectedBandIdx::ID, this);
    switchOffUpdate.cancel();
    for (size_t band = 0; band < mainHandles.size(); ++band)
    {
        switchOff (kwp::appendSuffix (kwp::solo::ID, band));
        switchOff (kwp::appendSuffix (kwp::sideSolo::ID, band));
    }
}

void SoloPanel::parameterChanged (const juce::String&, float value)
{
    const auto band = kwp::parameterIndex (value, mainHandles.size());
    // The exchange stores the new band and yields the old one in one step, so two changes on
    // different threads cannot both claim the same old band.
    const auto previous = selectedBandIdx.exchange (band);
    if (previous == band || previous >= mainHandles.size())
        return;
    // Bits add up until the update runs: going from band 2 to 5 to 1 leaves bits 2 and 5 set, and
    // both bands are handled at once. The bit is set before the request so that the update finds
    // it.
    bandsLeft.fetch_or (1u << previous);
    switchOffUpdate.request();
}

void SoloPanel::switchOffLeftBands()
{
    // Taking and clearing the mask in one step keeps a band marked during the loop for the next
    // update.
    const auto left = bandsLeft.exchange (0);
    for (size_t band = 0; band < mainHandles.size(); ++band)
    {
        if ((left & (1u << band)) == 0)
            continue;
        switchOff (kwp::appendSuffix (kwp::solo::ID, band));
        switchOff (kwp::appendSuffix (kwp::sideSolo::ID, band));
    }
}

void SoloPanel::switchOff (const std::string& parameterID)
{
    auto* parameter = parametersRef.getParameter (parameterID);
    if (parameter == nullptr)
        return;
    // The begin and end calls let the host treat the write as one complete edit, as it would a
    // click by the user.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (0.0f);
    parameter->endChangeGesture();
}

void SoloPanel::updateFrame()
{
    setVisible (controllerRef.getSolo().on);
}

void SoloPanel::paint (juce::Graphics& g)
{
    using kwdsp::filter::FilterType;

    // The engine's solo names its band and kind in one value, so the region always matches what is heard.
    const auto solo = controllerRef.getSolo();
    // The index is held to the last band so that the array lookups below stay in range.
    const auto band = std::min (solo.band, mainHandles.size() - 1);
    const auto* handle = solo.side ? sideHandles[band] : mainHandles[band];
    if (handle == nullptr)
        return;

    const auto cx = handle->getShownButtonPos().x;
    const auto q = controllerRef.soloFilter.getQ();
    // The ratio is kept as a fraction of the width, so a resize needs no recalculation. regionQ
    // starts at 0, which makes the first real Q count as a change.
    if (std::abs (cx - regionCentre) >= kCentreTolerance || std::abs (q - regionQ) >= kQTolerance)
    {
        regionCentre = cx;
        regionQ = q;
        // Half the band-pass's bandwidth on the log axis, as a fraction of the width.
        bandwidthRatio = static_cast<float> (std::asinh (0.5 / q) * ResponseCurve::kInverseAxisSpan);
    }

    g.setColour (uiBase.colours[0].withAlpha (kDimAlpha));
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto x = regionCentre;
    const auto r = bandwidthRatio * w;
    // A span of no width (the handle beyond an edge) draws nothing.
    const auto dim = [&] (float from, float width)
    {
        if (width > 0.0f)
            g.fillRect (juce::Rectangle<float> (from, 0.0f, width, h));
    };
    const auto dimOutsideBand = [&]
    {
        // With w = 1000, x = 300 and r = 100, this dims 0 to 200 and 400 to 1000. With x = 50 the
        // left span would be -50 wide and is dropped.
        const auto left = std::min (w, x - r);
        dim (0.0f, left);
        const auto right = std::min (w - left, w - x - r);
        dim (w - right, right);
    };

    // A side-chain solo is heard through a band-pass whatever the band's own type, so the type is
    // not consulted.
    if (solo.side)
    {
        dimOutsideBand();
        return;
    }
    switch (controllerRef.idealFilters[band].getFilterType())
    {
    case FilterType::peak:
    case FilterType::notch:
    case FilterType::bandPass:
    case FilterType::bandShelf:
        dimOutsideBand();
        break;
    // Both types act above their frequency, one by shelving and one by cutting, so the part below
    // the handle is dimmed; the next case is the mirror image.
    case FilterType::highShelf:
    case FilterType::lowPass:
        dim (0.0f, std::min (w, x));
        break;
    case FilterType::lowShelf:
    case FilterType::highPass:
        dim (std::min (w, x), w - std::min (w, x));
        break;
    // A tilt changes both sides of its frequency, so no part is dimmed.
    case FilterType::tiltShelf:
        break;
    }
}
} // namespace kwpanel
