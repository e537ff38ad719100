/*
 * Checks filter coefficients directly, with no audio running through them. Each test asks the
 * design code for a cascade of second-order sections, either as analog prototypes through
 * IdealCoeff or as digital sections through MartinCoeff, and examines section counts, pole quality
 * or the cascade's level at chosen frequencies. Two entry points are used: updateCoeffs takes
 * hertz, a sample rate and a gain in dB, while design takes radians per sample and a linear gain.
 * Both fill an array and return how many leading entries belong to the cascade, so only that many
 * may be evaluated.
 */
#include "AnalogReference.h"

#include "dsp/filter/FilterDesign.h"
#include "dsp/filter/IdealCoeff.h"
#include "dsp/filter/MartinCoeff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kwdsp::filter;
using Design = FilterDesign<kMaxSections>;

namespace
{
constexpr double kPi = std::numbers::pi;

// Quality of a matched section from its poles: a2 = exp(-w0/q) for complex poles of an impulse-invariant design.
double matchedQ (const Section& c, double w0)
{
    // Entries 0 to 2 are the denominator and 3 to 5 the numerator, so dividing by c[0] normalises
    // a2. Its negative logarithm is w0/q, which turns the quotient back into q. Real poles,
    // meaning a q of 0.5 or less, do not follow this relation, so use it only above that.
    return w0 / -std::log (c[2] / c[0]);
}
// Quality of an analog section s^2 + w0/q s + w0^2.
double analogQ (const Section& c)
{
    // Analog sections store the highest power of s first: the root of c[2]/c[0] is w0, and
    // c[1]/c[0] is w0/q.
    return std::sqrt (c[2] / c[0]) / (c[1] / c[0]);
}

// The analog flag must match the rule that produced the coefficients, because the same six numbers
// are read as polynomials in s or in z. The per-section values are squared magnitudes, hence the
// factor 10 rather than 20 in front of the logarithm.
double cascadeDb (const Design::Coeffs& coeffs, size_t count, double w, bool analog)
{
    double m2 = 1.0;
    for (size_t i = 0; i < count; ++i)
        m2 *= analog ? analogref::analogSection (coeffs[i], w) : analogref::digital (coeffs[i], w);
    return 10.0 * std::log10 (m2);
}
} // namespace

TEST (FilterDesign, ButterworthSectionQualitiesForOrderFour)
{
    const double w0 = 2.0 * kPi * 1000.0 / 48000.0;
    Design::Coeffs ideal{}, matched{};
    ASSERT_EQ (
        (Design::updateCoeffs<IdealCoeff> (FilterType::lowPass, 4, 1000.0, 48000.0, 0.0, 1.0 / std::sqrt (2.0), ideal)),
        2u);
    ASSERT_EQ ((Design::design<MartinCoeff> (FilterType::lowPass, 4, w0, 1.0, 1.0 / std::sqrt (2.0), matched)), 2u);

    // 1/(2 cos(pi/8)) and 1/(2 cos(3 pi/8))
    EXPECT_NEAR (analogQ (ideal[0]), 0.5412, 1e-4);
    // The lower quality comes first in the array. The two multiply to 0.5412 × 1.3066 ≈ 0.7071,
    // the overall Q that was requested.
    EXPECT_NEAR (analogQ (ideal[1]), 1.3066, 1e-4);
    EXPECT_NEAR (matchedQ (matched[0], w0), 0.5412, 1e-4);
    EXPECT_NEAR (matchedQ (matched[1], w0), 1.3066, 1e-4);

    // Order 2 keeps the band's own Q.
    ASSERT_EQ ((Design::design<MartinCoeff> (FilterType::highPass, 2, w0, 1.0, 3.0, matched)), 1u);
    EXPECT_NEAR (matchedQ (matched[0], w0), 3.0, 1e-9);
}

