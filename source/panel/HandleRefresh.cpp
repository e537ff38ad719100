/*
 * Applies, once per frame on the message thread, what the parameter callbacks have marked since
 * the last one, and moves the handles to their computed positions. runFrame first handles a
 * changed selection, then refreshes each band, then places the selected band's pop-up, side handle
 * and link panel. Marks are taken with exchange, so one raised during a frame is kept for a later
 * look. lastSelectedBandIdx carries the selection from frame to frame and changes only in
 * placeSelected.
 */
#include "panel/HandleRefresh.h"

#include "panel/BandParameterListener.h"

namespace kwpanel
{
namespace
{
/** Types with a gain the main handle moves: peak, the shelves, tilt shelf and band shelf. */
bool isGainType (int type)
{
    // This choice decides whether the main handle moves vertically and whether a target handle can
    // be bound.
    return type == 0 || type == 1 || type == 2 || type == 7 || type == 8;
}

juce::NormalisableRange<float> yRangeOf (const FilterButtonPanel& band)
{
    const auto maximum = band.maximumDB.load();
    // A limit of 12 gives -12 to 12 dB in steps of 0.01. The range is copied into a binding when
    // it is built, so a later change of maximumDB reaches the handles only through a rebuild.
    return {-maximum, maximum, 0.01f};
}

juce::RangedAudioParameter& parameterOf (FilterButtonPanel& band, const char* stem)
{
    auto* p = band.parametersRef.getParameter (bandParameterID (stem, band.bandIdx));
    jassert (p != nullptr); // the band's own identifiers always exist in the host tree
    return *p;
}
} // namespace

bool HandleRefresh::moveHandle (kwgui::Dragger& dragger, juce::Point<float> centre)
{
    // Compares the shown position before and after rather than with the requested centre, so the
    // result tells whether anything visibly changed.
    const auto before = dragger.getShownButtonPos();
    dragger.updateButton (centre);
    return dragger.getShownButtonPos() != before;
}

void HandleRefresh::runFrame (ButtonPanel& layer, const HandlePositions& positions, size_t selectedBandIdx)
{
    layer.endGroupAfterStateChange();
    switchBand (layer);
    bool selectedMoved = false;
    for (size_t b = 0; b < ButtonPanel::kBands; ++b)
    {
        const bool moved = refreshBand (*layer.filterButtonPanels[b], positions.main[b], positions.target[b]);
        // lastSelectedBandIdx still holds the previous frame's band here. That is enough, because
        // placeSelected uses the result only when the selection has stayed the same.
        if (b == lastSelectedBandIdx)
            selectedMoved = moved;
    }
    placeSelected (layer, positions, selectedBandIdx, selectedMoved);
}

bool HandleRefresh::switchBand (ButtonPanel& layer)
{
    if (!layer.isSelectedBandChanged.exchange (false))
        return false;
    const auto s = std::min (layer.selectedBandIdx.load(), ButtonPanel::kBands - 1);
    layer.loadPreviousParameters();
    layer.listenToBand (s);
    // Covers the whole row of bands, so the previous one is switched off without having to be
    // known.
    for (size_t i = 0; i < ButtonPanel::kBands; ++i)
        layer.filterButtonPanels[i]->setSelected (i == s);
    layer.filterButtonPanels[s]->toFront (false);
    layer.bindWheelSliders (s);
    return true;
}

void HandleRefresh::rebuildMainAttachment (FilterButtonPanel& band)
{
    const auto yRange = yRangeOf (band);
    // The old binding goes first, so two never drive the same dragger at once.
    band.mainAttach.reset();
    band.mainAttach = std::make_unique<kwgui::GainDraggerParameterAttach> (
        parameterOf (band, kwp::freq::ID), FilterButtonPanel::kFreqRange, parameterOf (band, kwp::gain::ID), yRange,
        parameterOf (band, kwp::targetGain::ID), yRange, band.mainDragger);
    auto& attach = *band.mainAttach;
    attach.followDragger = &band.targetDragger;
    attach.enableX (true);
    if (isGainType (band.fType.load()))
    {
        attach.enableY (true);
        attach.isTargetFollowing = true;
    }
    else
    {
        // A pass filter's handle only moves sideways, on the 0 dB line.
        attach.enableY (false);
        attach.isTargetFollowing = false;
        band.mainDragger.setYPortion (yRange.convertTo0to1 (yRange.snapToLegalValue (0.5f)));
    }
    // Comes after the axes are set up, so the first update already follows the type's rules.
    attach.sendInitialUpdate();
}

void HandleRefresh::bindTargetHandle (FilterButtonPanel& band)
{
    // The new binding exists before the old one goes.
    auto attach = std::make_unique<kwgui::DraggerParameterAttach> (
        parameterOf (band, kwp::freq::ID), FilterButtonPanel::kFreqRange, parameterOf (band, kwp::targetGain::ID),
        yRangeOf (band), band.targetDragger);
    attach->enableX (true);
    attach->enableY (true);
    attach->sendInitialUpdate();
    band.targetAttach = std::move (attach);
    band.targetDragger.setVisible (true);
}

void HandleRefresh::rebuildDynamicAttachments (FilterButtonPanel& band)
{
    const bool dynamic = band.isDynamicOn.load(), selected = band.isSelected.load(), active = band.isActive.load();
    const auto yRange = yRangeOf (band);

    // A new target binding needs all four conditions, but only switching dynamics off removes it.
    // A dynamic band therefore keeps its target handle when another band is selected.
    if (isGainType (band.fType.load()) && dynamic && selected && active)
    {
        bindTargetHandle (band);
    }
    else if (!dynamic)
    {
        band.targetAttach.reset();
        band.targetDragger.setVisible (false);
    }
    // Otherwise (dynamic, but not selected, not active or a pass filter) the target handle stays as it is.

    if (dynamic && selected && active)
    {
        band.sideAttach.reset();
        band.sideAttach = std::make_unique<kwgui::DraggerParameterAttach> (
            parameterOf (band, kwp::sideFreq::ID), FilterButtonPanel::kFreqRange,
            parameterOf (band, kwp::targetGain::ID), yRange, band.sideDragger);
        band.sideAttach->enableX (true);
        // The binding needs a second parameter, but with y disabled the handle stays on its row
        // and dragging it leaves the target gain alone.
        band.sideAttach->enableY (false);
        band.sideAttach->sendInitialUpdate();
        band.sideDragger.setVisible (true);
    }
    else
    {
        // Unlike the target handle, the side handle goes as soon as the band is no longer dynamic,
        // selected and active.
        band.sideAttach.reset();
        band.sideDragger.setVisible (false);
    }
}

bool HandleRefresh::refreshBand (FilterButtonPanel& band, juce::Point<float> mainPos, juce::Point<float> targetPos)
{
    // A hidden band skips the move altogether because of the short circuit.
    bool moved = band.isVisible() && moveHandle (band.mainDragger, mainPos);

    // Gate for the marks below: each callback that raises one of them raises this one too. In a
    // frame without it, only positions and the pop-up's note name are refreshed.
    if (band.toUpdateVisibility.exchange (false))
    {
        const bool active = band.isActive.load();
        band.setVisible (active);
        band.mainDragger.setVisible (active);
        band.mainDragger.getButton().setToggleState (band.isSelected.load(), juce::sendNotificationSync);

        if (band.toUpdateAttachment.exchange (false))
            rebuildMainAttachment (band);
        if (band.toUpdateDynamicAttachment.exchange (false))
            rebuildDynamicAttachments (band);
        if (band.toUpdateLRType.exchange (false))
            band.applyStereoStyle();
        if (band.toUpdateBounds.exchange (false))
        {
            band.updateBounds();
            // The new layout parks the handles: show them again in this frame rather than the next.
            if (band.isVisible())
                moved = moveHandle (band.mainDragger, mainPos) || moved;
        }
        // A band just shown was not moved above.
        if (active && !moved)
            moved = moveHandle (band.mainDragger, mainPos);
        band.mainDragger.getButton().repaint();
    }

    // Follows the computed position even while the target handle is hidden, so it is in place once
    // shown.
    moveHandle (band.targetDragger, targetPos);
    // A shown pop-up names the band's frequency as it is now, wherever the pop-up stands.
    if (band.buttonPopUp.isVisible())
        band.buttonPopUp.refreshNoteName();
    return moved;
}

void HandleRefresh::placeSelected (ButtonPanel& layer, const HandlePositions& positions, size_t s, bool selectedMoved)
{
    s = std::min (s, ButtonPanel::kBands - 1);
    const auto anchorOf = [] (FilterButtonPanel& band) -> juce::Component&
    {
        if (band.isTargetHovered.load())
            return band.targetDragger.getButton();
        return band.mainDragger.getButton();
    };

    // With an unchanged selection the pop-up is placed first, then the target and side handles
    // move. It is placed a second time only if the main handle moved or the pop-up still lies left
    // of the panel, as a parked one does.
    if (lastSelectedBandIdx == s)
    {
        auto& band = *layer.filterButtonPanels[s];
        auto& popUp = band.buttonPopUp;
        popUp.updateBounds (anchorOf (band));
        moveHandle (band.targetDragger, positions.target[s]);
        moveHandle (band.sideDragger, band.getSideHandlePosition());
        if (selectedMoved || popUp.getX() < 0)
            popUp.updateBounds (anchorOf (band));
    }
    else
    {
        // The band just left gets its link panel laid out once more. An index at or beyond kBands
        // names no earlier band and must not reach the array.
        if (lastSelectedBandIdx < ButtonPanel::kBands)
            layer.linkButtonPanels[lastSelectedBandIdx]->updateBound();
        lastSelectedBandIdx = s;
        auto& band = *layer.filterButtonPanels[s];
        if (band.buttonPopUp.getX() < 0)
            band.buttonPopUp.updateBounds (anchorOf (band));
    }
    // Both branches arrive here with lastSelectedBandIdx equal to s, so the selected band's link
    // panel is laid out in every frame, after its handles.
    layer.linkButtonPanels[lastSelectedBandIdx]->updateBound();
}
} // namespace kwpanel
