#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

#include "PluginProcessor.h"
#include "gui/SliderAttachment.h"
#include "gui/SnappingSlider.h"
#include "gui/UIBase.h"
#include "panel/BandGestureWatch.h"
#include "panel/BandParameterListener.h"
#include "panel/DeferredParameterWrite.h"
#include "panel/FilterButtonPanel.h"
#include "panel/LinkButtonPanel.h"
#include "panel/StateReplaceWatch.h"
#include "parameters/HostParameters.h"

namespace kwpanel
{
/**
    The band-handle layer over the whole curve area: the eight bands' handles and side-chain link switches, and
    what concerns several handles at once. Hovering a handle shows that band's pop-up (hiding the others), brings
    its handle and curve to the front (action messages "-1" and then the band index to the curve panel) and points
    the mouse wheel at its Q; 250 ms after the pointer enters the layer or a handle, or leaves a band's handles,
    pop-ups left by the pointer fade out. A drag on the empty layer draws a lasso: the enclosed bands form a group, and the user's own edits of
    the selected band's frequency, gain, Q, target gain or target Q (made in the editor, inside a change gesture)
    are carried to the other members (by ratio, or for gains dragged with the secondary button by difference),
    counted from a snapshot taken when the group or the selection changed. Host automation is not an edit of the
    group, and a preset load or state restore ends the group. The wheel changes Q, target Q or side Q by what lies
    under the pointer.

    The per-frame work (band switch, handle refresh, pop-up placement) is done by HandleRefresh, driven by the
    curve panel.

    Threads: parameterChanged on whichever thread changed a parameter (atomics and deferred writes only); all
    mouse handling and callbacks on the message thread.
*/
class ButtonPanel final : public juce::Component,
                          public juce::LassoSource<unsigned long>,
                          private juce::AudioProcessorValueTreeState::Listener,
                          private juce::ChangeListener,
                          public juce::ActionBroadcaster,
                          private juce::Timer
{
public:
    static constexpr size_t kBands = 8;
    /** Delay from the pointer entering the layer or a handle to the check that fades pop-ups out. */
    static constexpr int kPopUpCheckDelayMs = 250;
    static constexpr int kPopUpFadeOutMs = 150;

    ButtonPanel (PluginProcessor& processor, kwgui::UIBase& uiBase);
    ~ButtonPanel() override;

    /** Takes every band's frequency, gain, Q, target gain and target Q as the reference of the group edits.
        Message thread. */
    void loadPreviousParameters();

    /** Listens to the five group-edit parameters of `band` only, and follows the user's gestures on them. Message
        thread. */
    void listenToBand (size_t band);

    /** After a preset load or state restore: the group ends (nothing is carried to its former members any more)
        and pop-ups away from the pointer fade out. Returns whether there was a group. Message thread. */
    bool endGroupAfterStateChange();

    /** Points the three hidden wheel sliders at the Q, target Q and side Q of `band`. Message thread. */
    void bindWheelSliders (size_t band);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics&) override {}
    void resized() override;

    void findLassoItemsInArea (juce::Array<unsigned long>& items, const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<unsigned long>& getLassoSelection() override { return lassoSelection; }

    /** The band the wheel sliders follow after a hover (0 after a hover ends). */
    size_t getWheelBandIdx() const noexcept { return wheelBandIdx; }
    /** The parameter a wheel slider is bound to (0 Q, 1 target Q, 2 side Q), or null. */
    juce::RangedAudioParameter* getWheelParameter (size_t k) const;

    // Message thread: the band handles and link switches, for the handle refresh and the side-chain layers.
    std::array<std::unique_ptr<FilterButtonPanel>, kBands> filterButtonPanels;
    std::array<std::unique_ptr<LinkButtonPanel>, kBands> linkButtonPanels;

    // Any thread: the display's gain limit (dB), the selected band and its change mark (taken by the refresh).
    std::atomic<float> maximumDB{0.0f};
    std::atomic<size_t> selectedBandIdx{0};
    std::atomic<bool> isSelectedBandChanged{false};

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    /** Fades out every shown pop-up whose band's handles and pop-up are not under the real pointer. */
    void fadePopUpsAwayFromPointer();
    void onHandleStateChange (size_t band);
    void onSideStateChange();
    void onLinkClick();
    /** Marks the selected band's handle again when no group holds the selection (a press on the empty layer
        unmarks every handle while a lasso may start). */
    void remarkSelectedHandle();
    /** Edits of the selected band carried to the group members. */
    void applyGroupEdit (const juce::String& id, float value);
    /** Clears the group now (its marks and flags included), as an empty lasso would. */
    void endGroup();

    // Message thread.
    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    kwgui::UIBase& uiBase;
    kwgui::SnappingSlider qWheel, targetQWheel, sideQWheel;
    std::array<kwgui::SnappingSlider*, 3> wheelSliders{&qWheel, &targetQWheel, &sideQWheel};
    std::array<std::unique_ptr<kwgui::SliderAttachment>, 3> wheelAttachments;
    std::array<juce::RangedAudioParameter*, 3> wheelParameters{};
    size_t wheelBandIdx{0};
    size_t hoveredBandIdx{kBands}; // the band whose handles the pointer is over, kBands for none

    // Message thread builds them; any thread asks for writes.
    std::array<std::unique_ptr<DeferredParameterWrite>, kBands> freqWriters, gainWriters, qWriters, targetGainWriters,
        targetQWriters;

    juce::LassoComponent<unsigned long> lassoComponent;
    juce::SelectedItemSet<unsigned long> lassoSelection;
    int previousLassoSize{0};
    bool isLassoActive{false};

    // Any thread: group-edit state read by parameterChanged.
    std::atomic<bool> isGroupEditOn{false};
    std::atomic<bool> isLeftButtonDrag{true};
    std::array<std::atomic<float>, kBands> previousFreqs{}, previousGains{}, previousQs{}, previousTargetGains{},
        previousTargetQs{};

    // The parameters a group edit carries, numbered in this order.
    static constexpr std::array<const char*, 5> kGroupStems{kwp::freq::ID, kwp::gain::ID, kwp::Q::ID,
                                                            kwp::targetGain::ID, kwp::targetQ::ID};
    BandParameterListener groupListener{
        parametersRef, *this, std::vector<const char*> (kGroupStems.begin(), kGroupStems.end())};
    // Any thread reads: which of those the user is editing now, and whether a load or restore replaced the state.
    BandGestureWatch groupGestures{parametersRef, std::vector<const char*> (kGroupStems.begin(), kGroupStems.end())};
    StateReplaceWatch stateReplaceWatch;

    // The pop-up fade-out belongs to the layer, so it ends with it.
    juce::ComponentAnimator fadeAnimator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonPanel)
};
} // namespace kwpanel