TEST (FilterDesign, SectionCountsByTypeAndOrder)
{
    struct Case
    {
        FilterType type;
        size_t order;
        size_t sections;
    };
    // Order 1 gives one section for low pass and shelves but none for peak, notch and band shelf.
    // Above that, passes, shelves and notches take order / 2 rounded down, so 3 gives 1 and 5
    // gives 2. Peaks from order 4 and band shelves use as many sections as the order. The total
    // stops at 16, as order 40 shows, and a type value outside the enumeration yields 0.
    const Case cases[] = {
        {FilterType::lowPass, 0, 0},     {FilterType::lowPass, 1, 1},     {FilterType::lowPass, 3, 1},
        {FilterType::highPass, 3, 1},    {FilterType::highPass, 16, 8},   {FilterType::peak, 1, 0},
        {FilterType::peak, 2, 1},        {FilterType::peak, 4, 4},        {FilterType::peak, 16, 16},
        {FilterType::lowShelf, 1, 1},    {FilterType::lowShelf, 5, 2},    {FilterType::tiltShelf, 8, 4},
        {FilterType::notch, 1, 0},       {FilterType::notch, 6, 3},       {FilterType::bandPass, 2, 1},
        {FilterType::bandShelf, 1, 0},   {FilterType::bandShelf, 8, 8},   {FilterType::lowPass, 40, 16},
        {FilterType::bandShelf, 20, 16}, {FilterType::tiltShelf, 33, 16}, {static_cast<FilterType> (9), 4, 0},
    };
    for (const auto& c : cases)
    {
        Design::Coeffs ideal{}, matched{};
        EXPECT_EQ ((Design::updateCoeffs<IdealCoeff> (c.type, c.order, 1000.0, 48000.0, 6.0, 0.707, ideal)), c.sections)
            << static_cast<int> (c.type) << " order " << c.order;
        EXPECT_EQ ((Design::updateCoeffs<MartinCoeff> (c.type, c.order, 1000.0, 48000.0, 6.0, 0.707, matched)),
                   c.sections)
            << static_cast<int> (c.type) << " order " << c.order;
    }
}

TEST (FilterDesign, FlatPeakHasEqualNumeratorAndDenominator)
{
    for (const double q : {0.1, 0.707, 5.0, 25.0})
        for (const double f : {30.0, 1000.0, 15000.0})
        {
            Design::Coeffs ideal{}, matched{};
            ASSERT_EQ ((Design::updateCoeffs<IdealCoeff> (FilterType::peak, 2, f, 48000.0, 0.0, q, ideal)), 1u);
            ASSERT_EQ ((Design::updateCoeffs<MartinCoeff> (FilterType::peak, 2, f, 48000.0, 0.0, q, matched)), 1u);
            for (int i = 0; i < 3; ++i)
            {
                // Equal numerator and denominator make the response exactly 1 at every frequency,
                // so a peak at 0 dB must not colour the signal. The matched design gets the looser
                // tolerance.
                EXPECT_NEAR (ideal[0][static_cast<size_t> (i)], ideal[0][static_cast<size_t> (i + 3)], 1e-12);
                EXPECT_NEAR (matched[0][static_cast<size_t> (i)], matched[0][static_cast<size_t> (i + 3)], 1e-9)
                    << "f " << f << " q " << q;
            }
        }
}

