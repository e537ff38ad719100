/*
 * Lays the bands' handles and link buttons over the display and coordinates lasso selection, hover
 * pop-ups, wheel turns and group edits. A lasso change runs through changeListenerCallback, which
 * marks the members, takes snapshots of the bands' values and turns group editing on. From then on
 * parameterChanged passes edits of the selected band to applyGroupEdit, which works out the
 * members' values from the snapshots. Hovering a handle binds the three wheel sliders to its band.
 * Parameter callbacks may come on any thread, the rest belongs to the message thread.
 */
#include "panel/ButtonPanel.h"

#include "gui/FadeOut.h"
#include "parameters/ParameterIndex.h"
#include "parameters/NAParameters.h"

namespace kwpanel
{
namespace
{
// Positions in the wheel arrays; kWheelStems must keep this order, since sliders, attachments and
// parameters are matched by index.
constexpr size_t kQWheel = 0, kTargetQWheel = 1, kSideQWheel = 2;
constexpr std::array<const char*, 3> kWheelStems{kwp::Q::ID, kwp::targetQ::ID, kwp::sideQ::ID};
// Numbers of the group-edit parameters (the layer's kGroupStems).
constexpr size_t kFreqStem = 0, kGainStem = 1, kQStem = 2, kTargetGainStem = 3;
// Ratio edits of a gain need a reference this far from 0 dB.
constexpr float kMinimumReferenceGain = 0.1f;
constexpr float kLassoFillAlpha = 0.25f, kLassoOutlineAlpha = 0.375f;

float plainOf (juce::AudioProcessorValueTreeState& tree, const juce::String& id,
               const juce::NormalisableRange<float>& range)
{
    auto* p = tree.getParameter (id);
    return p != nullptr ? range.convertFrom0to1 (p->getValue()) : 0.0f;
}
} // namespace

ButtonPanel::ButtonPanel (PluginProcessor& processor, kwgui::UIBase& base)
    : parametersRef (processor.parameters), parametersNARef (processor.parametersNA), uiBase (base), qWheel (base),
      targetQWheel (base), sideQWheel (base), stateReplaceWatch (processor.presetManager.access)
{
    for (size_t b = 0; b < kBands; ++b)
    {
        const auto writer = [this, b] (const char* stem)
        { return std::make_unique<DeferredParameterWrite> (parametersRef, bandParameterID (stem, b)); };
        freqWriters[b] = writer (kwp::freq::ID);
        gainWriters[b] = writer (kwp::gain::ID);
        qWriters[b] = writer (kwp::Q::ID);
        targetGainWriters[b] = writer (kwp::targetGain::ID);
        targetQWriters[b] = writer (kwp::targetQ::ID);
    }

    for (size_t b = 0; b < kBands; ++b)
    {
        filterButtonPanels[b] = std::make_unique<FilterButtonPanel> (b, processor, uiBase);
        auto& f = *filterButtonPanels[b];
        // Takes this band's side dragger, so the filter panel must exist first.
        linkButtonPanels[b] =
            std::make_unique<LinkButtonPanel> (b, parametersRef, parametersNARef, uiBase, f.sideDragger);

        f.mainDragger.getButton().onStateChange = [this, b] { onHandleStateChange (b); };
        f.targetDragger.getButton().onStateChange = [this, b] { onHandleStateChange (b); };
        f.sideDragger.getButton().onStateChange = [this] { onSideStateChange(); };
        linkButtonPanels[b]->getLinkButton().onClick = [this] { onLinkClick(); };
        // Nested children are included: handle presses and wheel turns reach this panel's mouse
        // methods with the handle as originalComponent.
        f.addMouseListener (this, true);
    }

    for (const auto* id : {kwstate::maximumDB::ID, kwstate::selectedBandIdx::ID})
    {
        parametersNARef.addParameterListener (id, this);
        // Listeners hear changes only, so the starting value is fed in by hand; the filter panels
        // must exist by now to receive the decibel limit.
        if (auto* v = parametersNARef.getRawParameterValue (id))
            parameterChanged (id, v->load());
    }

    for (size_t b = 0; b < kBands; ++b)
    {
        addChildComponent (*filterButtonPanels[b]);
        addChildComponent (*linkButtonPanels[b]);
    }
    addAndMakeVisible (lassoComponent);
    lassoSelection.addChangeListener (this);
}

ButtonPanel::~ButtonPanel()
{
    stopTimer();
    fadeAnimator.cancelAllAnimations (false);
    for (const auto* id : {kwstate::maximumDB::ID, kwstate::selectedBandIdx::ID})
        parametersNARef.removeParameterListener (id, this);
    lassoSelection.removeChangeListener (this);
    for (auto& a : wheelAttachments)
        a.reset();
    for (auto& f : filterButtonPanels)
        f->removeMouseListener (this);
}

juce::RangedAudioParameter* ButtonPanel::getWheelParameter (size_t k) const
{
    return k < wheelParameters.size() ? wheelParameters[k] : nullptr;
}

void ButtonPanel::bindWheelSliders (size_t band)
{
    for (size_t k = 0; k < wheelSliders.size(); ++k)
    {
        // Released first: plain assignment would build the new attachment while the old one still
        // ties the slider to the previous band.
        wheelAttachments[k].reset();
        const juce::String id (bandParameterID (kWheelStems[k], band));
        wheelAttachments[k] = std::make_unique<kwgui::SliderAttachment> (parametersRef, id, *wheelSliders[k]);
        wheelParameters[k] = parametersRef.getParameter (id);
    }
}

// Takes the reference values for group edits. Members are computed from these and not from their
// last written values, so a long drag does not pile up rounding or limiting errors.
void ButtonPanel::loadPreviousParameters()
{
    for (size_t b = 0; b < kBands; ++b)
    {
        const auto id = [b] (const char* stem) { return juce::String (bandParameterID (stem, b)); };
        previousFreqs[b].store (plainOf (parametersRef, id (kwp::freq::ID), kwp::freq::range));
        previousGains[b].store (plainOf (parametersRef, id (kwp::gain::ID), kwp::gain::range));
        previousQs[b].store (plainOf (parametersRef, id (kwp::Q::ID), kwp::Q::range));
        previousTargetGains[b].store (plainOf (parametersRef, id (kwp::targetGain::ID), kwp::targetGain::range));
        previousTargetQs[b].store (plainOf (parametersRef, id (kwp::targetQ::ID), kwp::targetQ::range));
    }
}

void ButtonPanel::resized()
{
    for (size_t b = 0; b < kBands; ++b)
    {
        filterButtonPanels[b]->setBounds (getLocalBounds());
        linkButtonPanels[b]->setBounds (getLocalBounds());
    }
}

void ButtonPanel::parameterChanged (const juce::String& id, float value)
{
    // Any thread: atomics and deferred writes only.
    if (id == kwstate::selectedBandIdx::ID)
    {
        selectedBandIdx.store (kwp::parameterIndex (value, kBands));
        isSelectedBandChanged.store (true);
        return;
    }
    if (id == kwstate::maximumDB::ID)
    {
        const auto& dBs = kwstate::maximumDB::dBs;
        const auto maximum = dBs[kwp::parameterIndex (value, dBs.size())];
        for (auto& f : filterButtonPanels)
        {
            if (f == nullptr)
                continue;
            // The limit is stored before the flags, so whoever sees a flag set also reads the new
            // limit.
            f->maximumDB.store (maximum);
            f->toUpdateAttachment.store (true);
            f->toUpdateDynamicAttachment.store (true);
            f->toUpdateVisibility.store (true);
        }
        maximumDB.store (maximum);
        return;
    }
    applyGroupEdit (id, value);
}

void ButtonPanel::listenToBand (size_t band)
{
    // Both must follow the same band: the listener brings the value changes that the gesture watch
    // then accepts or rejects.
    groupListener.listenTo (band);
    groupGestures.watch (band);
}

// Carries an edit of the selected band over to the other lasso members. The band's new value is
// compared with its snapshot, and the same ratio or offset is applied to each member's snapshot;
// the results go through the deferred writers because this may run on any thread.
void ButtonPanel::applyGroupEdit (const juce::String& id, float value)
{
    if (!isGroupEditOn.load())
        return;
    const auto s = selectedBandIdx.load();
    if (s >= kBands || !uiBase.isBandInLasso[s].load())
        return;

    // The first matching stem decides ("target_gain" before "gain" cannot clash: they differ from the start).
    size_t stem = kGroupStems.size();
    for (size_t k = 0; k < kGroupStems.size() && stem == kGroupStems.size(); ++k)
        if (id.startsWith (kGroupStems[k]))
            stem = k;
    if (stem == kGroupStems.size())
        return;

    // Only the user's own edit of the band in the editor moves the group. Automation, a preset load or a state
    // restore sets each band's values for itself; carried to the members, it would bend what they were given.
    if (!groupGestures.isEditing (stem) || stateReplaceWatch.isPending())
        return;

    const auto maximum = maximumDB.load();
    const auto limit = [maximum] (float v) { return v < -maximum ? -maximum : std::min (v, maximum); };
    const bool byRatio = isLeftButtonDrag.load();

    for (size_t i = 0; i < kBands; ++i)
    {
        if (i == s || !uiBase.isBandInLasso[i].load())
            continue;
        switch (stem)
        {
        case kFreqStem:
        {
            // Scaling keeps the spacing in octaves: with snapshots of 1000 for the selected band
            // and 300 for the member, a move to 2000 puts the member at 600.
            const auto v =
                kwp::freq::range.snapToLegalValue (previousFreqs[i].load() * value / previousFreqs[s].load());
            freqWriters[i]->update (kwp::freq::range.convertTo0to1 (v));
            break;
        }
        case kGainStem:
        {
            const auto reference = previousGains[s].load();
            // A ratio to a reference near 0 dB would blow up. The reference is the same for the
            // whole group, so the edit ends here for every member.
            if (byRatio && std::abs (reference) <= kMinimumReferenceGain)
                return;
            // With snapshots of 6 dB for the selected band and 3 dB for the member, a move to 8 dB
            // gives 3 · 8 / 6 = 4 dB by ratio and 3 + 2 = 5 dB by offset.
            const auto v =
                byRatio ? previousGains[i].load() * value / reference : previousGains[i].load() + (value - reference);
            // Held within plus or minus the current maximum: at 12, a result of 15 is written as
            // 12.
            gainWriters[i]->update (kwp::gain::range.convertTo0to1 (limit (v)));
            break;
        }
        case kQStem:
        {
            const auto v = kwp::Q::range.snapToLegalValue (previousQs[i].load() * value / previousQs[s].load());
            qWriters[i]->update (kwp::Q::range.convertTo0to1 (v));
            break;
        }
        case kTargetGainStem:
        {
            const auto reference = previousTargetGains[s].load();
            if (byRatio && std::abs (reference) <= kMinimumReferenceGain)
                return;
            const auto v = byRatio ? previousTargetGains[i].load() * value / reference
                                   : previousTargetGains[i].load() + (value - reference);
            targetGainWriters[i]->update (kwp::targetGain::range.convertTo0to1 (limit (v)));
            break;
        }
        default:
        {
            const auto v =
                kwp::targetQ::range.snapToLegalValue (previousTargetQs[i].load() * value / previousTargetQs[s].load());
            targetQWriters[i]->update (kwp::targetQ::range.convertTo0to1 (v));
            break;
        }
        }
    }
}

bool ButtonPanel::endGroupAfterStateChange()
{
    if (!stateReplaceWatch.take())
        return false;
    // Read before endGroup empties the selection.
    const bool hadGroup = lassoSelection.getNumSelected() > 0;
    endGroup();
    // Handles jump to the loaded values; a pop-up shows only where the pointer is.
    fadePopUpsAwayFromPointer();
    return hadGroup;
}

void ButtonPanel::endGroup()
{
    // Switched off first, so that parameter callbacks on other threads stop starting group moves
    // while the marks are cleared.
    isGroupEditOn.store (false);
    if (lassoSelection.getNumSelected() > 0)
        lassoSelection.deselectAll();
    // Now rather than when the selection's change message arrives: the remove buttons read the marks too.
    changeListenerCallback (nullptr);
}

// Rebuilds the group from the selection: copies membership into the shared marks and the handles'
// look, sees that the selected band is a member, then takes new snapshots and enables group edits.
// Runs on the selection's change message and directly from endGroup; the sender is not used.
void ButtonPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    int size = 0;
    size_t lowest = kBands;
    bool selectedInGroup = false;
    const auto s = selectedBandIdx.load();
    for (size_t b = 0; b < kBands; ++b)
    {
        const bool inGroup = lassoSelection.isSelected (b);
        uiBase.isBandInLasso[b].exchange (inGroup);
        auto& look = filterButtonPanels[b]->mainDragger.getLAF();
        auto& button = filterButtonPanels[b]->mainDragger.getButton();
        look.setActive (inGroup);
        button.repaint();
        if (inGroup)
        {
            ++size;
            lowest = std::min (lowest, b);
            selectedInGroup = selectedInGroup || b == s;
        }
    }

