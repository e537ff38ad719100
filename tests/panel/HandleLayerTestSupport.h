#pragma once

#include "panel/DeferredParameterWrite.h"
#include "panel/HandleRefresh.h"
#include "panel/PanelTestSupport.h"
#include "panel/SinglePanel.h"

namespace orvane_test
{
/** Collects a broadcaster's action messages in order. */
struct ActionLog final : juce::ActionListener
{
    explicit ActionLog (juce::ActionBroadcaster& b) : broadcaster (b) { broadcaster.addActionListener (this); }
    ~ActionLog() override { broadcaster.removeActionListener (this); }
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }

    juce::ActionBroadcaster& broadcaster;
    juce::StringArray messages;
};

/** The band-handle layer at the display's size on the real processor, with the eight band curves that publish
    where the handles belong, driven frame by frame as the curve panel drives them. */
struct HandleLayer : ProcessorUIFixture
{
    HandleLayer()
    {
        for (size_t b = 0; b < 8; ++b)
        {
            curves[b] = std::make_unique<kwpanel::SinglePanel> (b, processor.parameters, processor.parametersNA, ui,
                                                                filters.base[b], filters.target[b], filters.main[b]);
            curves[b]->setBounds (0, 0, 860, 440);
        }
        layer.setBounds (0, 0, 860, 440);
    }

    /** Sets a band up as the tests need it: active, not bypassed, of a type, at a frequency and gain. */
    void setBand (size_t b, int type, float freq, float gain, bool dynamic = false)
    {
        const auto id = [b] (const char* stem) { return juce::String (kwp::appendSuffix (stem, b)); };
        set (id ("active"), 1.0f);
        set (id ("bypass"), 0.0f);
        set (id ("f_type"), (float)type);
        set (id ("freq"), freq);
        set (id ("gain"), gain);
        set (id ("dynamic_on"), dynamic ? 1.0f : 0.0f);
    }

    /** One display frame: the curves publish, the handle refresh runs; then the message thread catches up. */
    void frame()
    {
        kwpanel::HandlePositions positions;
        for (size_t b = 0; b < 8; ++b)
        {
            curves[b]->maximumDB = layer.maximumDB.load();
            curves[b]->run (1.0f);
            positions.main[b] = curves[b]->getButtonPos();
            positions.target[b] = curves[b]->getTargetButtonPos();
        }
        refresh.runFrame (layer, positions, (size_t)get ("selected_band_idx"));
    }

    /** A few frames with the message loop run between them. */
    void settle (int frames = 3)
    {
        for (int i = 0; i < frames; ++i)
        {
            // A poll and the posted work have run, however late a loaded machine runs them.
            runMessagesPastPostedWork();
            runMessagesPastTimersDueWithin (2 * kwstate::DeferredUpdate::kPollIntervalMs);
            frame();
        }
    }

    /** Selects `selected` and groups it with `member`, as a lasso around both would (the lowest becomes
        selected). */
    void group (size_t selected, size_t member)
    {
        set ("selected_band_idx", (float)selected);
        settle();
        layer.getLassoSelection().selectOnly (selected);
        layer.getLassoSelection().addToSelection (member);
        settle();
    }

    /** Sets a parameter to a plain value as the editor's controls write it: inside one change gesture. */
    void edit (const juce::String& id, float plainValue)
    {
        auto* p = treeOf (id).getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        kwpanel::DeferredParameterWrite::writeNow (p, p->convertTo0to1 (plainValue));
    }

    /** Drags band b's main handle by (dx, dy) pixels with the left button, as the pointer would: the layer hears
        the press first, then the handle's dragger takes press, drag and release. */
    void dragHandle (size_t b, float dx, float dy)
    {
        auto& dragger = band (b).mainDragger;
        auto& button = dragger.getButton();
        layer.mouseDown (mouseEventAt (button, {0.0f, 0.0f}));
        dragger.mouseDown (mouseEventAt (button, {0.0f, 0.0f}));
        dragger.mouseDrag (mouseEventAt (button, {dx, dy}));
        dragger.mouseUp (mouseEventAt (button, {dx, dy}));
    }

    kwpanel::FilterButtonPanel& band (size_t b) { return *layer.filterButtonPanels[b]; }

    DisplayFilters filters;
    std::array<std::unique_ptr<kwpanel::SinglePanel>, 8> curves;
    kwpanel::ButtonPanel layer{processor, ui};
    kwpanel::HandleRefresh refresh;
};
} // namespace orvane_test
