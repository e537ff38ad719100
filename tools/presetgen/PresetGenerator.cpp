// Writes the factory presets into resources/presets/. Run by hand after a change of the parameter
// model or of a preset below; the output is committed (the build embeds it, so the build cannot run
// this tool without depending on itself):
//
//   cmake --build build --target orvane_presetgen && ./build/resources/orvane_presetgen resources
//
// Each preset is made the way the plugin makes its state: fresh parameter trees at their defaults,
// the preset's values set through the parameters, then a copy of both trees. Values that the engine
// derives from others ("knee_width", "thresholdDelta" and "ratio" from "flux"; the side-chain band of
// a linked band) are derived here in the same way, so a loaded preset is already consistent.

#include "engine/GridCache.h"
#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"
#include "state/DummyProcessor.h"

#include <cmath>
#include <iostream>
#include <optional>
#include <vector>

namespace
{
// The numbers go unchanged into "f_type" as the plain value of that parameter, so the order here
// has to match the filter types of the parameter layout. Inserting a type in the middle would
// silently turn existing presets into other filters.
enum FilterType
{
    kPeak = 0,
    kLowShelf,
    kHighShelf,
    kLowPass,
    kHighPass
};

// Steps of the "slope" parameter, again written as plain numbers: k12 is stored as 0 and k36 as 2,
// not as 12 or 36.
enum Slope
{
    k12 = 0,
    k24,
    k36,
    k48
};

// One filter band in plain units, written as a chain such as peak (60, 4, 1.2).duck (...). It
// stays an aggregate: the helpers below fill it by position (type, freq, gain, q, slope), so
// reordering these fields would change what the helpers set without necessarily failing to
// compile.
struct Band
{
    int type = kPeak;
    float freq = 1000.0f, gain = 0.0f, q = 0.707f;
    int slope = k12;
    int lrType = 0;
    // dynamics; a band without them is static
    bool dynamic = false;
    // Written as it is to "dr_type". Presets pick it by calling duck() or boom() rather than by
    // number.
    int direction = 0; // 0 "DUCK", 1 "BOOM"
    // targetGain is the gain the band moves to, not an offset from its gain: the shelves of "Gated
    // Drums" rest at -10 dB and open to 0 dB. flux runs from 0 to 1 and picks the position in the
    // curve tables.
    float threshold = 0.0f, flux = 0.5f, attack = 100.0f, release = 500.0f, targetGain = 0.0f;

    // Returns a reference to the band it was called on, which in the preset list is a temporary.
    // That works because the band is copied into the list within the same expression; keeping the
    // reference in a variable beyond that would leave it dangling.
    Band& duck (float thresholdDb, float targetDb, float attackMs, float releaseMs, float fluxAmount = 0.5f)
    {
        return dyn (0, thresholdDb, targetDb, attackMs, releaseMs, fluxAmount);
    }

    Band& boom (float thresholdDb, float targetDb, float attackMs, float releaseMs, float fluxAmount = 0.5f)
    {
        return dyn (1, thresholdDb, targetDb, attackMs, releaseMs, fluxAmount);
    }

