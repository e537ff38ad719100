#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

#include "panel/ButtonPanel.h"

namespace kwpanel
{
/** Where each band's main and target handles belong, as the band curves last published them (panel
    coordinates). */
struct HandlePositions
{
    std::array<juce::Point<float>, ButtonPanel::kBands> main{}, target{};
};

/**
    The handle layer's per-frame work on the message thread, in the order the display's frame driver runs it:
    the end of the lasso group after a preset load or state restore, the band switch after a change of the
    selected band, the refresh of every band's handles (positions,
    visibility, bindings, stereo label, layout), and the placing of the selected band's pop-up and link switch.
    The layer's and the handles' parameter callbacks only raise marks; this takes them, one frame at a time.
    Keeps which band's pop-up and link switch it placed last. Message thread.
*/
class HandleRefresh final
{
public:
    /** Runs the steps for one display frame; `selectedBandIdx` is the display's selected band. */
    void runFrame (ButtonPanel& layer, const HandlePositions& positions, size_t selectedBandIdx);

    /** Step 1, when the layer's band-change mark is taken: reference values for group edits, the layer's
        listener on the new band's five parameters, handle selection marks and order, wheel bindings. Returns
        whether it ran. */
    static bool switchBand (ButtonPanel& layer);

    /** Step 2 for one band: moves the main handle to `mainPos` (when its band is shown) and the target handle to
        `targetPos`, applies the band's marks and keeps a shown pop-up's note name current. Returns whether the
        main handle moved. */
    static bool refreshBand (FilterButtonPanel& band, juce::Point<float> mainPos, juce::Point<float> targetPos);

    /** Step 3: follows the selected band with its pop-up and link switch; on a selection change updates the
        previous band's link switch once. `selectedMoved`: the selected band's main handle moved this frame. */
    void placeSelected (ButtonPanel& layer, const HandlePositions& positions, size_t selectedBandIdx,
                        bool selectedMoved);

    /** The band whose pop-up and link switch were placed last (9 before the first frame). */
    size_t getLastSelectedBandIdx() const noexcept { return lastSelectedBandIdx; }

    /** Binds the band's target handle afresh to its "freq" and "target_gain" (the vertical range from the band's
        display maximum) and shows it. Message thread. */
    static void bindTargetHandle (FilterButtonPanel& band);

    /** Moves a handle's button to `centre` unless it is within 0.1 px there already; returns whether it moved. */
    static bool moveHandle (kwgui::Dragger& dragger, juce::Point<float> centre);

private:
    static void rebuildMainAttachment (FilterButtonPanel& band);
    static void rebuildDynamicAttachments (FilterButtonPanel& band);

    size_t lastSelectedBandIdx{9};
};
} // namespace kwpanel
