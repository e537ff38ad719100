/*
 * Assembles the editor's main view: it lays out the panels, binds the global controls to their
 * parameters and draws the background from cached pictures. Parameter callbacks may only store the
 * selected band and request an update; handleUpdate then passes the analyser settings on and
 * repaints on the message thread. Display frames enter through onDisplayFrame, which advances the
 * curve display and, after a preset load, brings the copies and handles the interface keeps back
 * in line with the engine. Side chain, collision display and tooltip switch each span several
 * places, so their click handlers update those places together.
 */
#include "panel/MainPanel.h"

#include "gui/EmbeddedImage.h"
#include "parameters/ParameterIndex.h"

#include <BinaryData.h>
#include "panel/Attach.h"
#include "panel/RendererChoice.h"
#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"
#include "parameters/StateParameters.h"

namespace kwpanel
{
namespace
{
using Labels = kwgui::multilingual::Labels;

// The bands use their own index, 0 to 7, as colour index; these two lie beyond that range.
constexpr size_t kTagColourIdx = 16;
constexpr size_t kDynamicsColourIdx = 8;
constexpr float kScaleSliderFontHeight = 14.0f;

// Bounds in the design's units.
const juce::Rectangle<int> kEffectBounds{8, 10, 54, 23};
const juce::Rectangle<int> kSideChainBounds{905, 515, 59, 23};
const juce::Rectangle<int> kCollisionBounds{820, 515, 59, 23};
const juce::Rectangle<int> kOutputGainBounds{900, 559, 67, 94};
const juce::Rectangle<int> kMixBounds{817, 559, 67, 94};
const juce::Rectangle<int> kInfoBounds{8, 66, 22, 22};
const juce::Rectangle<int> kControlStripBounds{38, 526, 1100, 135};
const juce::Rectangle<int> kCurveBounds{42, 64, 860, 440};
const juce::Rectangle<int> kScaleBounds{906, 68, 57, 431};
const juce::Rectangle<int> kBandSelectorBounds{36, 514, 370, 25};
// The preset bar is laid out at twice its size and drawn at half (on screen 270, 16.5, 462.5 x 28.5).
const juce::Rectangle<int> kPresetBarBounds{540, 33, 925, 57};
constexpr float kPresetBarScale = 0.5f;
// Below the tooltip switch, in the strip left of the display.
const juce::Rectangle<int> kSettingsBounds{8, 96, 22, 22};

// The logos are drawn from large pictures: the firm's 1500 square at 1/20, the product's 350 x 71 at 0.3.
const auto kLogoTransform = juce::AffineTransform::scale (0.05f).translated (901.0f, -13.0f);
const auto kProductTransform = juce::AffineTransform::scale (0.3f).translated (885.0f, 33.0f);

/** `image` scaled by `scale` with every source pixel counted: halving steps first, so that large reductions
    (the logos shrink 20-fold) stay smooth instead of skipping pixels, then one final resample. */
juce::Image smoothlyScaled (const juce::Image& image, float scale)
{
    auto current = image.convertedToFormat (juce::Image::ARGB);
    auto remaining = scale;
    // Stops at the last halving, which is usually larger than the size asked for; the caller's
    // draw does the final resample. A scale of 0.05 goes 0.1, 0.2, 0.4, 0.8, so a width of 1500
    // becomes 750, 375, 187 and then 93, while the target is 75. A scale of 0.5 or more only
    // converts the format.
    while (remaining < 0.5f && current.getWidth() > 2 && current.getHeight() > 2)
    {
        current = current.rescaled (current.getWidth() / 2, current.getHeight() / 2, juce::Graphics::highResamplingQuality);
        remaining *= 2.0f;
    }
    return current;
}

// Writes a choice the way a user's edit reaches the host, between the begin and end of a gesture.
// The index is normalised over the steps between choices: index 1 of 2 gives 1.0, index 1 of 3
// gives 0.5. The lower bound of 1 avoids a division by zero for a single choice. A null parameter
// is ignored.
void setChoiceWithGesture (juce::RangedAudioParameter* parameter, int index, int numChoices)
{
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (static_cast<float> (index) / static_cast<float> (juce::jmax (1, numChoices - 1)));
    parameter->endChangeGesture();
}
} // namespace

// Members are initialised in the order the class declares them, not the order listed here.
// settingsButton takes the icon's pointer and several controls take references to others, so
// settingsIcon must be declared before settingsButton.
MainPanel::MainPanel (PluginProcessor& processor, kwgui::UIBase& base)
    : processorRef (processor),
      presetManagerRef (processor.presetManager),
      stateRef (processor.state),
      parametersRef (processor.parameters),
      parametersNARef (processor.parametersNA),
      uiBase (base),
      controlPanel (processor, base),
      curvePanel (processor, base),
      scalePanel (processor, base),
      uiSettingPanel (base),
      oldRightControlPanel (processor, base),
      lookaheadSlider ("L. AHEAD", base, kwgui::CompactLinearSliderLookAndFeel::horizontal, Labels{38}),
      rmsSlider ("RMS", base, kwgui::CompactLinearSliderLookAndFeel::horizontal, Labels{39}),
      tooltipLAF (base),
      tooltipWindow (&curvePanel, 700),
      infoButton (base, kwgui::ImageToggleButton::kInfo, Labels::kNoTooltip),
      backgroundImage (kwgui::loadEmbeddedImage ("background_png")),
      noDynamicBackgroundImage (kwgui::loadEmbeddedImage ("no_dynamic_background_png")),
      logoImage (kwgui::loadEmbeddedImage ("Vantrel_White_png")),
      productImage (kwgui::loadEmbeddedImage ("Orvane_png")),
      sideChainButton (base, kwgui::SvgToggleButton::kExternalSideChain, Labels{24}),
      effectButton (base, kwgui::ImageToggleButton::kWidePower, Labels{26}),
      phaseButton (base, kwgui::ImageToggleButton::kPhase, Labels{28}),
      collisionButton (base, kwgui::ImageToggleButton::kCollision, Labels{42}),
      scaleSlider ("Scale", base, kwgui::CompactLinearSliderLookAndFeel::vertical, Labels{27}),
      outputGainKnob (kwgui::VantrelKnobLookAndFeel::middle, "Out", base, Labels{31}),
      mixKnob (kwgui::VantrelKnobLookAndFeel::middle, "Mix", base, Labels{32}),
      structureBox (kwp::filterStructure::choices, base, Labels{45},
                    {Labels{58}, Labels{59}, Labels{60}, Labels{61}, Labels{62}, Labels{63}}),
      presetBox (processor.presetManager, base),
      bandButtonPanel (processor.parameters, processor.parametersNA, base),
      settingsIcon (juce::Drawable::createFromImageData (BinaryData::settings_svg, BinaryData::settings_svgSize)),
      settingsButton (base, settingsIcon.get())
{
    // Stays set for as long as this panel exists; the destructor clears it.
    processorRef.controller.isEditorOn.store (true);

    addAndMakeVisible (curvePanel);
    // The display's bottom layer carries the background beneath it, so the display's frames neither blend that
    // layer nor repaint this panel under it.
    curvePanel.getBackgroundPanel().setBackdrop ([this] (juce::Graphics& g)
                                                 { paintBackground (g, -curvePanel.getPosition()); });
    addAndMakeVisible (scalePanel);
    addAndMakeVisible (controlPanel);
    // Added hidden, unlike the panels above; showSettings makes it visible and gives it its
    // bounds.
    addChildComponent (uiSettingPanel);

    tooltipWindow.setLookAndFeel (&tooltipLAF);
    tooltipWindow.setOpaque (false);
    tooltipWindow.setBufferedToImage (true);

    updateFFTs();

    // JUCE does not call a new listener with the current value, hence the direct updateFFTs above
    // and the direct parameterChanged call further down. The destructor has to remove these same
    // four registrations.
    stateRef.addParameterListener (kwstate::fftExtraTilt::ID, this);
    stateRef.addParameterListener (kwstate::fftExtraSpeed::ID, this);
    stateRef.addParameterListener (kwstate::refreshRate::ID, this);
    parametersNARef.addParameterListener (kwstate::selectedBandIdx::ID, this);

    attach ({&effectButton, &sideChainButton, &phaseButton}, {kwp::effectON::ID, kwp::sideChain::ID, kwp::phaseFlip::ID},
            parametersRef, buttonAttachments);
    attach ({&collisionButton}, {kwstate::conflictON::ID}, parametersNARef, buttonAttachments);

    sideChainButton.onClick = [this] { sideChainClicked(); };
    addAndMakeVisible (effectButton);
    addAndMakeVisible (phaseButton);
    infoButton.setTooltip ("Show Tooltip help");

    attach ({&scaleSlider.getSlider(), &outputGainKnob.getSlider(), &mixKnob.getSlider()},
            {kwp::scale::ID, kwp::outputGain::ID, kwp::globalMix::ID}, parametersRef, sliderAttachments);

    addAndMakeVisible (scaleSlider);
    scaleSlider.setColourIdx (kTagColourIdx);
    scaleSlider.setFontHeight (kScaleSliderFontHeight);
    scaleSlider.setDisplayMode (3);

    addAndMakeVisible (outputGainKnob);
    outputGainKnob.setColourIdx (kTagColourIdx);
    outputGainKnob.setDisplayMode (2);
    addAndMakeVisible (mixKnob);
    mixKnob.setColourIdx (kTagColourIdx);
    mixKnob.setDisplayMode (4);
    mixKnob.setPercentInput (true);

    addAndMakeVisible (sideChainButton);

    attach ({&structureBox.getBox()}, {kwp::filterStructure::ID}, parametersRef, boxAttachments);
    addAndMakeVisible (structureBox);
    structureBox.setColourIdx (kTagColourIdx);

    addAndMakeVisible (presetBox);
    addAndMakeVisible (infoButton);
    infoButton.onClick = [this] { tooltipButtonClicked(); };
    // A choice the user made with the info button in an earlier session carries over; on a first run the
    // switch keeps its default.
    if (appSettings->hasTipSetting() && appSettings->isTipOn() != uiBase.isTooltipOn)
        writeTooltipSwitch (appSettings->isTipOn());
    showTooltipSwitch (uiBase.isTooltipOn);

    addChildComponent (collisionButton);
    collisionButton.onClick = [this] { collisionClicked(); };

    addAndMakeVisible (lookaheadSlider);
    lookaheadSlider.setColourIdx (kDynamicsColourIdx);
    addAndMakeVisible (rmsSlider);
    rmsSlider.setColourIdx (kDynamicsColourIdx);
    attach ({&lookaheadSlider.getSlider(), &rmsSlider.getSlider()}, {kwp::dynLookahead::ID, kwp::dynRMS::ID},
            parametersRef, sliderAttachments);

    // Sets the selected band before the first paint, which picks its background picture by it.
    if (auto* selected = parametersNARef.getRawParameterValue (kwstate::selectedBandIdx::ID))
        parameterChanged (kwstate::selectedBandIdx::ID, selected->load());

    addAndMakeVisible (oldRightControlPanel);
    controlPanel.func1 = [this] (size_t band) { oldRightControlPanel.attachGroup (band); };

    addAndMakeVisible (bandButtonPanel);

    addAndMakeVisible (settingsButton);
    settingsButton.getButton().onClick = [this] { showSettings (true); };
    uiSettingPanel.getCloseButton().getButton().onClick = [this] { showSettings (false); };

    // Comes after the attachments because it reads the toggle states of both buttons. With false,
    // a collision display left on or off in the session is kept, unless the side chain is off.
    coupleCollisionToSideChain (false);
}

MainPanel::~MainPanel()
{
    processorRef.controller.isEditorOn.store (false);
    // The listeners go before the update is cancelled; the other way round, a callback in between
    // could request a new update on a panel being destroyed.
    stateRef.removeParameterListener (kwstate::fftExtraTilt::ID, this);
    stateRef.removeParameterListener (kwstate::fftExtraSpeed::ID, this);
    stateRef.removeParameterListener (kwstate::refreshRate::ID, this);
    parametersNARef.removeParameterListener (kwstate::selectedBandIdx::ID, this);
    update.cancel();
    if (auto* window = creditsWindow.getComponent())
        window->closeButtonPressed();
    // The look-and-feel is a member of this panel, and the window must let go of it before the
    // members are destroyed.
    tooltipWindow.setLookAndFeel (nullptr);
}

// Reacts only in the top right corner, a square of kCreditsCorner that is cut to the panel's size
// when the panel is smaller. A first click there opens the credits window and a click while it is
// open closes it.
void MainPanel::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();
    const int cornerLeft = getWidth() - juce::jmin (getWidth(), kCreditsCorner);
    const int cornerBottom = juce::jmin (getHeight(), kCreditsCorner);
    if (position.x < cornerLeft || position.x >= getWidth() || position.y < 0 || position.y >= cornerBottom)
        return;