TEST (FilterDesign, BandShelfEdgesOutOfRange)
{
    const double A = std::pow (10.0, 9.0 / 20.0);
    Design::Coeffs c{};

    // q = 0.005 puts the edges a factor of about 100 on each side of w0 = 0.1: both out of range.
    ASSERT_EQ ((Design::design<MartinCoeff> (FilterType::bandShelf, 4, 0.1, A, 0.005, c)), 1u);
    // The numerator is A times the denominator, so this section is a plain gain of A whether it is
    // read as analog or digital.
    const Section flat{1.0, 1.0, 1.0, A, A, A};
    EXPECT_EQ (c[0], flat);
    ASSERT_EQ ((Design::design<IdealCoeff> (FilterType::bandShelf, 4, 0.1, A, 0.005, c)), 1u);
    EXPECT_EQ (c[0], flat);

    // Lower edge below pi/2400: a low shelf at the upper edge, gain A at DC and 1 at the top.
    const size_t low = Design::design<IdealCoeff> (FilterType::bandShelf, 4, 0.002, A, 0.7, c);
    // One remaining shelf of order 4 needs 4 / 2 = 2 sections, whereas a band shelf with both
    // edges in range uses as many as its order.
    EXPECT_EQ (low, 2u);
    // Analog prototypes have no Nyquist limit, so 1e-7 and 1e4 can stand for DC and the far top
    // end.
    EXPECT_NEAR (cascadeDb (c, low, 1e-7, true), 9.0, 1e-3);
    EXPECT_NEAR (cascadeDb (c, low, 1e4, true), 0.0, 1e-3);

    // Upper edge above 11 pi/12: a high shelf at the lower edge.
    const size_t high = Design::design<IdealCoeff> (FilterType::bandShelf, 4, 2.5, A, 0.7, c);
    EXPECT_EQ (high, 2u);
    EXPECT_NEAR (cascadeDb (c, high, 1e-7, true), 0.0, 1e-3);
    EXPECT_NEAR (cascadeDb (c, high, 1e4, true), 9.0, 1e-3);

    // Both edges in range: gain A in the band, unity far outside.
    const size_t both = Design::design<IdealCoeff> (FilterType::bandShelf, 6, 0.2, A, 0.7, c);
    EXPECT_EQ (both, 6u);
    EXPECT_NEAR (cascadeDb (c, both, 0.2, true), 9.0, 0.2);
    EXPECT_NEAR (cascadeDb (c, both, 1e-5, true), 0.0, 1e-3);
    EXPECT_NEAR (cascadeDb (c, both, 1e3, true), 0.0, 1e-3);
}

TEST (FilterDesign, OppositeTiltShelvesCascadeToUnity)
{
    for (const size_t order : {1u, 2u, 4u, 8u})
        for (const double db : {0.5, 6.0, 18.0, 30.0})
            for (const double f : {50.0, 1000.0, 12000.0})
            {
                Design::Coeffs up{}, down{};
                const size_t nUp =
                    Design::updateCoeffs<MartinCoeff> (FilterType::tiltShelf, order, f, 48000.0, db, 0.9, up);
                const size_t nDown =
                    Design::updateCoeffs<MartinCoeff> (FilterType::tiltShelf, order, f, 48000.0, -db, 0.9, down);
                ASSERT_EQ (nUp, nDown);
                // A boost and an equal cut must be exact inverses, so their levels in dB cancel at
                // any frequency. The probes run from near DC to 3.0, just short of Nyquist at pi.
                for (const double w : {0.001, 0.01, 0.1, 0.5, 1.0, 2.0, 3.0})
                    EXPECT_NEAR (cascadeDb (up, nUp, w, false) + cascadeDb (down, nDown, w, false), 0.0, 1e-9)
                        << "order " << order << " dB " << db << " f " << f << " w " << w;
            }
}

TEST (FilterDesign, NotchAndBandPassAreThreeDbDownAtTheBandEdges)
{
    // The k sections are each 6/n dB down at the edges w0/x and w0*x of a band of quality q (analog prototypes).
    for (const size_t order : {2u, 4u, 8u})
    {
        const double q = 2.0;
        const double w0 = 0.3;
        // For q = 2, x = exp(asinh(0.25)) ≈ 1.281, which puts the edges at about 0.234 and 0.384.
        // Their distance is 0.15 = w0/q, the bandwidth that defines q.
        const double x = std::exp (std::asinh (1.0 / (2.0 * q)));
        Design::Coeffs c{};
        const size_t bp = Design::design<IdealCoeff> (FilterType::bandPass, order, w0, 1.0, q, c);
        EXPECT_NEAR (cascadeDb (c, bp, w0, true), 0.0, 1e-9);
        EXPECT_NEAR (cascadeDb (c, bp, w0 / x, true), -3.0, 1e-6);
        const size_t notch = Design::design<IdealCoeff> (FilterType::notch, order, w0, 1.0, q, c);
        EXPECT_NEAR (cascadeDb (c, notch, w0 / x, true), -3.0, 1e-6);
        // The probe sits slightly beside w0, because at w0 itself the notch's numerator vanishes
        // and the logarithm has no finite value.
        EXPECT_LT (cascadeDb (c, notch, w0 * 1.0001, true), -40.0);
    }
}
