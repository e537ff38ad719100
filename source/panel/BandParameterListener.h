#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <string>
#include <vector>

namespace kwpanel
{
/** The identifier of a band's parameter: the stem and the two-digit band suffix ("freq", 3 → "freq03"). */
std::string bandParameterID (const char* stem, size_t band);

/** Keeps a listener on a few parameters of one band at a time (the stems given, with that band's suffix), for the
    panels that follow the selected band. Message thread; `getBand` from any thread. */
class BandParameterListener final
{
public:
    BandParameterListener (juce::AudioProcessorValueTreeState& tree,
                           juce::AudioProcessorValueTreeState::Listener& listener, std::vector<const char*> stems);
    ~BandParameterListener();

    /** Stops listening to the previous band (if any) and listens to `band` (limited to 0..7). Returns the band. */
    size_t listenTo (size_t band);

    /** The band listened to (0 before the first call). */
    size_t getBand() const { return band.load(); }

private:
    void setListening (bool on);

    juce::AudioProcessorValueTreeState& tree;
    juce::AudioProcessorValueTreeState::Listener& listener;
    std::vector<const char*> stems;
    bool isListening{false};
    std::atomic<size_t> band{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandParameterListener)
};
} // namespace kwpanel