    if (size == 0)
    {
        isGroupEditOn.store (false);
        return;
    }

    // The first catch of a lasso goes to the lowest member even if the selected band is in it:
    // catching 2 and 5 with 5 selected selects 2. Later catches change the selection only if it
    // falls outside the group.
    if (previousLassoSize == 0 || !selectedInGroup)
    {
        // The handle shown selected and the selected band must be the same, or group edits (which follow the
        // selected band) would not follow the handle the user sees marked: select the lowest member for real.
        filterButtonPanels[lowest]->setSelected (true);
        if (lowest != s)
            if (auto* selected = parametersNARef.getParameter (kwstate::selectedBandIdx::ID))
                DeferredParameterWrite::writeNow (selected, selected->convertTo0to1 (static_cast<float> (lowest)));
    }
    previousLassoSize = size;
    // Snapshots come before the switch, or an edit in between would be scaled from the values of
    // an older group.
    loadPreviousParameters();
    isGroupEditOn.store (true);
}

// A new lasso clears the handles' marks; if it caught nothing, the band that is still selected
// gets its mark back.
void ButtonPanel::remarkSelectedHandle()
{
    if (lassoSelection.getNumSelected() == 0)
        if (auto& f = filterButtonPanels[selectedBandIdx.load()])
            f->setSelected (true);
}

