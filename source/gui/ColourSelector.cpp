#include "gui/ColourSelector.h"

namespace kwgui
{
namespace
{
// Margins of the painted swatch inside its bounds, in pixels.
constexpr int kSideMargin = 7;
constexpr int kTopMargin = 2;
constexpr int kBottomMargin = 12;

/** The part of component that its ancestors leave visible (a page inside a viewport shows only a window of
    itself), in its own coordinates. */
juce::Rectangle<int> visibleAreaOf (juce::Component& component)
{
    auto area = component.getLocalBounds();
    for (auto* child = &component; auto* parent = child->getParentComponent(); child = parent)
        area = area.getIntersection (component.getLocalArea (parent, parent->getLocalBounds()));
    return area.isEmpty() ? component.getLocalBounds() : area;
}
} // namespace

ColourSelector::ColourSelector (UIBase& base, juce::Component& parent)
    : uiBase (base), laf (base), calloutParent (parent)
{
}

ColourSelector::~ColourSelector()
{
    for (auto& picker : openPickers)
    {
        if (picker.content != nullptr)
            picker.content->selector.removeChangeListener (this);
        if (picker.box != nullptr)
        {
            picker.box->setLookAndFeel (nullptr);
            picker.box->dismiss();
        }
    }
}

void ColourSelector::mouseDown (const juce::MouseEvent&)
{
    openPicker();
}

juce::CallOutBox& ColourSelector::openPicker()
{
    openPickers.erase (std::remove_if (openPickers.begin(), openPickers.end(),
                                      [] (const OpenPicker& p) { return p.box == nullptr; }),
                       openPickers.end());

    auto content = std::make_unique<SelectorBox> (uiBase);
    auto* selectorBox = content.get();
    // The picker has no opacity section: it shows the colour made opaque, and the swatch keeps its opacity.
    content->selector.setCurrentColour (colour, juce::dontSendNotification);
    content->selector.addChangeListener (this);
    content->setSize (juce::roundToInt (calloutWidthFactor * uiBase.fontSize),
                      juce::roundToInt (calloutHeightFactor * uiBase.fontSize));

    const auto target = calloutParent.getLocalArea (this, getLocalBounds());
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (content), target, &calloutParent);
    box.setLookAndFeel (&laf);
    box.setArrowSize (0.0f);
    box.sendLookAndFeelChange();
    // Placed once its border and arrow are gone, where the page can be seen (not below the part its viewport
    // shows) and beside the swatch on its right, so neither the swatch nor the captions left of it are
    // covered. The call-out centres itself on half its size rounded down, so an odd size needs a pixel more.
    auto fitArea = visibleAreaOf (calloutParent).withTrimmedRight (1).withTrimmedBottom (1);
    fitArea.setLeft (juce::jlimit (fitArea.getX(), fitArea.getRight(), target.getRight()));
    box.updatePosition (target, fitArea);
    openPickers.push_back ({&box, selectorBox});
    return box;
}

void ColourSelector::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.fillRect (kSideMargin, kTopMargin, juce::jmax (getWidth() - 2 * kSideMargin, 0),
                juce::jmax (getHeight() - kTopMargin - kBottomMargin, 0));
}

void ColourSelector::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (auto* picker = dynamic_cast<juce::ColourSelector*> (source))
    {
        const auto picked = picker->getCurrentColour();
        colour = juce::Colour (picked.getRed(), picked.getGreen(), picked.getBlue(), colour.getAlpha());
        repaint();
    }
}
} // namespace kwgui
