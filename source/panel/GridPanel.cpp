#include "panel/GridPanel.h"

#include "gui/EmbeddedFonts.h"

namespace kwpanel
{
namespace
{
constexpr std::array<const char*, 10> kMajorLabels{"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"};
// Three-digit labels sit a little further right so that every label ends the same distance from its line.
constexpr std::array<float, 10> kLabelOffsets{-35.0f, -35.0f, -30.0f, -30.0f, -30.0f,
                                              -35.0f, -35.0f, -35.0f, -30.0f, -35.0f};
// Level lines at +max, +2/3, +1/3, 0, -1/3 and -2/3 of the maximum, as fractions of the level area from its top.
constexpr std::array<float, 6> kLevelFractions{0.0f, 1.0f / 6.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 5.0f / 6.0f};
// Frequency lines stop this far above the bottom edge, leaving room for the labels.
constexpr float kLineBottomGap = 13.0f;
constexpr float kLabelFontHeight = 16.0f;
constexpr float kLineThicknessPerFontSize = 0.1f;
// The grid is hidden up to an opacity of 0.01, which an 8-bit colour stores as 3 (0.0118).
constexpr juce::uint8 kHiddenGridAlpha = 3;
} // namespace

const std::array<float, 10> GridPanel::kMajorFractions{0.0900634f, 0.2091208f, 0.2991842f, 0.3892476f, 0.5083050f,
                                                       0.5983683f, 0.6884318f, 0.8074892f, 0.8975525f, 0.9876159f};
const std::array<float, 18> GridPanel::kMinorFractions{
    0.1427471f, 0.1801268f, 0.2328106f, 0.2528400f, 0.2701902f, 0.2854943f, 0.4419313f, 0.4793110f, 0.5319947f,
    0.5520241f, 0.5693744f, 0.5846785f, 0.7411155f, 0.7784952f, 0.8311789f, 0.8512083f, 0.8685586f, 0.8838626f};

GridPanel::GridPanel (kwgui::UIBase& base) : uiBase (base)
{
    setInterceptsMouseClicks (false, false);
}

GridPanel::~GridPanel() = default;

void GridPanel::resized()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto f = uiBase.fontSize;
    const auto t = f * kLineThicknessPerFontSize;

    majorLines.clear();
    minorLines.clear();
    for (size_t i = 0; i < kMajorFractions.size(); ++i)
    {
        const auto x = kMajorFractions[i] * w;
        majorLines.addWithoutMerging ({x - t * 0.5f, 0.0f, t, h - kLineBottomGap});
        labelBounds[i] = {x + kLabelOffsets[i], h - 3.0f, 3.0f * f, 5.0f};
    }
    for (const auto fraction : kMinorFractions)
        minorLines.addWithoutMerging ({fraction * w - t * 0.5f, 0.0f, t, h - kLineBottomGap});
    const auto levelHeight = h - 2.0f * f;
    for (const auto fraction : kLevelFractions)
        majorLines.addWithoutMerging ({0.0f, f + fraction * levelHeight - t * 0.5f, w, t});

    renderImage (imageScale);
}

void GridPanel::renderImage (float pixelScale)
{
    imageScale = pixelScale;
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    gridImage = juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt (w * pixelScale)),
                             juce::jmax (1, juce::roundToInt (h * pixelScale)), true);
    if (uiBase.colours[7].getAlpha() <= kHiddenGridAlpha)
        return;

    juce::Graphics g (gridImage);
    g.addTransform (juce::AffineTransform::scale (pixelScale));

    g.setColour (juce::Colours::dimgrey.withAlpha (static_cast<juce::uint8> (0x26)));
    g.fillRectList (minorLines);

    // The labelled lines fade out towards the top left.
    g.setGradientFill (juce::ColourGradient (juce::Colours::grey.withAlpha (static_cast<juce::uint8> (0x80)),
                                             4.0f / 7.0f * w, h * 0.5f, juce::Colours::transparentBlack,
                                             -4.0f / 7.0f * w, -h * 0.5f, true));
    g.fillRectList (majorLines);

    g.setColour (uiBase.colours[0].withAlpha (static_cast<juce::uint8> (0x73)));
    g.setFont (kwgui::getNunitoFont (kLabelFontHeight));
    for (size_t i = 0; i < kMajorLabels.size(); ++i)
        g.drawText (kMajorLabels[i], labelBounds[i], juce::Justification::bottomRight, true);
}

void GridPanel::paint (juce::Graphics& g)
{
    if (g.getClipBounds().isEmpty() || getWidth() <= 0 || getHeight() <= 0)
        return;
    // Lines one pixel wide only stay sharp when drawn at the screen's own resolution: re-render on a scale change.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (!gridImage.isValid() || std::abs (scale - imageScale) > 1.0e-3f)
        renderImage (scale);
    g.drawImageTransformed (gridImage,
                            juce::AffineTransform::scale (static_cast<float> (getWidth()) / gridImage.getWidth(),
                                                          static_cast<float> (getHeight()) / gridImage.getHeight()));
}
} // namespace kwpanel
