#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "gui/UIBase.h"
#include "panel/GridPanel.h"

namespace kwpanel
{
/** The lowest layer of the response display: a container, cached as an image, holding the grid. Transparent on
    its own; given a backdrop (what the editor shows beneath the display) it paints that under the grid and turns
    opaque, so each frame copies its cached rows instead of blending them and nothing beneath it is painted again.
    Ignores the mouse. Message thread. */
class BackgroundPanel final : public juce::Component
{
public:
    explicit BackgroundPanel (kwgui::UIBase& uiBase);
    ~BackgroundPanel() override;

    /** Paints, in this panel's coordinates, everything beneath the display. It must cover the whole panel. */
    using Backdrop = std::function<void (juce::Graphics&)>;

    /** Sets (or, with an empty function, removes) the backdrop and repaints. Call repaint() when what the backdrop
        paints changes. */
    void setBackdrop (Backdrop newBackdrop);

    void paint (juce::Graphics&) override;
    void resized() override;

    GridPanel& getGridPanel() noexcept { return gridPanel; }

private:
    GridPanel gridPanel;
    Backdrop backdrop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundPanel)
};
} // namespace kwpanel
