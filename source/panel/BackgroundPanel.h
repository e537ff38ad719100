#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/UIBase.h"
#include "panel/GridPanel.h"

namespace kwpanel
{
/** The lowest layer of the response display: a transparent container, cached as an image, holding the grid.
    Ignores the mouse. Message thread. */
class BackgroundPanel final : public juce::Component
{
public:
    explicit BackgroundPanel (kwgui::UIBase& uiBase);
    ~BackgroundPanel() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    GridPanel& getGridPanel() noexcept { return gridPanel; }

private:
    GridPanel gridPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundPanel)
};
} // namespace kwpanel
