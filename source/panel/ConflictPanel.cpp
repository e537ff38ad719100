#include "panel/ConflictPanel.h"

#include "panel/ConflictGradient.h"

namespace kwpanel
{
ConflictPanel::ConflictPanel (kwdsp::analyzer::ConflictAnalyzer<double>& a, kwgui::UIBase&) : analyzer (a)
{
    gradient.isRadial = false;
    analyzer.toResetConflicts.store (true);
    analyzer.startThread (juce::Thread::Priority::low);
    setInterceptsMouseClicks (false, false);
}

ConflictPanel::~ConflictPanel()
{
    // No time limit: a pass is short, and a killed thread could leave a lock it held taken.
    analyzer.stopThread (-1);
}

void ConflictPanel::resized()
{
    analyzer.setLeftRight (0.0f, static_cast<float> (getX() + getWidth()));
}

void ConflictPanel::paint (juce::Graphics& g)
{
    if (gradient.getNumColours() < 2) // nothing published yet
        return;
    // Most of the area is usually free of collisions; blending fully transparent pixels costs about a millisecond
    // per frame in the software renderer.
    g.setGradientFill (gradient);
    g.fillRectList (ConflictGradient::visibleSpans (gradient, getWidth(), getHeight()));
}

void ConflictPanel::updateCollision()
{
    const bool isOn = analyzer.isON.load();
    if (isOn)
    {
        if (analyzer.isConflictReady.load())
        {
            ConflictGradient::update (analyzer, gradient);
            repaint();
        }
        analyzer.triggerAsyncUpdate();
    }
    setVisible (isOn);
}
} // namespace kwpanel
