#include "dsp/loudness/KWeightingFilter.h"

#include "dsp/SampleRate.h"
#include "dsp/filter/MartinCoeff.h"

#include <cmath>
#include <numbers>

namespace kwdsp::loudness
{
template <typename T, bool addLowPass>
void KWeightingFilter<T, addLowPass>::prepare (const juce::dsp::ProcessSpec& spec)
{
    const double fs = clampSampleRate (spec.sampleRate);

    // 38.137 Hz, Q 0.5002: the matched high pass in closed form.
    const double w = 239.62267348783408 / fs;
    const double a1 = -2.0 * std::exp (-0.9995146107994646 * w) * std::cos (0.031153535889122015 * w);
    const double a2 = std::exp (-1.9990292215989292 * w);
    const double p1 = std::pow (std::sin (0.5 * w), 2.0);
    const double p0 = 1.0 - p1;
    const double A0 = (1.0 + a1 + a2) * (1.0 + a1 + a2);
    const double A1 = (1.0 - a1 + a2) * (1.0 - a1 + a2);
    const double b0 = std::sqrt (p0 * A0 + p1 * A1 - 4.0 * p0 * p1 * 4.0 * a2) * 0.500242812458813 * 0.25 / p1;
    highPassSection.setCoeffs ({1.0, a1, a2, b0, -2.0 * b0, b0});

    // A tilt of +-2 dB at 1500.7 Hz raised by 2 dB: a high shelf of about +4 dB.
    auto shelf = filter::MartinCoeff::get2TiltShelf (9429.09367175861 / fs, 1.5847768458311522, 0.7096433028107384);
    for (size_t i = 3; i < 6; ++i)
        shelf[i] *= 1.258879202239497;
    shelfSection.setCoeffs (shelf);

    // 22 kHz; below 44 kHz sampling it sits at Nyquist rather than folding back into the band.
    lowPassSection.setCoeffs (
        filter::MartinCoeff::get2LowPass (std::min (138230.07675795088 / fs, std::numbers::pi), 0.7071067811865476));

    highPassSection.prepare (spec);
    shelfSection.prepare (spec);
    lowPassSection.prepare (spec);
}

template class KWeightingFilter<double, true>;
template class KWeightingFilter<double, false>;
template class KWeightingFilter<float, true>;
} // namespace kwdsp::loudness
