#include "ThreadedTest.h"
#include "panel/PanelTestSupport.h"
#include "panel/SoloPanel.h"

using namespace orvane_test;
using kwpanel::SoloPanel;
using orvane_test::display::halfBandwidth;

namespace
{
constexpr int kSoloWidth = 860, kSoloHeight = 440;

float mainHandleX (size_t band)
{
    return 100.0f + 80.0f * (float)band;
}
float sideHandleX (size_t band)
{
    return 620.0f - 40.0f * (float)band;
}

/** The solo layer over an 860 x 440 curve area on a prepared processor, with a main and a side handle per band
    at known places, band `selected` selected before the layer is built. */
struct SoloRig : ProcessorUIFixture
{
    explicit SoloRig (size_t selected = 1)
    {
        prepareStereoWithSideChain (processor, 48000.0, 512);
        set ("selected_band_idx", (float)selected);
        SoloPanel::Handles mains{}, sides{};
        for (size_t b = 0; b < 8; ++b)
        {
            mainDraggers[b] = std::make_unique<kwgui::Dragger> (ui);
            sideDraggers[b] = std::make_unique<kwgui::Dragger> (ui);
            mainDraggers[b]->updateButton ({mainHandleX (b), 200.0f});
            sideDraggers[b]->updateButton ({sideHandleX (b), 411.4f});
            mains[b] = mainDraggers[b].get();
            sides[b] = sideDraggers[b].get();
        }
        solo = std::make_unique<SoloPanel> (processor.parameters, processor.parametersNA, ui, processor.controller,
                                            mains, sides);
        solo->setSize (kSoloWidth, kSoloHeight);
    }

