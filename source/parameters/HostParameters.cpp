/*
 * Assembles the host's parameter list from the parameter structs, asking each for a new parameter
 * object through its get function. The eight bands come first, each with the same run of entries
 * under its own suffix, and the globals follow without one. Nothing is kept here; the finished
 * layout goes to the caller.
 */
#include "parameters/HostParameters.h"

namespace kwp
{
void addOneBandParas (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const std::string& suffix)
{
    // The sequence here fixes each parameter's place within its band. An added entry also needs
    // kParametersPerBand raised.
    layout.add (bypass::get (suffix), solo::get (suffix), fType::get (suffix), slope::get (suffix), freq::get (suffix),
                gain::get (suffix), Q::get (suffix), lrType::get (suffix), directionType::get (suffix),
                dynamicON::get (suffix), sideSolo::get (suffix), targetGain::get (suffix), targetQ::get (suffix),
                threshold::get (suffix), thresholdDelta::get (suffix), qThreshDelta::get (suffix), kneeW::get (suffix),
                ratio::get (suffix), sideFreq::get (suffix), attack::get (suffix), release::get (suffix),
                sideQ::get (suffix), singleDynLink::get (suffix), flux::get (suffix), autoAttack::get (suffix),
                targetAttackParam::get (suffix), attackPeakSmoothParam::get (suffix),
                attackRmsSmoothParam::get (suffix), attackMixParam::get (suffix), autoRelease::get (suffix),
                targetReleaseParam::get (suffix), releasePeakSmoothParam::get (suffix),
                releaseRmsSmoothParam::get (suffix), releaseMixParam::get (suffix));
}

juce::AudioProcessorValueTreeState::ParameterLayout getParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Band 3 becomes "03". The single fixed zero yields two digits only up to band 9.
    for (size_t band = 0; band < kNumBands; ++band)
        addOneBandParas (layout, "0" + std::to_string (band));

    layout.add (sideChain::get(), dynLookahead::get(), dynRMS::get(), effectON::get(), phaseFlip::get(), scale::get(),
                globalMix::get(), outputGain::get(), filterStructure::get(), dynHQ::get(), zeroLatency::get());
    return layout;
}
} // namespace kwp
