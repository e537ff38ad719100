/*
 * Moves one external listener from band to band by removing it under the old identifiers and
 * adding it under the new ones. The identifiers are rebuilt from the stems and the stored band
 * each time.
 */
#include "panel/BandParameterListener.h"

#include "parameters/HostParameters.h"

namespace kwpanel
{
std::string bandParameterID (const char* stem, size_t band)
{
    return kwp::appendSuffix (stem, band);
}

BandParameterListener::BandParameterListener (juce::AudioProcessorValueTreeState& treeToUse,
                                              juce::AudioProcessorValueTreeState::Listener& listenerToUse,
                                              std::vector<const char*> stemsToUse)
    : tree (treeToUse), listener (listenerToUse), stems (std::move (stemsToUse))
{
}

BandParameterListener::~BandParameterListener()
{
    setListening (false);
}

size_t BandParameterListener::listenTo (size_t newBand)
{
    jassert (newBand < kwp::kNumBands);
    // Removal builds its identifiers from the stored band, so it must run before the new one is
    // stored.
    setListening (false);
    band.store (std::min (newBand, kwp::kNumBands - 1));
    setListening (true);
    return band.load();
}

void BandParameterListener::setListening (bool on)
{
    // Keeps the first call from removing anything and repeated calls from registering twice.
    if (on == isListening)
        return;
    for (const auto* stem : stems)
    {
        const juce::String id (bandParameterID (stem, band.load()));
        if (on)
            tree.addParameterListener (id, &listener);
        else
            tree.removeParameterListener (id, &listener);
    }
    isListening = on;
}
} // namespace kwpanel
