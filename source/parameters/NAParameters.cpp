/*
 * Assembles the parameter layout of the non-automatable tree from the objects that each struct's
 * get() builds, and returns it by value.
 */
#include "parameters/NAParameters.h"

#include "parameters/HostParameters.h"

namespace kwstate
{
juce::AudioProcessorValueTreeState::ParameterLayout getNAParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (selectedBandIdx::get(), maximumDB::get(), minimumFFTDB::get(), fftPreON::get(), fftPostON::get(),
                fftSideON::get(), ffTSpeed::get(), ffTTilt::get(), conflictON::get(), conflictStrength::get(),
                conflictScale::get(), matchPanelShow::get(), matchAnalyzerON::get(), matchAnalyzerLWeight::get());

    // Band 3 passes the suffix "03", and the builder puts the ID before it, giving "active03".
    for (size_t band = 0; band < kwp::kNumBands; ++band)
        layout.add (active::get (appendSuffix ("", band)));

    return layout;
}
} // namespace kwstate
