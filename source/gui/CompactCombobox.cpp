/*
 * Wraps a JUCE combo box so that the outer component receives the mouse and hands presses, drags
 * and releases on by direct calls. The constructor fills the menu, either as a plain list or item
 * by item with tooltips, and setFilterChoiceBox can later swap that menu for filter types with
 * icons. Colour changes go to all three looks at once, so switching the installed look keeps the
 * colour.
 */
#include "gui/CompactCombobox.h"

#include <BinaryData.h>

#include "parameters/HostParameters.h"

namespace kwgui
{
namespace
{
// Filter types the box offers while the band is not a pass filter.
constexpr int kSelectableFilterTypes = 3;

std::unique_ptr<juce::Drawable> filterTypeIcon (int choiceIndex)
{
    struct Resource
    {
        const char* data;
        int size;
    };
    // The order must match kwp::fType::choices, whose positions setFilterChoiceBox passes in; a
    // choice past the fifth gets no icon.
    static const Resource icons[] = {{BinaryData::peak_svg, BinaryData::peak_svgSize},
                                     {BinaryData::lowshelf_svg, BinaryData::lowshelf_svgSize},
                                     {BinaryData::highshelf_svg, BinaryData::highshelf_svgSize},
                                     {BinaryData::lowpass_svg, BinaryData::lowpass_svgSize},
                                     {BinaryData::highpass_svg, BinaryData::highpass_svgSize}};
    if (choiceIndex < 0 || choiceIndex >= static_cast<int> (std::size (icons)))
        return nullptr;
    const auto& icon = icons[choiceIndex];
    return juce::Drawable::createFromImageData (icon.data, static_cast<size_t> (icon.size));
}

/** A menu item that carries its own tooltip. This framework's menu items have no tooltip of their
    own, so the item is drawn by a small component that is a tooltip client; it draws and sizes
    itself through whatever look the box has installed, like a plain item. */
class TooltipMenuItem final : public juce::PopupMenu::CustomComponent, public juce::SettableTooltipClient
{
public:
    TooltipMenuItem (juce::ComboBox& ownerBox, const juce::String& tip) : owner (ownerBox) { setTooltip (tip); }

    // Asks the look the box has at that moment, so a later change of look also resizes these
    // items.
    void getIdealSize (int& idealWidth, int& idealHeight) override
    {
        const auto* menuItem = getItem();
        owner.getLookAndFeel().getIdealPopupMenuItemSize (menuItem != nullptr ? menuItem->text : juce::String(), false,
                                                          0, idealWidth, idealHeight);
    }

    void paint (juce::Graphics& g) override
    {
        if (const auto* menuItem = getItem())
            owner.getLookAndFeel().drawPopupMenuItem (g, getLocalBounds(), false, menuItem->isEnabled,
                                                      isItemHighlighted(), menuItem->isTicked, false, menuItem->text,
                                                      {}, menuItem->image.get(), nullptr);
    }

private:
    juce::ComboBox& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipMenuItem)
};
} // namespace

CompactCombobox::CompactCombobox (const juce::StringArray& choices, UIBase& base, multilingual::Labels label,
                                  const std::vector<multilingual::Labels>& itemLabels)
    : uiBase (base), lookAndFeel (base), filterLookAndFeel (base), filterStructureLookAndFeel (base),
      tooltipLabel (label)
{
    // Too few labels drop the tooltips for the whole list: three labels for four choices give four
    // plain items.
    if (itemLabels.size() < static_cast<size_t> (choices.size()))
    {
        comboBox.addItemList (choices, 1);
    }
    else
    {
        for (int i = 0; i < choices.size(); ++i)
        {
            juce::PopupMenu::Item item (choices[i]);
            item.itemID = i + 1;
            item.isEnabled = true;
            item.isTicked = false;
            // The item's reference-counted pointer takes ownership of the new component. An item
            // without a tooltip stays an ordinary menu item.
            if (const auto itemLabel = itemLabels[static_cast<size_t> (i)]; itemLabel != multilingual::kNoTooltip)
                item.customComponent =
                    new TooltipMenuItem (comboBox, juce::String::fromUTF8 (uiBase.getToolTipText (itemLabel).c_str()));
            comboBox.getRootMenu()->addItem (std::move (item));
        }
    }

    comboBox.setScrollWheelEnabled (false);
    // The inner box lets clicks fall through to this wrapper, which is therefore also the
    // component found when a tooltip is looked up.
    comboBox.setInterceptsMouseClicks (false, false);
    comboBox.setLookAndFeel (&lookAndFeel);
    comboBox.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (comboBox);
    setInterceptsMouseClicks (true, false);
    applyTooltip();
}

CompactCombobox::~CompactCombobox()
{
    // Detaches whichever of the three looks is installed before the members are destroyed.
    comboBox.setLookAndFeel (nullptr);
}

void CompactCombobox::applyTooltip()
{
    if (tooltipLabel != multilingual::kNoTooltip)
        setTooltip (juce::String::fromUTF8 (uiBase.getToolTipText (tooltipLabel).c_str()));
}

void CompactCombobox::mouseMove (const juce::MouseEvent&) {}

void CompactCombobox::mouseEnter (const juce::MouseEvent&)
{
    // The inner box gets no enter or exit events of its own, so the wrapper requests the redraw.
    comboBox.repaint();
}

void CompactCombobox::mouseExit (const juce::MouseEvent&)
{
    comboBox.repaint();
}

void CompactCombobox::mouseDown (const juce::MouseEvent& event)
{
    // The event needs no conversion, because resized keeps the inner box at the wrapper's origin
    // and size.
    comboBox.mouseDown (event);
}

void CompactCombobox::mouseDrag (const juce::MouseEvent& event)
{
    comboBox.mouseDrag (event);
}

void CompactCombobox::mouseUp (const juce::MouseEvent& event)
{
    comboBox.mouseUp (event);
}

void CompactCombobox::resized()
{
    comboBox.setBounds (0, 0, getWidth(), getHeight());
}

void CompactCombobox::setColourIdx (size_t idx)
{
    lookAndFeel.setColourIdx (idx);
    filterLookAndFeel.setColourIdx (idx);
    filterStructureLookAndFeel.setColourIdx (idx);
}

void CompactCombobox::enableFilterType()
{
    comboBox.setEnabled (true);
    comboBox.setLookAndFeel (&filterLookAndFeel);
    applyTooltip();
}

void CompactCombobox::setFilterChoiceBox()
{
    // Clears the menu alone; clearing the combo box itself would also drop its selection.
    comboBox.getRootMenu()->clear();
    const auto& types = kwp::fType::choices;
    for (int i = 0; i < types.size(); ++i)
    {
        juce::PopupMenu::Item item (types[i]);
        item.itemID = i + 1;
        // Later types stay listed but greyed: index 3 gets id 4 and the low-pass icon, yet 3 < 3
        // is false, so it cannot be picked.
        item.isEnabled = i < kSelectableFilterTypes;
        item.isTicked = false;
        item.image = filterTypeIcon (i);
        comboBox.getRootMenu()->addItem (std::move (item));
    }
}
} // namespace kwgui