    // Gives null once the window has gone, also when it was closed by other means, so the next
    // click opens a new one.
    if (auto* window = creditsWindow.getComponent())
    {
        window->closeButtonPressed();
        return;
    }
    creditsWindow = new CreditsPopup (*this);
}

// A peer exists only once the panel is in a window, so the renderer cannot be chosen in the
// constructor.
void MainPanel::parentHierarchyChanged()
{
    applyRenderer();
}

void MainPanel::lookAndFeelChanged()
{
    // The settings page changed the tooltip switch: the info button shows it, and later sessions keep it.
    if (uiBase.isTooltipOn != lastTooltipOn)
    {
        appSettings->setTipOn (uiBase.isTooltipOn);
        showTooltipSwitch (uiBase.isTooltipOn);
    }
    applyRenderer();
    // No real pixel scale equals zero, so both pictures are drawn afresh at their next paint.
    backgroundCacheScales = {0.0f, 0.0f};
}

void MainPanel::applyRenderer()
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return;

    const auto names = RendererChoice::namesFor (peer->getAvailableRenderingEngines());
    uiSettingPanel.setRendererList (names);
    // The engines on offer depend on the window's peer, so the stored index may not suit this one.
    // When the choice differs, the corrected index is stored and saved before the engine is
    // touched.
    const auto choice = RendererChoice::choose (names, uiBase.rendererIdx.load(), peer->getCurrentRenderingEngine());
    if (choice.isSettingChanged)
    {
        uiBase.rendererIdx.store (choice.rendererIdx);
        uiBase.saveToAPVTS();
    }
    // A negative engine means that the current one stays.
    if (choice.engineToSet >= 0 && choice.engineToSet != peer->getCurrentRenderingEngine())
        peer->setCurrentRenderingEngine (choice.engineToSet);
    uiBase.isHardwareRenderer.store (choice.isHardware);
}

