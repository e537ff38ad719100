/*
 * Lays two arrow buttons over a combo box that ignores the mouse, so the user changes the
 * selection through the arrows. A click computes a new item id from the current one and leaves it
 * to the box to tell its listeners. The wrapping relies on the ids running from 1 to n without
 * gaps.
 */
#include "gui/LeftRightCombobox.h"

namespace kwgui
{
namespace
{
constexpr float kLeftArrow = 0.5f;
constexpr float kRightArrow = 0.0f;
} // namespace

LeftRightCombobox::LeftRightCombobox (const juce::StringArray& choices, UIBase& base, multilingual::Labels label)
    : uiBase (base), leftButtonLookAndFeel (base), rightButtonLookAndFeel (base), lookAndFeel (base)
{
    // Ids start at 1 because a combo box uses 0 for no selection.
    comboBox.addItemList (choices, 1);
    comboBox.setScrollWheelEnabled (false);
    comboBox.setLookAndFeel (&lookAndFeel);
    comboBox.setInterceptsMouseClicks (false, false);

    leftButtonLookAndFeel.setDirection (kLeftArrow);
    leftButton.setLookAndFeel (&leftButtonLookAndFeel);
    rightButtonLookAndFeel.setDirection (kRightArrow);
    rightButton.setLookAndFeel (&rightButtonLookAndFeel);

    leftButton.onClick = [this] { selectPrevious(); };
    rightButton.onClick = [this] { selectNext(); };
    leftButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    rightButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    addAndMakeVisible (comboBox);
    // Added after the box so that the arrows lie in front of it.
    addAndMakeVisible (leftButton);
    addAndMakeVisible (rightButton);

    if (label != multilingual::kNoTooltip)
        setTooltip (juce::String::fromUTF8 (uiBase.getToolTipText (label).c_str()));
}

LeftRightCombobox::~LeftRightCombobox()
{
    // Members are destroyed in reverse order, so each look-and-feel goes before the component that
    // uses it and must be detached first.
    comboBox.setLookAndFeel (nullptr);
    leftButton.setLookAndFeel (nullptr);
    rightButton.setLookAndFeel (nullptr);
}

void LeftRightCombobox::selectPrevious()
{
    const auto id = comboBox.getSelectedId();
    const auto n = comboBox.getNumItems();
    if (n == 0)
        return;
    // With four items, id 3 gives 2, while id 1 and id 0 both give 4.
    comboBox.setSelectedId (id > 1 ? id - 1 : n, juce::sendNotificationAsync);
}

void LeftRightCombobox::selectNext()
{
    const auto id = comboBox.getSelectedId();
    const auto n = comboBox.getNumItems();
    if (n == 0)
        return;
    comboBox.setSelectedId (id == n ? 1 : id + 1, juce::sendNotificationAsync);
}

void LeftRightCombobox::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // For a 200 by 40 box q is 10 and e is 5: both arrows are 20 px squares at y = 10, with x = 5
    // and x = 175, each 5 px from its edge.
    const auto q = h / 4;
    const auto e = h / 8;
    comboBox.setBounds (0, 0, w, h);
    leftButton.setBounds (e, q, 2 * q, 2 * q);
    rightButton.setBounds (static_cast<int> (static_cast<double> (w) - 2.5 * static_cast<double> (q)), q, 2 * q, 2 * q);
}
} // namespace kwgui