void ButtonPanel::mouseDown (const juce::MouseEvent& e)
{
    // Events from the handles arrive here as well; they only record which button drags. For gains
    // in a group, the right button means an offset and any other a ratio.
    if (e.originalComponent != this)
    {
        isLeftButtonDrag.store (!e.mods.isRightButtonDown());
        return;
    }

    for (auto& f : filterButtonPanels)
        f->setSelected (false);
    lassoSelection.deselectAll();
    // Makes the next catch count as a first one in changeListenerCallback.
    previousLassoSize = 0;
    const auto text = uiBase.colours[0];
    lassoComponent.setColour (juce::LassoComponent<unsigned long>::lassoFillColourId,
                              text.withMultipliedAlpha (kLassoFillAlpha));
    lassoComponent.setColour (juce::LassoComponent<unsigned long>::lassoOutlineColourId,
                              text.withMultipliedAlpha (kLassoOutlineAlpha));
    lassoComponent.setVisible (true);
    lassoComponent.beginLasso (e, this);
    isLassoActive = true;
}

void ButtonPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (e.originalComponent == this && isLassoActive)
        lassoComponent.dragLasso (e);
}

void ButtonPanel::mouseUp (const juce::MouseEvent& e)
{
    if (e.originalComponent != this)
        return;
    lassoComponent.endLasso();
    isLassoActive = false;
    remarkSelectedHandle();
}