// Keeps one finished picture for bands with dynamics and one for those without, so that changing
// the band does not draw either again. A picture is redrawn when it is missing or when the pixel
// scale has changed. The reference points into the cache, whose content a later call may replace.
// Message thread.
const juce::Image& MainPanel::getBackgroundCache (bool noDynamic, float pixelScale)
{
    const auto index = noDynamic ? 1u : 0u;
    auto& cache = backgroundCaches[index];
    if (cache.isValid() && juce::approximatelyEqual (backgroundCacheScales[index], pixelScale))
        return cache;

    const int w = juce::roundToInt (static_cast<float> (kWidth) * pixelScale);
    const int h = juce::roundToInt (static_cast<float> (kHeight) * pixelScale);
    // Opaque, so each repaint copies the rows instead of blending every pixel (the display repaints 60 times a
    // second over this picture).
    cache = juce::Image (juce::Image::RGB, juce::jmax (1, w), juce::jmax (1, h), true);
    backgroundCacheScales[index] = pixelScale;

    juce::Graphics g (cache);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // Taken from the picture's real size, not from pixelScale: that size was rounded to whole
    // pixels and is at least 1, and the logos have to fit it.
    const auto toPixels = juce::AffineTransform::scale (static_cast<float> (cache.getWidth()) / kWidth,
                                                        static_cast<float> (cache.getHeight()) / kHeight);

    const auto& picture = noDynamic ? noDynamicBackgroundImage : backgroundImage;
    // Without a valid picture the cache stays black, as it was cleared on creation, and the logos
    // are still drawn.
    if (picture.isValid())
    {
        // The scale comes from the widths alone; the draw below then stretches the result over the
        // whole cache, height included.
        const auto fitted = smoothlyScaled (picture, static_cast<float> (cache.getWidth()) / picture.getWidth());
        g.drawImage (fitted, cache.getBounds().toFloat());
    }

    const auto drawLogo = [&] (const juce::Image& image, const juce::AffineTransform& transform)
    {
        if (!image.isValid())
            return;
        // Leads from the logo's own pixels through design units to cache pixels, so its horizontal
        // factor is the total reduction.
        const auto total = transform.followedBy (toPixels);
        const auto fitted = smoothlyScaled (image, std::abs (total.mat00));
        // Brings the halved picture back to its source size before the total transform is applied.
        // At two pixels per unit the first logo's factor is 0.1: three halvings leave 187 of 1500
        // pixels, this scale is about 8.02, and the logo ends up 150 pixels wide.
        const auto stepScale = static_cast<float> (image.getWidth()) / static_cast<float> (fitted.getWidth());
        g.drawImageTransformed (fitted, juce::AffineTransform::scale (stepScale).followedBy (total));
    };
    drawLogo (logoImage, kLogoTransform);
    drawLogo (productImage, kProductTransform);
    return cache;
}

