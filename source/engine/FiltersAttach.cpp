/*
 * Translates changes of the band parameters into engine settings. The watch passes a changed
 * parameter to parameterChanged, which finds the band from the end of the ID and the setting from
 * its beginning, then writes the engine's atomics. Some parameters drive others: "flux", and the
 * band's type, frequency and Q when linked, set further parameters through setDerived, so the
 * engine follows at once and the host is told later by handOver. While the current thread loads a
 * state, most of these derivations are held back so that stored values survive.
 */
#include "engine/FiltersAttach.h"

#include "parameters/HostParameters.h"
#include "parameters/ParameterIndex.h"
#include "parameters/ParameterScheme.h"

#include <cmath>
#include <cstring>

namespace kwp
{
namespace
{
// Stems in the order they are tested: "thresholdDelta" must be tried before "threshold".
enum class Stem
{
    active, bypass, fType, slope, freq, gain, q, lrType, dynamicOn, ratio, drType, autoAttack, autoRelease,
    dynamicBypass, targetQ, qThreshDelta, thresholdDelta, threshold, kneeWidth, sideFreq, attack, release,
    sideQ, singleDynLink, flux, none
};

constexpr std::array<std::pair<const char*, Stem>, 25> kDispatch { {
    { "active", Stem::active }, { "bypass", Stem::bypass }, { "f_type", Stem::fType }, { "slope", Stem::slope },
    { "freq", Stem::freq }, { "gain", Stem::gain }, { "Q", Stem::q }, { "lr_type", Stem::lrType },
    { "dynamic_on", Stem::dynamicOn }, { "ratio", Stem::ratio }, { "dr_type", Stem::drType },
    { "autoAttack", Stem::autoAttack }, { "autoRelease", Stem::autoRelease },
    { "dynamic_bypass", Stem::dynamicBypass }, { "target_Q", Stem::targetQ },
    { "qThreshDelta", Stem::qThreshDelta }, { "thresholdDelta", Stem::thresholdDelta },
    { "threshold", Stem::threshold }, { "knee_width", Stem::kneeWidth }, { "side_freq", Stem::sideFreq },
    { "attack", Stem::attack }, { "release", Stem::release }, { "side_Q", Stem::sideQ },
    { "single_dyn_link", Stem::singleDynLink }, { "flux", Stem::flux },
} };

// The first matching prefix wins, so a stem that begins with another stem must stand before it in
// kDispatch. The comparison respects case, which keeps "Q" apart from "qThreshDelta".
Stem stemOf (const juce::String& id)
{
    for (const auto& [name, stem] : kDispatch)
        if (id.startsWith (name))
            return stem;
    return Stem::none;
}

constexpr double kMinKneeDb = 0.1;
constexpr double kKneeScaleDb = 60.0;
// Half the natural logarithm of 2, the factor that turns a bandwidth in octaves into the argument
// of sinh in updateSideFQ.
constexpr double kHalfLn2 = 0.34657359027997264;

/** The plain value a parameter holds now. */
float plainOf (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}
} // namespace

template <typename FloatType>
FiltersAttach<FloatType>::FiltersAttach (juce::AudioProcessor&, juce::AudioProcessorValueTreeState& parameters,
                                         juce::AudioProcessorValueTreeState& parametersNA,
                                         Controller<FloatType>& controller, kwstate::PresetManager& presetManager)
    : parametersRef (parameters), parametersNARef (parametersNA), controllerRef (controller),
      presetManagerRef (presetManager), scaleValue (parameters.getRawParameterValue ("scale")),
      watch ([this] (int tag, float value) {
          // The watch reports a tag, not an ID; looking the parameter up again gives
          // parameterChanged the ID it dispatches on.
          if (auto* parameter = watch.getParameter (tag))
              parameterChanged (parameter->paramID, value);
      })
{
    for (size_t b = 0; b < kBands; ++b)
    {
        const auto suffix = juce::String (appendSuffix ("", b));
        auto& band = bandParameters[b];
        band.q = parametersRef.getParameter ("Q" + suffix);
        band.qThreshDelta = parametersRef.getParameter ("qThreshDelta" + suffix);
        band.attack = parametersRef.getParameter ("attack" + suffix);
        band.release = parametersRef.getParameter ("release" + suffix);
        kneeUpdaters[b] = std::make_unique<kwp::ParaUpdater> (parametersRef, "knee_width" + suffix);
        thresholdDeltaUpdaters[b] = std::make_unique<kwp::ParaUpdater> (parametersRef, "thresholdDelta" + suffix);
        ratioUpdaters[b] = std::make_unique<kwp::ParaUpdater> (parametersRef, "ratio" + suffix);
        sideFreqUpdaters[b] = std::make_unique<kwp::ParaUpdater> (parametersRef, "side_freq" + suffix);
        sideQUpdaters[b] = std::make_unique<kwp::ParaUpdater> (parametersRef, "side_Q" + suffix);
    }

    // One cache serves all four curves in turn, so each table is copied out before the next load
    // replaces it.
    GridCache gridCache;
    const std::array<std::pair<const char*, std::array<float, GridCache::kTableSize>*>, 4> curves { {
        { "Knee_12.xml", &kneeTable }, { "Ratio_12.xml", &ratioTable },
        { "Thresh_12.xml", &threshTable }, { "Q_12.xml", &qTable } } };
    for (const auto& [fileName, table] : curves)
    {
        gridCache.loadCurvePreset (juce::ValueTree::fromXml (presetManagerRef.getEmbeddedText (fileName)));
        *table = gridCache.getCurveTable();
    }

    // A band's stems are registered in the order of kIDs and its "active" after them. The tags
    // depend on this order: slot kStems of a band means "active", as in setActive's callers and
    // refreshBand.
    for (size_t b = 0; b < kBands; ++b)
    {
        const auto suffix = juce::String (appendSuffix ("", b));
        for (const auto* stem : kIDs)
            watch.watch (parametersRef.getParameter (stem + suffix));
        watch.watch (parametersNARef.getParameter ("active" + suffix));
    }

    // The engine starts from what the parameters hold (their defaults while the processor is built), as a load
    // would set them: nothing derived.
    {
        const kwstate::StateAccess::ScopedLoad load (presetManagerRef.access);
        refreshEngine();
    }

    // Started last, when the updaters exist and the engine has taken its first values.
    startTimer (Controller<FloatType>::kHandOverIntervalMs);
}

template <typename FloatType>
FiltersAttach<FloatType>::~FiltersAttach()
{
    // Stopped before the members go, so that no timer callback can reach updaters that are already
    // destroyed.
    stopTimer();
}

// Gives a stem's position in kIDs, which is its slot within a band's tags. The stem must be one of
// kIDs: an unknown one asserts and yields slot 0.
template <typename FloatType>
size_t FiltersAttach<FloatType>::stemIndexOf (const char* stem) noexcept
{
    for (size_t j = 0; j < kStems; ++j)
        if (std::strcmp (kIDs[j], stem) == 0)
            return j;
    jassertfalse;
    return 0;
}

// Sets a parameter that follows from another one. The order matters: the parameter takes the value
// first, then the refresh makes the engine read what the parameter really holds, which may differ
// from the request after rounding to its range. The host hears of it when handOver delivers.
template <typename FloatType>
void FiltersAttach<FloatType>::setDerived (kwp::ParaUpdater& updater, size_t band, const char* stem, float normalised)
{
    updater.update (normalised);
    watch.refresh (tagOf (band, stemIndexOf (stem)));
}

template <typename FloatType>
void FiltersAttach<FloatType>::parameterChanged (const juce::String& parameterID, float v)
{
    if (ParaUpdater::isAnnouncing())
        return; // the engine took this value when it was set
    // The number at the end of the ID is the band, so an ID ending in 3 addresses band 3; numbers
    // outside the bands are dropped.
    const auto band = parameterID.getTrailingIntValue();
    if (band < 0 || band >= static_cast<int> (kBands))
        return;
    const auto b = static_cast<size_t> (band);
    const auto d = static_cast<double> (v);
    const bool on = v > 0.5f;

    auto& c = controllerRef;
    auto& dyn = c.filters[b];
    auto& main = dyn.getMainFilter();

    // The band's own request comes before the shared flag, so that whoever sees the flag also
    // finds which band to recompute.
    const auto flagGainChange = [&] {
        c.compensations[b].requestUpdate();
        c.toUpdateStaticGain.store (true);
    };

    switch (stemOf (parameterID))
    {
        case Stem::active:
            setActive (b, on);
            break;
        case Stem::bypass:
            c.isBypass[b].store (on);
            c.toUpdateBypass.store (true);
            // A band switched on is in use from this block on, also while the rule that sets its NA "active" waits
            // for a load on another thread to end (BandRules). A load keeps the stored "active".
            if (! on && ! isLoading())
            {
                setActive (b, true);
                watch.noteApplied (tagOf (b, kStems), 1.0f);
            }
            break;
        case Stem::fType:
        {
            // The type goes to the base record, the running filter, the target record and the
            // display copy alike. linkCheck comes after these writes because updateSideFQ reads
            // the type back from bFilters.
            const auto choice = parameterChoice (v, fType::choices.size());
            const auto t = static_cast<kwdsp::filter::FilterType> (choice);
            c.bFilters[b].setFilterType (t);
            main.setFilterType (t);
            c.tFilters[b].setFilterType (t);
            c.idealFilters[b].setFilterType (t);
            // A pass filter has no gain for the dynamics to move: they stop from this block on, also while the rule
            // that sets "dynamic_on" waits for a load on another thread to end (BandRules). A load keeps the stored
            // "dynamic_on".
            if (fType::isPass (choice) && ! isLoading())
            {
                c.setDynamicON (false, b);
                watch.noteApplied (tagOf (b, stemIndexOf ("dynamic_on")), 0.0f);
            }
            linkCheck (b);
            flagGainChange();
            break;
        }
        case Stem::slope:
        {
            // Negative values become index 0 and large ones the last entry, so the table is never
            // read out of bounds. The order does not enter updateSideFQ, hence no linkCheck here.
            const auto index = juce::jlimit<size_t> (0, slope::orderArray.size() - 1, static_cast<size_t> (std::max (0.0f, v)));
            const auto n = static_cast<size_t> (slope::orderArray[index]);
            c.bFilters[b].setOrder (n);
            main.setOrder (n);
            c.tFilters[b].setOrder (n);
            c.idealFilters[b].setOrder (n);
            break;
        }
        case Stem::freq:
            c.bFilters[b].setFreq (d);
            main.setFreq (d);
            c.tFilters[b].setFreq (d);
            c.idealFilters[b].setFreq (d);
            // Needs the new frequency in bFilters already, since updateSideFQ takes it from there.
            linkCheck (b);
            flagGainChange();
            // An automatic time follows the regions of its table as the band moves; a load keeps what it stored.
            if (! isLoading())
            {
                if (autoAttacks[b].load())
                    c.attackHandlers[b].applyFrequency (v);
                if (autoReleases[b].load())
                    c.releaseHandlers[b].applyFrequency (v);
            }
            break;
        case Stem::gain:
        {
            // The filters get the gain after scaling, not the parameter's own value. The target
            // record takes no gain here.
            const auto g = scaledGain (v);
            c.bFilters[b].setGain (g);
            main.setGain (g);
            c.idealFilters[b].setGain (g);
            flagGainChange();
            break;
        }
        case Stem::q:
            // The target record is left out because its Q has a parameter of its own, "target_Q".
            c.bFilters[b].setQ (d);
            main.setQ (d);
            c.idealFilters[b].setQ (d);
            linkCheck (b);
            flagGainChange();
            handleQThreshold (b, v);
            break;
        case Stem::lrType:
            c.lrTypes[b].store (parameterChoice (v, lrType::choices.size()));
            c.toUpdateLRs.store (true);
            break;
        case Stem::dynamicOn:
            c.setDynamicON (on, b);
            break;
        case Stem::ratio:
            setRatio (b, d);
            break;
        case Stem::drType:
            c.drTypes[b].store (on ? 1.0 : 0.0);
            c.toUpdateDrTypes.store (true);
            break;
        case Stem::autoAttack:
            handleAutoTime (b, true, v);
            break;
        case Stem::autoRelease:
            handleAutoTime (b, false, v);
            break;
        case Stem::targetQ:
            c.tFilters[b].setQ (d);
            break;
        case Stem::thresholdDelta:
            setThresholdDelta (b, d);
            break;
        case Stem::threshold:
            // Kept twice: in the controller's per-band settings and in the band filter itself.
            c.thresholds[b].store (d);
            dyn.setThreshold (d);
            break;
        case Stem::kneeWidth:
            setKneeWidth (b, d);
            break;
        case Stem::sideFreq:
            dyn.getSideFilter().setFreq (d);
            break;
        // While automatic mode runs, the time parameter only mirrors the computed time; the manual time stays.
        case Stem::attack:
            if (! autoAttacks[b].load())
                dyn.setAttack (std::max (d, 0.0));
            break;
        case Stem::release:
            if (! autoReleases[b].load())
                dyn.setRelease (std::max (d, 0.0));
            break;
        case Stem::sideQ:
            dyn.getSideFilter().setQ (d);
            break;
        case Stem::singleDynLink:
            singleDynLinks[b].store (on);
            if (on)
                updateSideFQ (b);
            break;
        case Stem::flux:
            handleFlux (b, v);
            break;
        // A change of "qThreshDelta" itself does nothing here: the engine's Q threshold offset is
        // worked out from Q in handleQThreshold.
        case Stem::dynamicBypass:
        case Stem::qThreshDelta:
        case Stem::none:
            break;
    }
}

template <typename FloatType>
void FiltersAttach<FloatType>::setActive (size_t b, bool on)
{
    auto& c = controllerRef;
    // Only a band coming into use starts from cleared states; a repeated "on" must not disturb one that plays.
    if (c.isActive[b].exchange (on) == on)
        return;
    if (on)
        c.filters[b].getMainFilter().requestReset();
    // Raised after the reset request, so the reset is already waiting when the band lists are
    // rebuilt.
    c.toUpdateLRs.store (true);
}

// Applies "scale" as a percentage and snaps the result to the gain range: a scale of 50 turns 6 dB
// into 3 dB before snapping. Without a "scale" parameter the gain counts in full.
template <typename FloatType>
double FiltersAttach<FloatType>::scaledGain (float gainDb) const
{
    const auto s = scaleValue != nullptr ? scaleValue->load() : 100.0f;
    return static_cast<double> (kwp::gain::range.snapToLegalValue (s * 0.01f * gainDb));
}

template <typename FloatType>
void FiltersAttach<FloatType>::setKneeWidth (size_t b, double v)
{
    // The parameter is a fraction of 60 dB: 0.5 gives a knee of 30 dB, while 0 gives 0.1 dB so
    // that the width never reaches zero.
    controllerRef.filters[b].setKneeWidth (std::max (kKneeScaleDb * v, kMinKneeDb));
}

template <typename FloatType>
void FiltersAttach<FloatType>::setThresholdDelta (size_t b, double v)
{
    controllerRef.thresholdDeltas[b].store (v);
    controllerRef.filters[b].setThresholdDelta (v);
}

template <typename FloatType>
void FiltersAttach<FloatType>::setRatio (size_t b, double v)
{
    controllerRef.ratios[b].store (v);
}

// True just for the thread that performs the load. A change arriving on another thread meanwhile
// counts as an ordinary edit and still derives its dependent values.
template <typename FloatType>
bool FiltersAttach<FloatType>::isLoading() const noexcept
{
    return presetManagerRef.access.isThisThreadLoading();
}

template <typename FloatType>
void FiltersAttach<FloatType>::refreshEngine()
{
    for (size_t b = 0; b < kBands; ++b)
        refreshBand (b);
}

template <typename FloatType>
void FiltersAttach<FloatType>::refreshBand (size_t b)
{
    // The bound is inclusive on purpose: slot kStems is the band's "active", which comes after the
    // stems.
    for (size_t j = 0; j <= kStems; ++j)
        watch.refresh (tagOf (b, j));
}

template <typename FloatType>
void FiltersAttach<FloatType>::cancelAnnouncements() noexcept
{
    // Covers the same updaters as handOver, so what is cancelled here is not delivered there.
    for (auto* updaters : { &kneeUpdaters, &thresholdDeltaUpdaters, &ratioUpdaters, &sideFreqUpdaters, &sideQUpdaters })
        for (auto& updater : *updaters)
            if (updater != nullptr)
                updater->cancel();
}

// Recomputes the side-chain filter after a change of the band's type, frequency or Q while the
// link is on. During a load it stays out of the way, because the load brings its own "side_freq"
// and "side_Q".
template <typename FloatType>
void FiltersAttach<FloatType>::linkCheck (size_t b)
{
    if (singleDynLinks[b].load() && ! isLoading())
        updateSideFQ (b);
}

template <typename FloatType>
void FiltersAttach<FloatType>::handleQThreshold (size_t b, float v)
{
    auto* qParameter = bandParameters[b].q;
    auto* offsetParameter = bandParameters[b].qThreshDelta;
    if (qParameter == nullptr || offsetParameter == nullptr)
        return;
    // Limited before the cast because the result becomes an array index. A position of 0.5 gives
    // 511.5 and so entry 511; position 1 gives entry 1023.
    const auto p = juce::jlimit (0.0f, 1.0f, qParameter->convertTo0to1 (v));
    const auto i = static_cast<size_t> (p * 1023.0f);
    // The curve is read upside down: an entry of 0.25 means 0.75 of the offset parameter's range,
    // which is then converted to its plain value.
    const auto u = static_cast<double> (offsetParameter->convertFrom0to1 (1.0f - qTable[i]));
    controllerRef.qThreshDeltas[b].store (u);
    controllerRef.filters[b].setQThreshDelta (u);
}

template <typename FloatType>
void FiltersAttach<FloatType>::handleFlux (size_t b, float v)
{
    // A load restores the three values as they were stored; recomputing them from "flux" would overwrite them.
    if (isLoading())
        return;
    // "flux" picks one position for all three curves: 0.25 gives 255.75, so entry 255 of each
    // table. As in handleQThreshold, the entries are inverted before use.
    const auto i = static_cast<size_t> (juce::jlimit (0.0f, 1.0f, v) * 1023.0f);
    setDerived (*kneeUpdaters[b], b, "knee_width", 1.0f - kneeTable[i]);
    setDerived (*thresholdDeltaUpdaters[b], b, "thresholdDelta", 1.0f - threshTable[i]);
    setDerived (*ratioUpdaters[b], b, "ratio", 1.0f - ratioTable[i]);
}

// Switches a band's attack or release between manual and automatic. Just the change of mode saves
// or restores the manual time; a repeated "on" merely applies the regions again, and a repeated
// "off" restores nothing.
template <typename FloatType>
void FiltersAttach<FloatType>::handleAutoTime (size_t b, bool isAttack, float v)
{
    auto& c = controllerRef;
    auto& dyn = c.filters[b];
    auto& handler = isAttack ? c.attackHandlers[b] : c.releaseHandlers[b];
    const bool isAuto = v != 0.0f;
    // The flag changes before anything else, so a time parameter moved by the handler from here on
    // is no longer taken for a manual time. The old value tells whether this is a real change.
    const bool wasAuto = (isAttack ? autoAttacks[b] : autoReleases[b]).exchange (isAuto);

    if (isAuto)
    {
        // Saving again on a repeated "on" could replace the saved manual time with a later one, so
        // it happens on entry alone.
        if (! wasAuto)
        {
            if (isAttack)
                dyn.setSavedAttack (dyn.getAttack());
            else
                dyn.setSavedRelease (dyn.getRelease());
        }
        // The band's regions apply from now on; a load keeps the values it stored.
        if (! isLoading())
            handler.applyFrequency (static_cast<float> (c.bFilters[b].getFreq()));
    }
    else if (wasAuto)
    {
        auto* timeParameter = isAttack ? bandParameters[b].attack : bandParameters[b].release;
        if (isLoading())
        {
            // The loaded time parameter is the manual time now; it may have arrived while automatic mode was on.
            if (timeParameter != nullptr && isAttack)
                dyn.setAttack (plainOf (*timeParameter));
            else if (timeParameter != nullptr)
                dyn.setRelease (plainOf (*timeParameter));
            if (timeParameter != nullptr)
                watch.noteApplied (tagOf (b, stemIndexOf (isAttack ? "attack" : "release")), plainOf (*timeParameter));
        }
        else
        {
            // Back to the manual time at once, in the band and in the parameter the host sees.
            const auto saved = isAttack ? dyn.getSavedAttack() : dyn.getSavedRelease();
            handler.writeTime (static_cast<float> (saved));
            // Read back after writeTime, so the band uses the time as the parameter can hold it
            // rather than the unrounded saved one. Without a parameter the saved time serves;
            // negative times become 0.
            const auto held = std::max (timeParameter != nullptr ? static_cast<double> (plainOf (*timeParameter)) : saved, 0.0);
            if (isAttack)
                dyn.setAttack (held);
            else
                dyn.setRelease (held);
            if (timeParameter != nullptr)
                watch.noteApplied (tagOf (b, stemIndexOf (isAttack ? "attack" : "release")), plainOf (*timeParameter));
        }
    }

    // Comes last: on entry the manual time is already saved, and on exit it is back in the band
    // before automatic mode ends.
    if (isAttack)
        dyn.setAutoAttack (isAuto);
    else
        dyn.setAutoRelease (isAuto);
}

// Places the side-chain filter over the range the band works on and writes it to "side_freq" and
// "side_Q". Shelves and passes get a band pass centred on the part they affect; other types use
// the band's own frequency, and all but the tilt also its Q.
template <typename FloatType>
void FiltersAttach<FloatType>::updateSideFQ (size_t b)
{
    using kwdsp::filter::FilterType;
    const auto& base = controllerRef.bFilters[b];
    const auto t = base.getFilterType();
    const auto f = base.getFreq();
    const auto q = base.getQ();
    const auto fs = controllerRef.sampleRate.load();

    // Turns a width in octaves into a Q: 2 octaves give 1 / (2 * sinh (0.693)), about 0.67. The
    // floor of 0.01 octaves prevents a division by zero and a negative Q.
    const auto byBandwidth = [] (double octaves) {
        return 1.0 / (2.0 * std::sinh (kHalfLn2 * std::max (octaves, 0.01)));
    };

    double centre = f, sideQ = q;
    switch (t)
    {
        case FilterType::lowShelf:
        case FilterType::lowPass:
            // The geometric middle between 1 Hz and f, with a width of log2 (f) octaves. For 100
            // Hz the centre is 10 Hz, the width about 6.64 octaves and the Q about 0.1.
            centre = std::sqrt (f);
            sideQ = byBandwidth (2.0 * std::log2 (centre));
            break;
        case FilterType::highShelf:
        case FilterType::highPass:
            // The geometric middle between f and half the sample rate. At 48000 Hz a band at 6000
            // Hz gives a centre of 12000 Hz, a width of 2 octaves and a Q of about 0.67.
            centre = std::sqrt (f) * std::sqrt (0.5 * fs);
            sideQ = byBandwidth (2.0 * std::log2 (centre / f));
            break;
        case FilterType::tiltShelf:
            // A tilt acts on both sides of its frequency, so the centre stays at f and the Q takes
            // the lowest value the limits below allow.
            sideQ = 0.025;
            break;
        case FilterType::peak:
        case FilterType::notch:
        case FilterType::bandPass:
        case FilterType::bandShelf:
            break;
    }
    // The computed cases can leave the usable range: a low shelf at 50 Hz has its centre near 7
    // Hz, which becomes 10 Hz. The width was taken from the unlimited centre, so this limit does
    // not change the Q.
    if (t == FilterType::lowShelf || t == FilterType::lowPass || t == FilterType::highShelf || t == FilterType::highPass)
    {
        sideQ = juce::jlimit (0.025, 25.0, sideQ);
        centre = juce::jlimit (10.0, 20000.0, centre);
    }

    // With either updater missing neither value is set, so frequency and Q never come from
    // different calculations.
    if (sideFreqUpdaters[b] == nullptr || sideQUpdaters[b] == nullptr)
        return;
    // The side filter takes each value as its parameter now holds it, as a later restore will give it back.
    setDerived (*sideFreqUpdaters[b], b, "side_freq",
                juce::jlimit (0.0f, 1.0f, sideFreq::range.convertTo0to1 (static_cast<float> (centre))));
    setDerived (*sideQUpdaters[b], b, "side_Q",
                juce::jlimit (0.0f, 1.0f, kwp::sideQ::range.convertTo0to1 (static_cast<float> (sideQ))));
    // A soloed side-chain filter follows at once too.
    controllerRef.refreshSoloOfBand (b);
}

template <typename FloatType>
void FiltersAttach<FloatType>::handOver()
{
    // Announcing makes listeners fire again; parameterChanged ignores those calls through
    // isAnnouncing, so a delivery does not set the engine a second time or start new derivations.
    for (auto* updaters : { &kneeUpdaters, &thresholdDeltaUpdaters, &ratioUpdaters, &sideFreqUpdaters, &sideQUpdaters })
        for (auto& updater : *updaters)
            if (updater != nullptr)
                updater->deliver();
}

// The member functions are defined in this source file, so another sample type would need its own
// instantiation here.
template class FiltersAttach<double>;
} // namespace kwp
