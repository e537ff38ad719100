#include "panel/CurvePanel.h"

#include "parameters/ParameterIndex.h"
#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"
#include "parameters/StateParameters.h"

namespace kwpanel
{
namespace
{
/** Each band's dragger of one kind (main or side) in the handle layer. */
SoloPanel::Handles handlesOf (const ButtonPanel& layer, kwgui::Dragger FilterButtonPanel::*dragger)
{
    SoloPanel::Handles handles{};
    for (size_t b = 0; b < handles.size(); ++b)
        handles[b] = &((*layer.filterButtonPanels[b]).*dragger);
    return handles;
}

/** Entry `value` (a choice index) of a table, clamped to it. */
template <typename Table>
float choiceOf (const Table& table, float value)
{
    return table[kwp::parameterIndex (value, table.size())];
}
} // namespace

CurvePanel::CurvePanel (PluginProcessor& processor, kwgui::UIBase& base)
    : juce::Thread ("curve panel"), parametersRef (processor.parameters), parametersNARef (processor.parametersNA),
      uiBase (base), controllerRef (processor.controller), backgroundPanel (base),
      fftPanel (controllerRef.prePostAnalyzer, base), conflictPanel (controllerRef.conflictAnalyzer, base),
      sumPanel (parametersRef, base, controllerRef, mainFilters), buttonPanel (processor, base),
      soloPanel (parametersRef, parametersNARef, base, controllerRef,
                 handlesOf (buttonPanel, &FilterButtonPanel::mainDragger),
                 handlesOf (buttonPanel, &FilterButtonPanel::sideDragger))
{
    for (auto* filters : {&baseFilters, &targetFilters, &mainFilters})
        for (auto& f : *filters)
            ResponseCurve::prepare (f);

    // The stacking comes from the insertion indices: each side bar goes in at 5, so bars 1 to 6 end above the
    // sums, the solo layer and the handles.
    addAndMakeVisible (backgroundPanel, 0);
    addAndMakeVisible (fftPanel, 1);
    addChildComponent (conflictPanel, 2);

    listened.add (parametersNARef, kwstate::selectedBandIdx::ID);

    addAndMakeVisible (singlePanelContainer, 4);
    singlePanelContainer.setInterceptsMouseClicks (false, false);
    for (size_t b = 0; b < singlePanels.size(); ++b)
    {
        singlePanels[b] = std::make_unique<SinglePanel> (b, parametersRef, parametersNARef, uiBase, baseFilters[b],
                                                         targetFilters[b], mainFilters[b]);
        singlePanelContainer.addAndMakeVisible (*singlePanels[b]);
    }
    for (size_t b = 0; b < sidePanels.size(); ++b)
    {
        sidePanels[b] = std::make_unique<SidePanel> (b, parametersRef, parametersNARef, uiBase,
                                                     buttonPanel.filterButtonPanels[b]->sideDragger);
        addAndMakeVisible (*sidePanels[b], 5);
    }
    addAndMakeVisible (sumPanel, 6);
    addChildComponent (soloPanel, 7);
    addAndMakeVisible (buttonPanel, 8);

    listened.add (parametersRef, kwp::scale::ID);
    listened.add (parametersNARef, kwstate::maximumDB::ID);
    listened.add (parametersNARef, kwstate::minimumFFTDB::ID);

    startThread (juce::Thread::Priority::low);
    buttonPanel.addActionListener (this);
}

CurvePanel::~CurvePanel()
{
    buttonPanel.removeActionListener (this);
    // Before anything the worker touches goes; no time limit, as a thread killed inside malloc would leave the
    // allocator locked for the whole host.
    stopThread (-1);
}

void CurvePanel::paint (juce::Graphics& g)
{
    // The worker strokes outlines for the software renderer as finely as the screen's pixels need.
    if (!uiBase.isHardwareRenderer.load())
        pixelScale.store (g.getInternalContext().getPhysicalPixelScaleFactor());
}

void CurvePanel::paintOverChildren (juce::Graphics&)
{
    if (repaintPending)
    {
        repaintPending = false;
        notify();
    }
}

void CurvePanel::resized()
{
    const auto area = getLocalBounds();
    backgroundPanel.setBounds (area);
    fftPanel.setBounds (area);
    conflictPanel.setBounds (area);
    singlePanelContainer.setBounds (area);
    for (auto& single : singlePanels)
        single->setBounds (area);
    for (auto& side : sidePanels)
        side->setBounds (area);
    sumPanel.setBounds (area);
    soloPanel.setBounds (area);
    buttonPanel.setBounds (area);
}

void CurvePanel::repaintCallBack (double t)
{
    const auto periodMs = choiceOf (kwstate::refreshRate::ms, static_cast<float> (uiBase.refreshRateIdx.load()));
    if (!((t - lastRepaintTime) * 1000.0 > static_cast<double> (periodMs)))
        return;

    HandlePositions positions;
    for (size_t b = 0; b < singlePanels.size(); ++b)
    {
        positions.main[b] = singlePanels[b]->getButtonPos();
        positions.target[b] = singlePanels[b]->getTargetButtonPos();
    }
    const auto selected = std::min (selectedBandIdx.load(), singlePanels.size() - 1);
    handleRefresh.runFrame (buttonPanel, positions, selected);

    conflictPanel.updateCollision();
    soloPanel.updateFrame();

    for (auto& single : singlePanels)
    {
        const bool active = single->isActive.load();
        if (active != single->isVisible())
        {
            single->setVisible (active);
            single->skipPaint.store (!active);
        }
    }
    singlePanels[selected]->toFront (false);

    for (auto& side : sidePanels)
        side->updateFrame();

    // Frames that come before the requested repaint was painted refresh the handles again but ask for nothing
    // more, so the worker runs at most once per painted frame.
    if (!repaintPending)
    {
        repaintPending = true;
        repaint();
        lastRepaintTime = t;
    }
}

void CurvePanel::run()
{
    // Denormal levels of deep notches would slow the response arithmetic down by orders of magnitude.
    juce::ScopedNoDenormals noDenormals;
    while (!threadShouldExit())
    {
        wait (-1);
        if (threadShouldExit())
            return;
        runCycle();
    }
}

void CurvePanel::runCycle()
{
    const auto s = pixelScale.load();
    fftPanel.updateSpectra (s);
    for (auto& single : singlePanels)
    {
        if (threadShouldExit())
            return;
        if (single->isActive.load())
            single->run (s);
    }
    if (threadShouldExit())
        return;
    sumPanel.run (s);
    cycleCount.fetch_add (1);
}

void CurvePanel::actionListenerCallback (const juce::String& message)
{
    // The hovered band's curve comes to the front; the selected one keeps its place unless it is the hovered one.
    const auto hovered = message.getIntValue();
    const auto selected = static_cast<int> (selectedBandIdx.load());
    for (int b = 0; b < static_cast<int> (singlePanels.size()); ++b)
        if (b == hovered || b != selected)
            singlePanels[static_cast<size_t> (b)]->toFront (false);
}

void CurvePanel::parameterChanged (const juce::String& id, float value)
{
    // Any thread: atomics only.
    if (id == kwstate::selectedBandIdx::ID)
    {
        selectedBandIdx.store (kwp::parameterIndex (value, singlePanels.size()));
    }
    else if (id == kwstate::maximumDB::ID)
    {
        const auto maximum = choiceOf (kwstate::maximumDB::dBs, value);
        sumPanel.maximumDB.store (maximum);
        for (auto& single : singlePanels)
            single->maximumDB.store (maximum);
    }
    else if (id == kwp::scale::ID)
    {
        for (auto& single : singlePanels)
            single->setScale (static_cast<double> (value) * 0.01);
    }
    else if (id == kwstate::minimumFFTDB::ID)
    {
        fftPanel.minimumDB.store (choiceOf (kwstate::minimumFFTDB::dBs, value));
    }
}
} // namespace kwpanel
