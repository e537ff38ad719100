/*
 * Estimates, from a band's settings alone, a make-up gain in dB of opposite sign to the band's
 * gain, without measuring audio. update() loads the settings, splits the gain into a part held to
 * 12 dB and a scaled excess, and passes both to the fitted formula for the filter type. Only peaks
 * and the two plain shelves have one; other types get 0 dB.
 */
#include "dsp/filter/StaticGainCompensation.h"

#include <algorithm>
#include <cmath>

namespace kwdsp::filter
{
namespace
{
// Frequency weighting of the fit: slightly above 1 and growing with the square of the frequency (Hz).
double weight (double x)
{
    // The result stays above 1, so 1 - weight is never zero and the logs below can divide by it.
    return 1.3450513160225395e-8 * x * x + 1.0000057078597646;
}

constexpr double kInvLn2 = 1.4426950408889634;
constexpr double kClampDb = 12.0;
constexpr double kExcessScale = 0.05555555555555555; // 1/18 dB

double peakEstimate (double f, double q, double gc, double excess)
{
    // Covers q of zero or less without dividing, and meets the other branch at q = 0.1, where 0.5
    // / 0.1 is also 5.
    const double a = q < 0.1 ? 5.0 : 0.5 / std::min (5.0, q);
    const double h = std::asinh (a) * kInvLn2;
    // Half of h goes to each side of f: q = 1 gives h of about 0.69 and k of about 1.27, so 1000
    // Hz spans roughly 786 to 1272 Hz.
    const double k = std::exp2 (0.5 * h);
    const auto clampFreq = [] (double x) { return x < 10.0 ? 10.0 : std::min (20000.0, x); };
    const double fl = clampFreq (f / k);
    const double fh = clampFreq (f * k);
    const double o = std::log ((1.0 - weight (fh)) * (weight (fl) + 1.0) / (weight (fh) + 1.0) / (1.0 - weight (fl)));
    // Boosts and cuts have separate fits; the max and min stop either from changing sign.
    const double c = gc > 0.0
                         ? std::max (0.0, gc * (h * 0.6501623179337382 + o * 0.6797385437634612) * 0.1661043031674446)
                         : std::min (0.0, gc * (h * 0.2615438074138483 + o * 1.0005839027125558) * 0.0876180361048472);
    return (excess * 0.75 + 1.0) * -c;
}

double lowShelfEstimate (double f, double gc, double excess)
{
    const double fc = std::clamp (f, 15.0, 5000.0);
    const double h = std::log2 (0.1 * fc);
    // Both 1 - weight and the last constant are negative, which keeps the log's argument positive.
    const double l = std::log ((1.0 - weight (fc)) * 2.000007052911081 / (weight (fc) + 1.0) * -141785.4256994491);
    const double c = gc > 0.0
                         ? std::max (0.0, gc * (h * 1.0955796383939556 + l * 0.5615303279130026) * 0.0578375534446572)
                         : std::min (0.0, gc * (h * -0.9879875452397923 + l * 1.766690039013959) * 0.0466874416227134);
    return (excess * 0.66 + 0.88) * -c;
}

double highShelfEstimate (double f, double gc, double excess)
{
    const double fc = std::clamp (f, 200.0, 18000.0);
    const double h = std::log2 (20000.0 / fc);
    const double l = std::log ((weight (fc) + 1.0) * -5.380210971949922 * 0.13549748154906613 / (1.0 - weight (fc)));
    const double c = gc > 0.0
                         ? std::max (0.0, gc * (h * 2.672245332853707 + l * -1.6271905034386083) * 0.1780141475194901)
                         : std::min (0.0, gc * (h * 1.0888973867418563 + l * -0.0999799556355004) * 0.0760070892708112);
    return (excess * 0.375 + 0.5) * -c;
}
} // namespace

template <typename T>
void StaticGainCompensation<T>::update()
{
    const double g = filter.gain.load();
    const double f = filter.freq.load();
    const double q = filter.q.load();
    const double gc = std::clamp (g, -kClampDb, kClampDb);
    // Zero up to 12 dB either way; a gain of 21 or -21 dB gives 9 / 18 = 0.5, which scales a
    // peak's result by 1.375.
    const double excess = std::max (0.0, std::abs (g) - kClampDb) * kExcessScale;

    switch (filter.filterType.load())
    {
    case FilterType::peak:
        gainDB = peakEstimate (f, q, gc, excess);
        break;
    case FilterType::lowShelf:
        gainDB = lowShelfEstimate (f, gc, excess);
        break;
    case FilterType::highShelf:
        gainDB = highShelfEstimate (f, gc, excess);
        break;
    case FilterType::lowPass:
    case FilterType::highPass:
    case FilterType::notch:
    case FilterType::bandPass:
    case FilterType::tiltShelf:
    case FilterType::bandShelf:
    default:
        gainDB = 0.0;
        break;
    }
}

// The member is defined in this source file, so another sample type needs its own instantiation
// here.
template class StaticGainCompensation<double>;
} // namespace kwdsp::filter
