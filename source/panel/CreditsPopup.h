#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kwpanel
{
/** The credits window: a small fixed-size desktop window showing the embedded credits picture at half its
    size, centred on the component it was opened from. It deletes itself when its close button is pressed;
    whoever opened it keeps only a safe pointer and closes it the same way. Message thread. */
class CreditsPopup final : public juce::DocumentWindow
{
public:
    /** Opens the window, visible, centred on `centreOn`. */
    explicit CreditsPopup (juce::Component& centreOn);
    ~CreditsPopup() override;

    /** Deletes the window. */
    void closeButtonPressed() override;

private:
    juce::ImageComponent imageComponent{juce::String()};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreditsPopup)
};
} // namespace kwpanel