void ButtonPanel::findLassoItemsInArea (juce::Array<unsigned long>& items, const juce::Rectangle<int>& area)
{
    const auto region = area.toFloat();
    for (size_t b = 0; b < kBands; ++b)
    {
        const auto& f = *filterButtonPanels[b];
        if (!f.isVisible())
            continue;
        if (region.contains (f.mainDragger.getShownButtonPos()))
            items.add (b);
    }
}

void ButtonPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto scaled = kwgui::SnappingSlider::scaleWheel (uiBase, e, wheel);
    // A JUCE slider ignores the wheel while a mouse button is down, so the copy drops the buttons
    // and the wheel also works during a drag.
    const juce::MouseEvent plain (e.source, e.position, e.mods.withoutMouseButtons(), e.pressure, e.orientation,
                                  e.rotation, e.tiltX, e.tiltY, e.eventComponent, e.originalComponent, e.eventTime,
                                  e.mouseDownPosition, e.mouseDownTime, e.getNumberOfClicks(), false);
    // Calls the base class handler by name, with the wheel already scaled.
    const auto turn = [&] (size_t k) { wheelSliders[k]->juce::Slider::mouseWheelMove (plain, scaled); };

    auto& band = *filterButtonPanels[wheelBandIdx];
    const auto* origin = e.originalComponent;
    // Outside this band's panel the wheel turns Q and target Q together; over one of its handles,
    // only that handle's Q.
    if (origin == this || !band.isParentOf (origin))
    {
        turn (kQWheel);
        turn (kTargetQWheel);
    }
    else if (band.mainDragger.isParentOf (origin))
    {
        turn (kQWheel);
    }
    else if (band.targetDragger.isParentOf (origin))
    {
        turn (kTargetQWheel);
    }
    else if (band.sideDragger.isParentOf (origin))
    {
        auto& side = band.sideDragger.getButton();
        // Switches the side handle on before turning its Q; the synchronous notification lets its
        // callbacks run first.
        if (!side.getToggleState())
            side.setToggleState (true, juce::sendNotificationSync);
        turn (kSideQWheel);
    }
}