void MainPanel::paint (juce::Graphics& g)
{
    paintBackground (g, {});
}

// Draws the whole background with its top left corner at `origin`, in the caller's coordinates.
// The display's bottom layer passes the negated position of the curve panel: at (42, 64) the
// picture starts at (-42, -64), so it continues seamlessly what this panel paints around it.
void MainPanel::paintBackground (juce::Graphics& g, juce::Point<int> origin)
{
    const auto band = selectedBandIdx.load();
    // The first and the last band use the picture without the dynamics section.
    const bool noDynamic = band == 0 || band == 7;
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto& cache = getBackgroundCache (noDynamic, pixelScale);
    // Undoes the cache's pixel scale. A cache twice the design's width is drawn at one half, which
    // the context's own factor of 2 turns back into one cache pixel per screen pixel.
    g.drawImageTransformed (cache, juce::AffineTransform::scale (static_cast<float> (kWidth) / cache.getWidth(),
                                                                 static_cast<float> (kHeight) / cache.getHeight())
                                       .translated (origin.toFloat()));
}

void MainPanel::resized()
{
    // Must come before the bounds below: setting them runs the children's resized, and
    // LinkButtonPanel, for one, derives its sizes from this value there.
    uiBase.fontSize = static_cast<float> (getWidth()) * kFontSizePerWidth;

    effectButton.setBounds (kEffectBounds);
    sideChainButton.setBounds (kSideChainBounds);
    collisionButton.setBounds (kCollisionBounds);
    outputGainKnob.setBounds (kOutputGainBounds);
    mixKnob.setBounds (kMixBounds);
    infoButton.setBounds (kInfoBounds);
    controlPanel.setBounds (kControlStripBounds);
    curvePanel.setBounds (kCurveBounds);
    scalePanel.setBounds (kScaleBounds);
    bandButtonPanel.setBounds (kBandSelectorBounds);
    // The transform also scales the position, since it works from the parent's origin; the bounds
    // are therefore doubled in place as well as in size.
    presetBox.setTransform (juce::AffineTransform::scale (kPresetBarScale));
    presetBox.setBounds (kPresetBarBounds);
    settingsButton.setBounds (kSettingsBounds);
    if (uiSettingPanel.isVisible())
        uiSettingPanel.setBounds (getLocalBounds());
}

