#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/DraggerLookAndFeel.h"
#include "gui/UIBase.h"

namespace kwgui
{
/** A band handle of the response display: a transparent component holding one small toggle button.
    Drags on the button move a handle centre (`buttonPos`) inside `buttonArea` and report it as two
    portions (x: 0 left to 1 right; y: 0 bottom to 1 top) to the listeners. The dragger never moves its
    button while dragging: the owner shows it with `updateButton` at each display refresh. Shift drags
    finely, the command modifier locks an axis. Message thread. */
class Dragger final : public juce::Component, public juce::SettableTooltipClient
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void draggerValueChanged (Dragger* dragger) = 0;
        virtual void dragStarted (Dragger* dragger) = 0;
        virtual void dragEnded (Dragger* dragger) = 0;
    };

    /** The grabbed button; only `hitRect` (its full bounds after each resize) takes the mouse. */
    class DraggerButton final : public juce::ToggleButton
    {
    public:
        DraggerButton() = default;
        ~DraggerButton() override;

        /** Narrows the part of the button that takes the mouse, in its local coordinates. */
        void setHitRect (juce::Rectangle<int> r) { hitRect = r; }
        juce::Rectangle<int> getHitRect() const { return hitRect; }

        bool hitTest (int x, int y) override;
        void resized() override;

    private:
        juce::Rectangle<int> hitRect;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggerButton)
    };

    explicit Dragger (UIBase& base);
    ~Dragger() override;

    /** Sets the drag rectangle (dragger coordinates), sizes the button from the font size and
        `buttonScale`, parks it, rebuilds the handle paths and places `buttonPos` from the portions. */
    void setButtonArea (juce::Rectangle<float> area);
    juce::Rectangle<float> getButtonArea() const { return buttonArea; }

    /** Shows the button centred at `centre` unless it is already there within 0.1 px on both axes. */
    void updateButton (juce::Point<float> centre);

    juce::Point<float> getButtonPos() const { return buttonPos; }
    juce::Point<float> getShownButtonPos() const { return shownButtonPos; }
    float getXPortion() const { return xPortion; }
    float getYPortion() const { return yPortion; }

    /** Stores the y portion and the matching y of `buttonPos`; the button does not move. */
    void setYPortion (float portion);
    /** Size factor used by the next `setButtonArea`. */
    void setButtonScale (float scale) { buttonScale = scale; }

    DraggerButton& getButton() { return button; }
    DraggerLookAndFeel& getLAF() { return lookAndFeel; }

    /** Adds a listener unless already present; safe inside a callback. */
    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void visibilityChanged() override;

private:
    // Message thread.
    UIBase& uiBase;
    DraggerLookAndFeel lookAndFeel;
    DraggerButton button;
    float xPortion{0.0f}, yPortion{0.0f};
    float buttonScale{1.0f};
    juce::Point<float> dragAnchor, buttonPos;
    juce::Rectangle<float> buttonArea;
    juce::Point<float> shownButtonPos{-100000.0f, -100000.0f};
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dragger)
};
} // namespace kwgui