    /** One silent block, in which the engine takes over a solo switch and sets its solo filter. */
    void block()
    {
        juce::AudioBuffer<float> buffer (4, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    static std::vector<juce::RangedAudioParameter*> soloParameters (juce::AudioProcessorValueTreeState& tree)
    {
        std::vector<juce::RangedAudioParameter*> result;
        for (size_t b = 0; b < 8; ++b)
            for (const auto* stem : {"solo", "side_solo"})
                result.push_back (tree.getParameter (kwp::appendSuffix (stem, b)));
        return result;
    }

    std::array<std::unique_ptr<kwgui::Dragger>, 8> mainDraggers, sideDraggers;
    std::unique_ptr<SoloPanel> solo;
};

std::vector<std::string> switchOffEvents (size_t band)
{
    std::vector<std::string> events;
    for (const auto* stem : {"solo", "side_solo"})
    {
        const auto id = kwp::appendSuffix (stem, band);
        for (const auto* event : {"begin ", "value ", "end "})
            events.push_back (event + id);
    }
    return events;
}
} // namespace

ORVANE_THREADED_TEST (SoloPanel, LeavingABandSwitchesItsSolosOffInTwoGestures)
{
    // Band 1 is selected and soloed before the editor opens: the layer follows band 1, not band 0.
    SoloRig rig (1);
    rig.set ("solo01", 1.0f);
    GestureLog log (SoloRig::soloParameters (rig.processor.parameters));

    rig.set ("selected_band_idx", 2.0f);
    runMessagesUntil ([&] { return log.events.size() >= switchOffEvents (1).size(); }, 20000);
    runMessagesPastPostedWork();
    EXPECT_EQ (log.events, switchOffEvents (1)) << "two gestures, the side solo's although it was off already";
    EXPECT_EQ (rig.get ("solo01"), 0.0f);
    EXPECT_FALSE (rig.processor.controller.getSolo().on);

    log.events.clear();
    rig.set ("selected_band_idx", 2.0f);
    // Whatever the change set going (posted work, the poll) has had its turn.
    runMessagesPastPostedWork();
    runMessagesPastTimersDueWithin (3 * kwstate::DeferredUpdate::kPollIntervalMs);
    EXPECT_TRUE (log.events.empty()) << "the same band again writes nothing";

    // A selection made on a host's thread (automation, a state restored there) only marks the band; the writes
    // happen on the message thread.
    onOtherThread ([&] { rig.set ("selected_band_idx", 6.0f); });
    EXPECT_TRUE (log.events.empty());
    runMessagesUntil ([&] { return log.events.size() >= switchOffEvents (2).size(); }, 20000);
    EXPECT_EQ (log.events, switchOffEvents (2));
    EXPECT_TRUE (log.offMessageThread.empty());
    EXPECT_EQ (rig.solo->getSelectedBandIdx(), 6u);
}

TEST (SoloPanel, ClosingSwitchesEverySoloOff)
{
    SoloRig rig (3);
    rig.set ("side_solo05", 1.0f);
    GestureLog log (SoloRig::soloParameters (rig.processor.parameters));
    rig.solo.reset();

    std::vector<std::string> expected;
    for (size_t b = 0; b < 8; ++b)
        for (const auto& e : switchOffEvents (b))
            expected.push_back (e);
    // Each parameter in its own gesture, band by band, solo before side solo, whether on or off.
    EXPECT_EQ (log.events, expected);
    EXPECT_EQ (log.gestureCount(), 16);
    EXPECT_EQ (rig.get ("side_solo05"), 0.0f);
    EXPECT_FALSE (rig.processor.controller.getSolo().on);
}

TEST (SoloPanel, DimsWhatTheSoloLeavesOut)
{
    using kwdsp::filter::FilterType;
    enum Dim
    {
        outside,
        left,
        right,
        none
    };
    struct Case
    {
        const char* name;
        FilterType type;
        bool viaParameter;
        Dim dim;
    };
    const Case cases[] = {
        {"peak", FilterType::peak, true, outside},           {"low shelf", FilterType::lowShelf, true, right},
        {"high shelf", FilterType::highShelf, true, left},   {"low pass", FilterType::lowPass, true, left},
        {"high pass", FilterType::highPass, true, right},    {"notch", FilterType::notch, false, outside},
        {"band pass", FilterType::bandPass, false, outside}, {"band shelf", FilterType::bandShelf, false, outside},
        {"tilt shelf", FilterType::tiltShelf, false, none},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SoloRig rig (1);
        rig.set ("Q01", 0.707f);
        rig.set ("f_type01", c.viaParameter ? (float)c.type : 0.0f);
        rig.solo->updateFrame();
        EXPECT_FALSE (rig.solo->isVisible()) << "no solo, no layer";

        rig.set ("solo01", 1.0f);
        rig.block();
        if (!c.viaParameter)
            rig.processor.controller.idealFilters[1].setFilterType (c.type);
        rig.solo->updateFrame();
        EXPECT_TRUE (rig.solo->isVisible());

        const auto picture = paintComponent (*rig.solo);
        if (c.type == FilterType::peak)
            savePng (paintComponent (*rig.solo, rig.ui.colours[1]), "solo_layer_peak");

        const auto x = mainHandleX (1);
        const auto r = c.dim == outside ? halfBandwidth (0.707) : 0.0f;
        if (c.dim == outside)
        {
            EXPECT_NEAR (r, 73.59f, 0.01f);
        }
        const auto dimmed = [&] (float px)
        {
            const auto p = picture.getPixelAt ((int)px, 220);
            return p.getAlpha() > 0;
        };
        const bool leftDimmed = c.dim == outside || c.dim == left;
        const bool rightDimmed = c.dim == outside || c.dim == right;
        EXPECT_EQ (dimmed (x - r - 3.0f), leftDimmed);
        EXPECT_EQ (dimmed (10.0f), leftDimmed);
        EXPECT_EQ (dimmed (x + r + 3.0f), rightDimmed);
        EXPECT_EQ (dimmed (kSoloWidth - 10.0f), rightDimmed);
        if (c.dim == outside)
        {
            EXPECT_FALSE (dimmed (x - r + 3.0f));
            EXPECT_FALSE (dimmed (x + r - 3.0f));
        }

        // The dimming is the text colour, faint, over the whole height.
        const auto sample = picture.getPixelAt (c.dim == right ? kSoloWidth - 10 : 10, kSoloHeight - 1);
        if (c.dim != none)
        {
            EXPECT_NEAR (sample.getAlpha(), 0x1a, 1);
            EXPECT_NEAR (sample.getRed(), rig.ui.colours[0].getRed(), 12);
        }
        else
        {
            EXPECT_EQ (countPixels (picture, [] (juce::Colour p) { return p.getAlpha() > 0; }), 0);
        }
    }
}

TEST (SoloPanel, RegionFollowsTheSoloedHandle)
{
    // A side-chain solo surrounds the side handle, whatever the band's type, with the side Q's width.
    {
        SoloRig rig (1);
        rig.set ("f_type01", 1.0f);
        rig.set ("side_Q01", 2.0f);
        rig.set ("side_solo01", 1.0f);
        rig.block();
        rig.solo->updateFrame();
        const auto picture = paintComponent (*rig.solo);
        const auto x = sideHandleX (1), r = halfBandwidth (rig.get ("side_Q01"));
        EXPECT_GT (picture.getPixelAt ((int)(x - r - 2.0f), 220).getAlpha(), 0);
        EXPECT_EQ (picture.getPixelAt ((int)(x - r + 2.0f), 220).getAlpha(), 0);
        EXPECT_EQ (picture.getPixelAt ((int)(x + r - 2.0f), 220).getAlpha(), 0);
        EXPECT_GT (picture.getPixelAt ((int)(x + r + 2.0f), 220).getAlpha(), 0);
    }
    // A band soloed by the host while another is selected: the region is the soloed band's, as heard.
    {
        SoloRig rig (1);
        rig.set ("solo04", 1.0f);
        rig.block();
        rig.solo->updateFrame();
        const auto picture = paintComponent (*rig.solo);
        const auto x = mainHandleX (4), r = halfBandwidth (rig.get ("Q04"));
        EXPECT_EQ (picture.getPixelAt ((int)x, 220).getAlpha(), 0);
        EXPECT_GT (picture.getPixelAt ((int)(x - r - 2.0f), 220).getAlpha(), 0);
        EXPECT_GT (picture.getPixelAt ((int)(x + r + 2.0f), 220).getAlpha(), 0);
        EXPECT_GT (picture.getPixelAt ((int)mainHandleX (1), 220).getAlpha(), 0) << "the selected band is dimmed";
    }
}