void MainPanel::showSettings (bool show)
{
    if (show)
    {
        // While the page is hidden, resized skips it, so it takes the panel's current size each
        // time it opens.
        uiSettingPanel.setBounds (getLocalBounds());
        uiSettingPanel.toFront (false);
    }
    uiSettingPanel.setVisible (show);
}

void MainPanel::updateFFTs()
{
    auto& controller = processorRef.controller;
    // A stored index beyond the table gives the last rate instead of reading past the end.
    const auto rateIdx = juce::jmin (uiBase.refreshRateIdx.load(), kwstate::refreshRate::rates.size() - 1);
    const auto rate = kwstate::refreshRate::rates[rateIdx];

    auto& prePost = controller.prePostAnalyzer.fftAnalyzer;
    prePost.setExtraTilt (uiBase.fftExtraTilt.load());
    prePost.setExtraSpeed (uiBase.fftExtraSpeed.load());
    prePost.setRefreshRate (rate);
    // The collision analyser takes the refresh rate only; tilt and speed go to the other analyser
    // alone.
    controller.conflictAnalyzer.fftAnalyzer.setRefreshRate (rate);
}

void MainPanel::onDisplayFrame (double timeSeconds)
{
    ++displayFrameCount;
    curvePanel.repaintCallBack (timeSeconds);

    // One compare-and-swap per frame: a load since the last frame is handled once, however many came.
    bool loaded = true;
    if (!presetManagerRef.isPresetLoaded.compare_exchange_strong (loaded, false))
        return;
    // The mark is already cleared here, so a load that finishes during this call raises it again
    // and is handled on the next frame.
    resyncAfterPresetLoad();
}

