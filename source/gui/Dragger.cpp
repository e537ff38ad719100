#include "gui/Dragger.h"

#include <cmath>

namespace kwgui
{
Dragger::DraggerButton::~DraggerButton() = default;

bool Dragger::DraggerButton::hitTest (int x, int y)
{
    return hitRect.contains (x, y);
}

void Dragger::DraggerButton::resized()
{
    hitRect = getLocalBounds();
}

Dragger::Dragger (UIBase& base) : uiBase (base), lookAndFeel (base)
{
    button.addMouseListener (this, false);

    // The second colour of the chosen map (or its only one: the map reduces the index).
    lookAndFeel.setHandleColour (uiBase.getColourMap1Colour (1));

    button.setClickingTogglesState (false);
    setInterceptsMouseClicks (false, true);
    button.setTriggeredOnMouseDown (true);
    button.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (button);
}

Dragger::~Dragger()
{
    button.removeMouseListener (this);
    button.setLookAndFeel (nullptr);
}

void Dragger::updateButton (juce::Point<float> centre)
{
    if (std::abs (centre.x - shownButtonPos.x) > 0.1f || std::abs (centre.y - shownButtonPos.y) > 0.1f)
    {
        shownButtonPos = centre;
        button.setTransform (juce::AffineTransform::translation (centre.x, centre.y));
    }
}

void Dragger::setButtonArea (juce::Rectangle<float> area)
{
    buttonArea = area;

    const int c = juce::roundToInt (uiBase.fontSize * buttonScale * 0.8f);
    button.setBounds (-c, -c, 2 * c, 2 * c);
    updateButton ({-99999.0f, -99999.0f});
    lookAndFeel.updatePaths (static_cast<float> (button.getWidth()), static_cast<float> (button.getHeight()));

    buttonPos = {area.getX() + xPortion * area.getWidth(), area.getY() + (1.0f - yPortion) * area.getHeight()};
}

void Dragger::setYPortion (float portion)
{
    yPortion = portion;
    buttonPos.y = buttonArea.getY() + (1.0f - portion) * buttonArea.getHeight();
}

void Dragger::mouseDown (const juce::MouseEvent& e)
{
    buttonPos = shownButtonPos;
    dragAnchor = e.position + shownButtonPos;
    button.setToggleState (true, juce::sendNotificationSync);

    listeners.callChecked (juce::Component::BailOutChecker (this), [this] (Listener& l) { l.dragStarted (this); });
}

void Dragger::mouseDrag (const juce::MouseEvent& e)
{
    const auto raw = e.position + shownButtonPos - dragAnchor;
    auto step = raw;

    if (e.mods.isShiftDown())
        step = raw * uiBase.dragFineSensitivity;

    if (e.mods.isCommandDown())
    {
        if (e.mods.isLeftButtonDown())
            step.x = 0.0f;
        else
            step.y = 0.0f;
    }

    // A broken fine factor must not carry a NaN into the handle and on into the parameters.
    if (!std::isfinite (step.x))
        step.x = 0.0f;
    if (!std::isfinite (step.y))
        step.y = 0.0f;

    const auto proposed = buttonPos + step;
    const auto constrain = [] (float v, float low, float size) { return v < low ? low : std::min (low + size, v); };
    const juce::Point<float> clamped{constrain (proposed.x, buttonArea.getX(), buttonArea.getWidth()),
                                     constrain (proposed.y, buttonArea.getY(), buttonArea.getHeight())};

    const auto moved = clamped - buttonPos;
    buttonPos = clamped;

    // The anchor advances by the share of the mouse motion the handle really used: it catches up with
    // the mouse when free (fine mode too), stays put at an edge and on a locked axis.
    if (std::abs (step.x) > 1e-10f)
        dragAnchor.x += moved.x / step.x * raw.x;
    if (std::abs (step.y) > 1e-10f)
        dragAnchor.y += moved.y / step.y * raw.y;

    // An empty area has no portions; keep the last ones rather than divide by zero.
    if (buttonArea.getWidth() > 0.0f)
        xPortion = (clamped.x - buttonArea.getX()) / buttonArea.getWidth();
    if (buttonArea.getHeight() > 0.0f)
        yPortion = 1.0f - (clamped.y - buttonArea.getY()) / buttonArea.getHeight();

    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [this] (Listener& l) { l.draggerValueChanged (this); });
}

void Dragger::mouseUp (const juce::MouseEvent&)
{
    listeners.callChecked (juce::Component::BailOutChecker (this), [this] (Listener& l) { l.dragEnded (this); });
}

void Dragger::visibilityChanged()
{
    updateButton ({-100000.0f, -100000.0f});
}
} // namespace kwgui
