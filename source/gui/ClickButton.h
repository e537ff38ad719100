#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "gui/UIBase.h"

namespace kwgui
{
/** An icon button whose black icon is drawn in the interface text colour: half transparent at rest, full
    under the pointer. It follows a new text colour at the next look-and-feel change. The owner sets the
    action on getButton().onClick. Message thread. */
class ClickButton final : public juce::Component
{
public:
    /** `icon` and `iconOn` (the on state's icon, may be null) are not owned and must outlive the button. */
    ClickButton (UIBase& base, juce::Drawable* icon, juce::Drawable* iconOn = nullptr);
    ~ClickButton() override;

    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void resized() override;

    /** Rebuilds the recoloured icons from the current text colour. */
    void updateImages();

    juce::DrawableButton& getButton() { return button; }

private:
    UIBase& uiBase;
    juce::DrawableButton button;
    juce::Drawable* image;
    juce::Drawable* imageOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClickButton)
};
} // namespace kwgui