void ButtonPanel::onHandleStateChange (size_t b)
{
    // With a button held, the pointer may cross other handles during a drag; the hover state stays
    // as it was.
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;

    auto& f = *filterButtonPanels[b];
    auto& main = f.mainDragger.getButton();
    auto& target = f.targetDragger.getButton();
    f.isTargetHovered.store (target.isMouseOverOrDragging());
    const bool hovered = main.isMouseOverOrDragging() || target.isMouseOverOrDragging();
    const auto anchor = [&]() -> juce::Component& { return f.isTargetHovered.load() ? target : main; };

    // Buttons also change state for toggles and when the framework re-checks what lies under the pointer:
    // only entering or leaving a band's handles counts.
    if (hovered == (hoveredBandIdx == b))
    {
        // Moving between the main and target handle stays inside the band, but the pop-up has to
        // follow to the other handle.
        if (hovered)
            f.buttonPopUp.updateBounds (anchor());
        return;
    }

    // Listeners hear "-1" for no band, followed by a number if a band is entered: entering band 3
    // sends "-1", then "3".
    sendActionMessage ("-1");
    wheelBandIdx = 0;
    for (size_t i = 0; i < kBands; ++i)
        if (i != b)
            filterButtonPanels[i]->buttonPopUp.setVisible (false);

    if (!hovered)
    {
        hoveredBandIdx = kBands;
        filterButtonPanels[selectedBandIdx.load()]->toFront (false);
        // The pointer may have left the handle straight out of the display, entering nothing here that would
        // schedule the check: its pop-up would stay, and follow the handle wherever a later load moves it.
        startTimer (kPopUpCheckDelayMs);
        return;
    }

    hoveredBandIdx = b;
    wheelBandIdx = b;
    f.buttonPopUp.updateBounds (anchor());
    f.buttonPopUp.setVisible (true);
    f.toFront (false);
    sendActionMessage (juce::String (b));
    bindWheelSliders (b);
}

void ButtonPanel::onSideStateChange()
{
    auto& f = *filterButtonPanels[selectedBandIdx.load()];
    if (!f.sideDragger.getButton().getToggleState())
        return;
    // Taking the side handle leaves the band's main and target handles.
    for (auto* d : {&f.mainDragger, &f.targetDragger})
        d->getButton().setToggleState (false, juce::sendNotificationSync);
}

void ButtonPanel::onLinkClick()
{
    const auto s = selectedBandIdx.load();
    // The click has already changed the toggle, so true means the link was just switched on, which
    // releases the side handle.
    if (linkButtonPanels[s]->getLinkButton().getToggleState())
        filterButtonPanels[s]->sideDragger.getButton().setToggleState (false, juce::sendNotificationSync);
}

void ButtonPanel::mouseEnter (const juce::MouseEvent&)
{
    // The check runs once the pointer has stayed a moment; each enter moves it later.
    startTimer (kPopUpCheckDelayMs);
}

void ButtonPanel::timerCallback()
{
    // JUCE timers repeat until stopped; this check runs once per start.
    stopTimer();
    fadePopUpsAwayFromPointer();
}

void ButtonPanel::fadePopUpsAwayFromPointer()
{
    const auto mouse = juce::Desktop::getMousePosition();
    for (auto& fp : filterButtonPanels)
    {
        auto& f = *fp;
        auto& main = f.mainDragger.getButton();
        if (main.getWidth() <= 0 || main.getHeight() <= 0)
            continue;
        auto& popUp = f.buttonPopUp;
        // The pop-up counts too, so the pointer can rest on it without it fading.
        if (main.getScreenBounds().contains (mouse) || popUp.getScreenBounds().contains (mouse) ||
            f.targetDragger.getButton().getScreenBounds().contains (mouse))
            continue;
        if (popUp.isVisible())
            kwgui::fadeOut (fadeAnimator, popUp, kPopUpFadeOutMs);
    }
}
} // namespace kwpanel