void MainPanel::resyncAfterPresetLoad()
{
    ++resyncCount;

    // The display's band copies take the values the engine now runs (its gain already scaled and snapped);
    // the display worker redraws every band from them on its next round.
    auto& engineBands = curvePanel.getController().filters;
    auto& displayBands = curvePanel.getMainFilters();
    auto& handles = curvePanel.getButtonPanel().filterButtonPanels;
    // One index serves the engine's bands, the display's copies and the handles, so all three must
    // hold their bands in the same order and number.
    for (size_t band = 0; band < displayBands.size(); ++band)
    {
        const auto& engine = engineBands[band].getMainFilter();
        auto& shown = displayBands[band];
        shown.setGain (engine.getGain());
        shown.setQ (engine.getQ());
        // Always flags the copy for a redraw, whatever else changed.
        shown.setFreq (engine.getFreq());

        // The target handle of every dynamic band follows the loaded "freq" and "target_gain" over the range of
        // the loaded maximum.
        if (handles[band]->isDynamicOn.load())
            HandleRefresh::bindTargetHandle (*handles[band]);
    }

    // A knob that showed its value under the mouse before the load shows its name again, and the dynamics
    // controls re-read the automatic times the preset brought.
    controlPanel.getLeftPanel().showKnobNames();
    controlPanel.getRightPanel().showKnobNames();
    controlPanel.getRightPanel().requestTimesUpdate();
}

// Only the selected band is stored. The other three parameters just request the update, in which
// updateFFTs reads their values from the interface state.
void MainPanel::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.equalsIgnoreCase (kwstate::selectedBandIdx::ID))
        selectedBandIdx.store (kwp::parameterIndex (newValue, kwp::kNumBands));
    update.request();
}

void MainPanel::handleUpdate()
{
    updateFFTs();
    // The exchange takes the mark, so one click couples the buttons once, and updates requested by
    // other parameters leave the user's collision setting alone.
    if (isSideChainChanged.exchange (false))
        coupleCollisionToSideChain (true);
    repaint();
    // The picture depends on the selected band, and the display's copy of it is cached.
    curvePanel.getBackgroundPanel().repaint();
}

void MainPanel::sideChainClicked()
{
    const int on = sideChainButton.getToggleState() ? 1 : 0;
    setChoiceWithGesture (parametersNARef.getParameter (kwstate::fftSideON::ID), on,
                          kwstate::fftSideON::choices.size());
    // Set before the request, so that the update which follows finds it.
    isSideChainChanged.store (true);
    update.request();
}

// Side chain off hides the collision button and switches it off. Side chain just switched on shows
// it and switches it on. At construction, with the side chain already on, it is shown and keeps
// its state.
void MainPanel::coupleCollisionToSideChain (bool sideChainJustChanged)
{
    const bool sideChainOn = sideChainButton.getToggleState();
    collisionButton.setVisible (sideChainOn);
    // A side chain switched on brings the collision display with it; without a side chain there is nothing
    // to collide with. Otherwise the user's own choice stands.
    if (!sideChainOn || sideChainJustChanged)
        collisionButton.setToggleState (sideChainOn, juce::sendNotificationSync);
    // Called directly as well, because setToggleState sends nothing when the state stays the same,
    // and the analyser has to match the button even then.
    collisionClicked();
}

void MainPanel::collisionClicked()
{
    processorRef.controller.conflictAnalyzer.setON (collisionButton.getToggleState());
}

// JUCE has already flipped the button when this runs, so its state is the new choice. The choice
// goes to the interface state and its parameter, to the settings kept across sessions, and to the
// tooltip window.
void MainPanel::tooltipButtonClicked()
{
    const bool on = infoButton.getToggleState();
    writeTooltipSwitch (on);
    appSettings->setTipOn (on);
    showTooltipSwitch (on);
}

void MainPanel::writeTooltipSwitch (bool on)
{
    uiBase.isTooltipOn = on;
    setChoiceWithGesture (stateRef.getParameter (kwstate::tooltipON::ID), on ? 1 : 0,
                          kwstate::tooltipON::choices.size());
}

void MainPanel::showTooltipSwitch (bool on)
{
    // Lets lookAndFeelChanged tell a change from the settings page apart from one already shown
    // here, which it must not save again.
    lastTooltipOn = on;
    tooltipWindow.isShowingTips = on;
    // With a notification, this would fire the button's onClick and run tooltipButtonClicked
    // again.
    infoButton.setToggleState (on, juce::dontSendNotification);
}
} // namespace kwpanel