    Band& channel (int lr)
    {
        lrType = lr;
        return *this;
    }

private:
    // Shared end of duck() and boom(). Setting dynamic here is what makes writePreset() store the
    // dynamics at all; a band that skips this call keeps the layout's defaults for them.
    Band& dyn (int dir, float thresholdDb, float targetDb, float attackMs, float releaseMs, float fluxAmount)
    {
        dynamic = true;
        direction = dir;
        threshold = thresholdDb;
        targetGain = targetDb;
        attack = attackMs;
        release = releaseMs;
        flux = fluxAmount;
        return *this;
    }
};

Band peak (float f, float g, float q) { return Band { kPeak, f, g, q }; }
Band lowShelf (float f, float g, float q = 0.707f) { return Band { kLowShelf, f, g, q }; }
Band highShelf (float f, float g, float q = 0.707f) { return Band { kHighShelf, f, g, q }; }
// A pass filter has no gain of its own, so 0 dB and a Q of 0.707 are filled in and only the slope
// can be chosen. The default is k24 here but k12 for lowPass().
Band highPass (float f, int slope = k24) { return Band { kHighPass, f, 0.0f, 0.707f, slope }; }
Band lowPass (float f, int slope = k12) { return Band { kLowPass, f, 0.0f, 0.707f, slope }; }

// Also filled by position, so a preset that needs a later field has to spell out the earlier ones:
// "3 band Parallel Bus" gives 0.0 for the output gain only to reach its mix of 0.5 and structure
// 1.
struct Preset
{
    // Serves both as the "Preset" property in the saved state and as the file name. It must
    // therefore be unique and valid in a file name; a second preset of the same name would
    // overwrite the first one's file.
    const char* name;
    std::vector<Band> bands;
    float outputGain = 0.0f;
    float mix = 1.0f;
    int structure = 0; // 0 "Serial", 1 "Parallel"
    // Left empty, "dyn_lookahead" is not touched and stays at the default of the parameter layout.
    std::optional<float> lookahead {};
};

// Factory presets 2 to 36; "Default" is the untouched layout.
std::vector<Preset> factoryPresets()
{
    // The position of a band in its list is its slot number in the parameters, so reordering bands
    // moves them to other slots. main() expects 35 entries here, which make 36 with "Default";
    // adding or removing one means changing that number too.
    return {
        // Transient shapers: shelves that rise with the attack of each hit and fall back quickly.
        { "2 band soft transient shaper",
          { lowShelf (180.0f, 0.0f).boom (-30.0f, 3.0f, 5.0f, 90.0f, 0.3f),
            highShelf (3500.0f, 0.0f).boom (-34.0f, 3.0f, 5.0f, 70.0f, 0.3f) } },
        { "2 band transient shaper",
          { lowShelf (180.0f, 0.0f).boom (-34.0f, 6.0f, 5.0f, 70.0f, 0.7f),
            highShelf (3500.0f, 0.0f).boom (-38.0f, 6.0f, 5.0f, 50.0f, 0.7f) } },
        { "3 band Parallel Bus",
          { lowShelf (120.0f, 3.0f).duck (-24.0f, -2.0f, 30.0f, 250.0f),
            peak (1200.0f, 2.0f, 0.7f).duck (-28.0f, -2.0f, 20.0f, 200.0f),
            highShelf (7000.0f, 3.0f).duck (-30.0f, -2.0f, 10.0f, 150.0f) },
          0.0f, 0.5f, 1 },

        // Drums
        { "Acoustic Kick",
          { highPass (30.0f), peak (60.0f, 4.0f, 1.2f), peak (350.0f, 0.0f, 1.5f).duck (-26.0f, -5.0f, 10.0f, 120.0f),
            peak (3000.0f, 3.0f, 1.0f) } },
        { "Brighten Hi-Hat",
          { highPass (300.0f), peak (3500.0f, 0.0f, 2.0f).duck (-30.0f, -4.0f, 5.0f, 80.0f), highShelf (8000.0f, 4.0f) } },
        { "Drum Buss",
          { lowShelf (80.0f, 2.0f), peak (400.0f, -1.0f, 1.0f).duck (-25.0f, -3.0f, 20.0f, 150.0f),
            peak (4000.0f, 1.5f, 0.8f), highShelf (10000.0f, 2.0f) } },
        { "Drum Buss 2",
          { highPass (25.0f), peak (100.0f, 1.5f, 0.9f).boom (-30.0f, 5.0f, 5.0f, 120.0f), peak (800.0f, -2.0f, 1.2f),
            highShelf (12000.0f, 3.0f) },
          -1.0f, 0.8f },
        { "Gated Drums",
          // both shelves sit 10 dB down and open up only while a hit is above the threshold
          { lowShelf (500.0f, -10.0f).boom (-28.0f, 0.0f, 5.0f, 150.0f, 0.8f),
            highShelf (500.0f, -10.0f).boom (-28.0f, 0.0f, 5.0f, 150.0f, 0.8f) },
          2.0f },
        { "Jazz Snare",
          { highPass (80.0f), peak (200.0f, 2.0f, 1.2f), peak (900.0f, 0.0f, 1.5f).duck (-30.0f, -4.0f, 15.0f, 150.0f),
            highShelf (7000.0f, 2.0f) } },
        { "Low End Kick Boost", { highPass (25.0f), peak (55.0f, 3.0f, 1.0f).boom (-25.0f, 8.0f, 10.0f, 150.0f) } },
        { "Old School Drums",
          { highPass (40.0f), lowShelf (100.0f, 2.0f), peak (2500.0f, 2.0f, 0.8f), lowPass (10000.0f) } },
        { "Punchy Snare",
          { highPass (90.0f), peak (200.0f, 1.0f, 1.3f).boom (-28.0f, 4.0f, 5.0f, 60.0f), peak (700.0f, -2.0f, 2.0f),
            peak (5000.0f, 1.0f, 1.0f).boom (-30.0f, 4.0f, 5.0f, 60.0f) } },
        { "Snapy Snare",
          { highPass (100.0f), peak (4500.0f, 1.0f, 1.2f).boom (-30.0f, 5.0f, 5.0f, 40.0f), highShelf (10000.0f, 2.0f) } },
        { "Standard Kick",
          { highPass (30.0f), peak (60.0f, 3.0f, 1.1f), peak (300.0f, -1.0f, 1.4f).duck (-28.0f, -5.0f, 10.0f, 120.0f),
            peak (4000.0f, 3.0f, 1.2f) } },
        { "Tight Kick",
          { highPass (35.0f, k36), peak (80.0f, 2.0f, 1.5f), peak (250.0f, -1.0f, 1.2f).duck (-26.0f, -6.0f, 5.0f, 80.0f),
            peak (3500.0f, 2.0f, 1.0f) } },
        { "Toms",
          { highPass (60.0f), peak (120.0f, 3.0f, 1.0f), peak (500.0f, 0.0f, 1.3f).duck (-30.0f, -4.0f, 10.0f, 150.0f),
            peak (4000.0f, 2.0f, 1.0f) } },
        { "Toms 2",
          { highPass (50.0f), peak (90.0f, 1.0f, 1.2f).boom (-30.0f, 4.0f, 10.0f, 150.0f),
            peak (700.0f, -1.0f, 1.5f).duck (-28.0f, -5.0f, 10.0f, 200.0f), highShelf (6000.0f, 1.5f) } },

        // Guitars and bass
        { "Acoustic Balanced",
          { highPass (80.0f), peak (200.0f, 0.0f, 1.0f).duck (-30.0f, -4.0f, 20.0f, 200.0f), peak (2500.0f, 1.5f, 0.8f),
            highShelf (10000.0f, 2.0f) } },
        { "Acoustic Bright",
          { highPass (90.0f), peak (250.0f, -1.0f, 1.0f).duck (-30.0f, -4.0f, 20.0f, 200.0f), highShelf (6000.0f, 4.0f),
            peak (12000.0f, 2.0f, 0.7f) } },
        { "Electric Guitar Balanced",
          { highPass (90.0f), peak (350.0f, 0.0f, 1.2f).duck (-28.0f, -3.0f, 20.0f, 200.0f), peak (2000.0f, 2.0f, 1.0f),
            lowPass (12000.0f) } },
        { "Electric Guitar Bright",
          { highPass (100.0f), peak (2500.0f, 0.0f, 2.0f).duck (-30.0f, -4.0f, 5.0f, 100.0f), peak (3500.0f, 3.0f, 0.9f),
            highShelf (8000.0f, 3.0f) } },
        { "Electric Guitar Clean",
          { highPass (80.0f), peak (250.0f, -2.0f, 1.0f), peak (1000.0f, 1.0f, 0.7f),
            highShelf (8000.0f, 2.5f).duck (-32.0f, 0.0f, 5.0f, 120.0f) } },
        { "Funky Bass Guitar",
          { highPass (30.0f), peak (80.0f, 3.0f, 1.0f), peak (250.0f, 0.0f, 1.2f).duck (-28.0f, -4.0f, 20.0f, 150.0f),
            peak (1200.0f, 1.0f, 1.4f).boom (-30.0f, 4.0f, 5.0f, 80.0f), lowPass (8000.0f) } },
        { "Funky Guitar",
          { highPass (120.0f), peak (400.0f, -3.0f, 1.2f), peak (3000.0f, 1.0f, 1.0f).boom (-30.0f, 4.0f, 5.0f, 70.0f),
            highShelf (9000.0f, 2.0f) } },

        // Keys
        { "Balanced Piano",
          { highPass (40.0f), peak (300.0f, 0.0f, 1.0f).duck (-30.0f, -3.0f, 20.0f, 250.0f), peak (3000.0f, 1.5f, 0.8f),
            highShelf (10000.0f, 1.5f) } },
        { "Bright Piano",
          { highPass (40.0f), peak (250.0f, 0.0f, 1.0f).duck (-30.0f, -3.0f, 20.0f, 250.0f), peak (2500.0f, 2.0f, 1.0f),
            highShelf (5000.0f, 4.0f) } },
        { "Grand Piano 01",
          { highPass (30.0f), lowShelf (100.0f, 1.5f), peak (500.0f, 0.0f, 1.2f).duck (-30.0f, -3.0f, 20.0f, 300.0f),
            highShelf (9000.0f, 2.0f) } },
        { "Grand Piano 02",
          { highPass (35.0f), peak (180.0f, 1.5f, 0.8f), peak (1500.0f, 0.0f, 1.5f).duck (-28.0f, -3.0f, 15.0f, 250.0f),
            highShelf (12000.0f, 2.5f) } },
        { "Organ",
          { highPass (45.0f), peak (250.0f, 0.0f, 1.0f).duck (-28.0f, -4.0f, 30.0f, 300.0f), peak (3000.0f, 2.0f, 1.0f),
            lowPass (12000.0f) } },
        { "Vintage Piano",
          { highPass (60.0f), peak (200.0f, 2.0f, 0.9f), peak (1500.0f, 2.0f, 0.8f), lowPass (9000.0f) } },

        // Vocals
        { "De-ess",
          { peak (7000.0f, 0.0f, 2.0f).duck (-35.0f, -8.0f, 5.0f, 60.0f, 0.7f),
            highShelf (10000.0f, 0.0f).duck (-38.0f, -6.0f, 5.0f, 60.0f, 0.7f) } },
        { "Female Vocal",
          { highPass (100.0f), peak (250.0f, 0.0f, 1.0f).duck (-30.0f, -3.0f, 20.0f, 200.0f), peak (3000.0f, 2.0f, 1.0f),
            peak (7000.0f, 0.0f, 3.0f).duck (-35.0f, -6.0f, 5.0f, 60.0f, 0.7f), highShelf (12000.0f, 2.0f) } },
        { "High-End Boost",
          { peak (3000.0f, 0.0f, 1.5f).duck (-32.0f, -2.0f, 5.0f, 100.0f), highShelf (8000.0f, 4.0f) } },
        { "Parallel Vocal Bus",
          { highPass (120.0f), peak (2500.0f, 3.0f, 0.8f).duck (-28.0f, 0.0f, 10.0f, 150.0f), highShelf (10000.0f, 3.0f) },
          0.0f, 0.6f, 1 },
        { "Vocal Cleaner",
          { highPass (90.0f), peak (300.0f, 0.0f, 1.2f).duck (-30.0f, -4.0f, 20.0f, 200.0f),
            peak (1000.0f, 0.0f, 2.0f).duck (-30.0f, -3.0f, 10.0f, 150.0f),
            peak (6500.0f, 0.0f, 3.0f).duck (-35.0f, -6.0f, 5.0f, 60.0f, 0.7f) } },
    };
}

//==============================================================================
struct CurveTables
{
    // Filled once in main() and then only read. All three are looked up at the same index, so one
    // flux value yields a matching set of knee, threshold and ratio.
    std::array<float, kwp::GridCache::kTableSize> knee {}, thresh {}, ratio {};
};

// Lets the engine's own GridCache turn the stored curve points into a table, so the presets use
// the same curve values as that class computes. Returns false, with the table unchanged, when the
// XML does not parse, the cache reports an error or the curve has no points.
bool loadTable (const juce::File& file, std::array<float, kwp::GridCache::kTableSize>& table)
{
    const auto xml = juce::XmlDocument::parse (file);
    if (xml == nullptr)
        return false;
    kwp::GridCache cache;
    cache.loadCurvePreset (juce::ValueTree::fromXml (*xml));
    if (cache.hasLoadError() || cache.getPointNum() == 0)
        return false;
    table = cache.getCurveTable();
    return true;
}

// Takes a value in the parameter's own unit (Hz, dB, ms or an index) and converts it to the 0 to 1
// form that JUCE expects. The conversion first snaps to the parameter's range and step, so an
// out-of-range preset value ends up clipped without a message.
void setPlain (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float plain)
{
    auto* parameter = tree.getParameter (id);
    // An unknown ID ends the whole run, so that a renamed parameter cannot leave presets that
    // quietly lack a value.
    if (parameter == nullptr)
    {
        std::cerr << "presetgen: no parameter " << id << std::endl;
        std::exit (1);
    }
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

// The side-chain band that a linked band listens to, computed as the engine does at 48 kHz: the band's
// own centre and Q for a peak; 1 Hz to f below a low shelf or low pass; f to 24 kHz above a high
// shelf or high pass (Q from the bandwidth B in octaves: 1 / (2 sinh(ln 2 / 2 B))).
std::pair<float, float> sideBand (const Band& b)
{
    // Turns two band edges into centre and Q. The centre is the geometric mean, halfway in
    // octaves: a low shelf at 180 Hz spans 1 to 180 Hz, giving sqrt (180) = 13.4 Hz, 7.49 octaves
    // and a Q of about 0.075.
    auto fromEdges = [] (double lo, double hi) {
        const double bandwidth = std::log2 (hi / lo);
        // The floor of 0.01 octaves keeps sinh() above zero, since equal edges would otherwise
        // divide by zero.
        const double r = 1.0 / (2.0 * std::sinh (0.34657359027997264 * std::max (bandwidth, 0.01)));
        // The lower limit matters for low shelves and low passes under 100 Hz, whose geometric
        // centre would fall below 10 Hz.
        return std::pair<float, float> ((float) juce::jlimit (10.0, 20000.0, std::sqrt (lo * hi)),
                                        (float) juce::jlimit (0.025, 25.0, r));
    };
    switch (b.type)
    {
        case kLowShelf:
        case kLowPass:
            return fromEdges (1.0, b.freq);
        case kHighShelf:
        case kHighPass:
            // For a high shelf at 3500 Hz this gives sqrt (3500 * 24000) = 9165 Hz and a Q of
            // about 0.45.
            return fromEdges (b.freq, 24000.0);
        default:
            return { b.freq, juce::jlimit (0.025f, 25.0f, b.q) };
    }
}

// Ending of the parameter IDs of one band, counted from zero: the first band has "freq00", the
// fifth "freq04".
juce::String suffix (size_t band) { return "0" + juce::String ((int) band); }

// Builds fresh parameter trees for each call, so no value leaks from one preset into the next.
// With isDefault set, only the name of the preset is used and all its other fields are ignored.
bool writePreset (const juce::File& folder, const Preset& preset, const CurveTables& tables, bool isDefault)
{
    // Both trees register their parameters with this processor and keep a reference to it, so it
    // has to be declared before them and destroyed after them.
    kwstate::DummyProcessor dummy;
    juce::AudioProcessorValueTreeState parameters (dummy, nullptr, "OrvaneParameters", kwp::getParameterLayout());
    juce::AudioProcessorValueTreeState parametersNA (dummy, nullptr, "OrvaneParametersNA", kwstate::getNAParameterLayout());

    if (! isDefault)
    {
        setPlain (parameters, "output_gain", preset.outputGain);
        setPlain (parameters, "globalMix", preset.mix);
        setPlain (parameters, "filter_structure", (float) preset.structure);
        if (preset.lookahead.has_value())
            setPlain (parameters, "dyn_lookahead", *preset.lookahead);

        // Slots beyond the preset's last band are not written and keep their defaults.
        for (size_t i = 0; i < preset.bands.size(); ++i)
        {
            const auto& b = preset.bands[i];
            const auto s = suffix (i);
            setPlain (parameters, "bypass" + s, 0.0f);
            setPlain (parameters, "f_type" + s, (float) b.type);
            setPlain (parameters, "slope" + s, (float) b.slope);
            setPlain (parameters, "freq" + s, b.freq);
            setPlain (parameters, "gain" + s, b.gain);
            setPlain (parameters, "Q" + s, b.q);
            setPlain (parameters, "lr_type" + s, (float) b.lrType);
            // Written for static bands as well, as an explicit 0, while the dynamics parameters
            // further down are left alone for them.
            setPlain (parameters, "dynamic_on" + s, b.dynamic ? 1.0f : 0.0f);
            // Same Q as the static one, so the preset asks for no change of width between the
            // resting and the target state.
            setPlain (parameters, "target_Q" + s, b.q);
            if (b.dynamic)
            {
                setPlain (parameters, "dr_type" + s, (float) b.direction);
                setPlain (parameters, "threshold" + s, b.threshold);
                setPlain (parameters, "target_gain" + s, b.targetGain);
                setPlain (parameters, "attack" + s, b.attack);
                setPlain (parameters, "release" + s, b.release);
                setPlain (parameters, "single_dyn_link" + s, 1.0f);
                // Depends on the type, frequency and Q of the band; editing any of them in the
                // list changes the stored side-chain band on the next run.
                const auto [sideFreq, sideQ] = sideBand (b);
                setPlain (parameters, "side_freq" + s, sideFreq);
                setPlain (parameters, "side_Q" + s, sideQ);

                setPlain (parameters, "flux" + s, b.flux);
                // Maps 0 to 1 onto 0 to 1023 and cuts off the fraction: a flux of 0.5 gives 511.5
                // and reads entry 511, while 0.3 reads entry 306.
                const auto index = (size_t) (b.flux * 1023.0f);
                for (const auto& [stem, table] : { std::pair { "knee_width", &tables.knee },
                                                   std::pair { "thresholdDelta", &tables.thresh },
                                                   std::pair { "ratio", &tables.ratio } })
                {
                    auto* parameter = parameters.getParameter (stem + s);
                    // The table entry is already on the 0 to 1 scale and is stored upside down, so
                    // an entry of 0.25 sets 0.75. It goes in directly as a normalised value;
                    // passing it through setPlain() would convert it a second time.
                    parameter->setValueNotifyingHost (1.0f - (*table)[index]);
                }
            }
            // This flag lives in the second tree, so a band is only completely described when both
            // trees are saved.
            setPlain (parametersNA, "active" + s, 1.0f);
        }
        if (! preset.bands.empty())
            setPlain (parametersNA, "selected_band_idx", 0.0f);
    }

    juce::ValueTree root ("OrvaneParaState");
    // copyState() first brings the tree up to date with the parameter values, which JUCE otherwise
    // does on a timer. No message loop is needed for that, but the copy has to come after the last
    // value is set.
    root.appendChild (parameters.copyState(), nullptr);
    auto na = parametersNA.copyState();
    // Set on the copy, since the name is not a parameter and only has to appear in the saved
    // state.
    na.setProperty ("Preset", preset.name, nullptr);
    root.appendChild (na, nullptr);

    const auto xml = root.createXml();
    juce::XmlElement::TextFormat format;
    format.newLineChars = "\n";
    const auto file = folder.getChildFile (juce::String (preset.name) + ".preset");
    if (! file.replaceWithText (xml->toString (format)))
    {
        std::cerr << "presetgen: cannot write " << file.getFullPathName() << std::endl;
        return false;
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: orvane_presetgen <resources folder>" << std::endl;
        return 2;
    }
    // The parameter trees use JUCE timers, which need the message manager, so this must exist
    // before the first writePreset() call and outlive the last.
    juce::ScopedJuceInitialiser_GUI juceInit;

    // A relative argument is taken from the current directory, an absolute one is used as given.
    const auto resources = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    CurveTables tables;
    const auto tablesFolder = resources.getChildFile ("tables");
    // Loaded before any preset is written, so a missing or broken table ends the run with the
    // existing presets untouched.
    if (! loadTable (tablesFolder.getChildFile ("Knee_12.xml"), tables.knee)
        || ! loadTable (tablesFolder.getChildFile ("Thresh_12.xml"), tables.thresh)
        || ! loadTable (tablesFolder.getChildFile ("Ratio_12.xml"), tables.ratio))
    {
        std::cerr << "presetgen: cannot read the curve tables in " << tablesFolder.getFullPathName() << std::endl;
        return 1;
    }

    const auto folder = resources.getChildFile ("presets");
    // Nothing in the folder is deleted: after renaming or removing a preset, its old file stays
    // until it is removed by hand.
    folder.createDirectory();

    bool ok = writePreset (folder, Preset { "Default", {} }, tables, true);
    int count = 1;
    for (const auto& preset : factoryPresets())
    {
        // The call stands to the left of && so that it still runs after an earlier failure;
        // swapped round, the first error would skip all the remaining presets.
        ok = writePreset (folder, preset, tables, false) && ok;
        ++count;
    }
    std::cout << "presetgen: " << count << " presets in " << folder.getFullPathName() << std::endl;
    // count also includes presets that failed to write, so it checks the length of the list while
    // ok checks the files. Either one being wrong gives exit code 1.
    return ok && count == 36 ? 0 : 1;
}
