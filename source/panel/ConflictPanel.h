#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "dsp/analyzer/ConflictAnalyzer.h"
#include "gui/UIBase.h"

namespace kwpanel
{
/**
    Marks where the output and the side-chain collide: a horizontal red gradient over the whole curve area whose
    opacity follows the collision analyzer's values. The layer runs the analyzer's thread for its whole life; the
    display's frame driver calls updateCollision once per frame. Message thread.
*/
class ConflictPanel final : public juce::Component
{
public:
    /** Restarts the held collision values and starts the analyzer's thread, which sleeps until woken. */
    ConflictPanel (kwdsp::analyzer::ConflictAnalyzer<double>& analyzer, kwgui::UIBase& uiBase);
    /** Stops the analyzer's thread: wakes it and waits, however long, for a pass in progress to end. */
    ~ConflictPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** One frame: while collision detection is on, takes new values into the gradient and wakes the analyzer for
        its next pass; the layer is visible exactly while detection is on. */
    void updateCollision();

    const juce::ColourGradient& getGradient() const noexcept { return gradient; }

private:
    kwdsp::analyzer::ConflictAnalyzer<double>& analyzer;
    juce::ColourGradient gradient;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConflictPanel)
};
} // namespace kwpanel
