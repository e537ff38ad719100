/*
 * Checks a combo box stepped by two arrow buttons, and the look that draws those arrows. The
 * widget tests build the box on a UIFixture, reach the inner combo box through getBox() and the
 * arrows through their child positions, then read back bounds, selected IDs or painted pixels.
 * Painting goes to an image in memory, so no window is opened, and the parameter test alone runs
 * the message loop. Font size and colour map live in the fixture's interface state, which the
 * tests set before they build the box.
 */
#include "GuiTestSupport.h"

#include "gui/LeftRightCombobox.h"
#include "parameters/SharedTables.h"

namespace kwgui
{
namespace
{
using orvane_test::UIFixture;

// A combo box keeps ID 0 for "nothing selected", so these items sit under IDs 1 to 8, one above
// their item index: the text "8" has ID 8 and index 7.
const juce::StringArray kBands{"1", "2", "3", "4", "5", "6", "7", "8"};

// Relies on the child order inner box, left arrow, right arrow. With another order the cast could
// give null, and dereferencing that is undefined, so a new child must go after these or the
// indices here must follow.
juce::Button& leftArrow (LeftRightCombobox& box)
{
    return *dynamic_cast<juce::Button*> (box.getChildComponent (1));
}

juce::Button& rightArrow (LeftRightCombobox& box)
{
    return *dynamic_cast<juce::Button*> (box.getChildComponent (2));
}

TEST (LeftRightCombobox, ArrowsSitAtAQuarterOfTheHeight)
{
    UIFixture f;
    LeftRightCombobox box (kBands, f.ui, multilingual::kNoTooltip);
    ASSERT_EQ (box.getNumChildComponents(), 3);
    EXPECT_EQ (box.getChildComponent (0), &box.getBox());

    // The bounds follow from q, a quarter of the height in whole pixels: y is q, the side is 2q,
    // the left arrow starts at q / 2 and the right one at width - 2.5q. For 100 x 42, q is 10
    // (10.5 cut down), so the side is 20 rather than 21 and the right arrow starts at 100 - 25 =
    // 75.
    const struct
    {
        int w, h;
        juce::Rectangle<int> left, right;
    } cases[] = {
        {100, 40, {5, 10, 20, 20}, {75, 10, 20, 20}}, {100, 42, {5, 10, 20, 20}, {75, 10, 20, 20}},
        {101, 40, {5, 10, 20, 20}, {76, 10, 20, 20}}, {160, 64, {8, 16, 32, 32}, {120, 16, 32, 32}},
        {57, 7, {0, 1, 2, 2}, {54, 1, 2, 2}}, // 57 - 2.5 = 54.5, truncated
    };
    for (const auto& c : cases)
    {
        // Resizing lays out the children synchronously, so the new bounds can be read straight
        // away and one box serves all the cases.
        box.setSize (c.w, c.h);
        EXPECT_EQ (leftArrow (box).getBounds(), c.left) << c.w << "x" << c.h;
        EXPECT_EQ (rightArrow (box).getBounds(), c.right) << c.w << "x" << c.h;
        EXPECT_EQ (box.getBox().getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h));
    }
}

TEST (LeftRightCombobox, ArrowsStepAndWrapAround)
{
    UIFixture f;
    LeftRightCombobox box (kBands, f.ui, multilingual::kNoTooltip);
    auto& combo = box.getBox();

    // Covers both ends and the empty selection: from ID 0, forward gives the first item and
    // backward the last, just as when wrapping from 8 and from 1.
    const struct
    {
        int from;
        bool forward;
        int to;
    } cases[] = {{8, true, 1}, {1, false, 8}, {0, true, 1}, {0, false, 8},
                 {3, true, 4}, {3, false, 2}, {7, true, 8}, {2, false, 1}};
    for (const auto& c : cases)
    {
        combo.setSelectedId (c.from, juce::dontSendNotification);
        if (c.from == 0)
            combo.setSelectedId (0, juce::dontSendNotification);
        auto& arrow = c.forward ? rightArrow (box) : leftArrow (box);
        ASSERT_TRUE (arrow.onClick != nullptr);
        // Calling the callback directly bypasses the button's message, so the selection can be
        // checked on the next line.
        arrow.onClick();
        EXPECT_EQ (combo.getSelectedId(), c.to) << c.from << (c.forward ? " next" : " previous");
    }
}

TEST (LeftRightCombobox, ClickReachesTheParameterOnALaterPassOfTheMessageLoop)
{
    UIFixture f;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The default is index 7, the last band, so a single step forward has to wrap.
    layout.add (
        std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{"selected_band_idx", 1}, "Band", kBands, 7));
    kwstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree (processor, nullptr, "OrvaneParametersNA", std::move (layout));

    LeftRightCombobox box (kBands, f.ui, multilingual::Labels{10});
    // Declared after the tree and the box because it refers to both and has to be destroyed first.
    // Creating it copies the parameter into the box: index 7 becomes ID 8.
    juce::AudioProcessorValueTreeState::ComboBoxAttachment attachment (tree, "selected_band_idx", box.getBox());
    EXPECT_EQ (box.getBox().getSelectedId(), 8);

    // triggerClick only posts a message; without the dispatch loop below, the selection would
    // still be 8.
    rightArrow (box).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (box.getBox().getSelectedId(), 1);
    // The raw value of a choice parameter is the item index, so ID 1 reads as 0.
    EXPECT_EQ (tree.getRawParameterValue ("selected_band_idx")->load(), 0.0f);

    EXPECT_EQ (box.getTooltip(), "Switch bands using the left/right arrows.");
}

TEST (LeftRightCombobox, TheBoxItselfTakesNoClicksNorWheel)
{
    UIFixture f;
    LeftRightCombobox box (kBands, f.ui, multilingual::kNoTooltip);
    box.setSize (100, 40);
    // A component starts out invisible, and getComponentAt finds nothing in an invisible one.
    box.setVisible (true);
    // A middle item, so that a wheel step in either direction would show as a changed ID.
    box.getBox().setSelectedId (3, juce::dontSendNotification);

    // Over the text the click goes to the wrapper, which has no mouse handling.
    EXPECT_EQ (box.getComponentAt (50, 20), &box);
    EXPECT_EQ (box.getComponentAt (15, 20), &leftArrow (box));
    EXPECT_EQ (box.getComponentAt (85, 20), &rightArrow (box));

    box.mouseDown (orvane_test::mouseEventAt (box, {50.0f, 20.0f}));
    box.mouseUp (orvane_test::mouseEventAt (box, {50.0f, 20.0f}));
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 1.0f;
    // The event names the inner box as its component, since the framework's combo box ignores
    // wheel events that belong to another one; this way an enabled wheel would really change the
    // selection.
    box.getBox().mouseWheelMove (orvane_test::mouseEventAt (box.getBox(), {50.0f, 20.0f}), wheel);
    EXPECT_EQ (box.getBox().getSelectedId(), 3);
    EXPECT_FALSE (box.getBox().isPopupActive());
}

TEST (LeftRightCombobox, TextTakesTheBandColourOfTheFirstMap)
{
    UIFixture f;
    f.ui.colourMap1Idx = 3; // six colours
    LeftRightCombobox box (kBands, f.ui, multilingual::kNoTooltip);
    box.setSize (100, 40);
    box.getBox().setSelectedId (8, juce::dontSendNotification);
    // An index beyond the map wraps round: 10 modulo six colours is 4, the entry expected below.
    box.setColourIdx (10);

    const auto image = orvane_test::paintComponent (box);
    EXPECT_GT (orvane_test::countPixelsNear (image, kColourMaps[3][4], 8), 10);
    EXPECT_EQ (orvane_test::countPixelsNear (image, kColourMaps[3][0], 8), 0);
}

TEST (LeftRightButtonLook, TrianglesFillSeventyPercentOfTheButton)
{
    UIFixture f;
    LeftRightButtonLookAndFeel look (f.ui);

    // Any negative value and small ones up to 0.05 point right. The box is 0.7 x 24 = 16.8 wide
    // and high, offset by (2, 1.5), hence 18.8 and 18.3.
    for (const auto direction : {0.0f, -3.0f, 0.05f})
    {
        look.setDirection (direction);
        const auto path = look.getArrowPath (24.0f, 24.0f);
        const auto bounds = path.getBounds();
        EXPECT_NEAR (bounds.getX(), 2.0f, 1e-4f);
        EXPECT_NEAR (bounds.getY(), 1.5f, 1e-4f);
        EXPECT_NEAR (bounds.getRight(), 18.8f, 1e-4f);
        EXPECT_NEAR (bounds.getBottom(), 18.3f, 1e-4f);
        // Pointing right: the tip is at (18.8, 9.9), so the top right corner is outside.
        EXPECT_TRUE (path.contains (18.0f, 9.9f));
        EXPECT_TRUE (path.contains (2.5f, 2.5f));
        EXPECT_FALSE (path.contains (18.0f, 2.5f));
    }

    // Values close to 0.5 mirror the triangle within the same bounds: the tip is now at (2, 9.9),
    // so the top left corner falls outside instead.
    for (const auto direction : {0.5f, 0.46f, 0.54f})
    {
        look.setDirection (direction);
        const auto path = look.getArrowPath (24.0f, 24.0f);
        EXPECT_NEAR (path.getBounds().getX(), 2.0f, 1e-4f);
        EXPECT_NEAR (path.getBounds().getRight(), 18.8f, 1e-4f);
        EXPECT_TRUE (path.contains (2.8f, 9.9f));
        EXPECT_TRUE (path.contains (18.3f, 2.5f));
        EXPECT_FALSE (path.contains (2.5f, 2.5f));
    }

    // Between and beyond the two ranges there is no arrow. The limits 0.1, 0.45 and 0.55
    // themselves are excluded.
    for (const auto direction : {0.1f, 0.25f, 0.45f, 0.55f, 1.0f})
    {
        look.setDirection (direction);
        EXPECT_TRUE (look.getArrowPath (24.0f, 24.0f).isEmpty()) << direction;
    }
}

TEST (LeftRightButtonLook, PressedArrowIsOpaqueReleasedIsHalf)
{
    UIFixture f;
    LeftRightButtonLookAndFeel look (f.ui);
    juce::DrawableButton button ("", juce::DrawableButton::ImageFitted);
    button.setSize (24, 24);

    const auto centre = [&] (bool down)
    {
        juce::Image image (juce::Image::ARGB, 24, 24, true);
        juce::Graphics g (image);
        // The released state is drawn as highlighted, so the half opacity checked below also holds
        // under the pointer.
        look.drawDrawableButton (g, button, !down, down);
        // This pixel lies inside the triangle whichever way it points, well away from the smoothed
        // edges.
        return image.getPixelAt (8, 10);
    };
    const auto text = f.ui.colours[0];
    const auto pressed = centre (true);
    EXPECT_EQ (pressed.getAlpha(), 255);
    EXPECT_NEAR (pressed.getRed(), text.getRed(), 1);
    const auto released = centre (false);
    EXPECT_NEAR (released.getAlpha(), 0x80, 1);
    // The image stores colours multiplied by alpha, so at half opacity rounding costs more
    // precision; hence the wider tolerance.
    EXPECT_NEAR (released.getRed(), text.getRed(), 2);

    // A direction without an arrow must leave the image untouched even when the button is pressed.
    look.setDirection (0.25f);
    juce::Image nothing (juce::Image::ARGB, 24, 24, true);
    {
        juce::Graphics g (nothing);
        look.drawDrawableButton (g, button, false, true);
    }
    EXPECT_EQ (orvane_test::countPixels (nothing, [] (juce::Colour c) { return c.getAlpha() > 0; }), 0);
}
} // namespace
} // namespace kwgui

namespace kwgui
{
namespace
{
TEST (LeftRightCombobox, TextHeightIgnoresBoxAndFontSize)
{
    orvane_test::UIFixture f;
    // Returns the height in rows of the painted digit, or 0 if none was found. The font size is
    // set first, so the box is built and painted with it.
    const auto textInk = [&] (int w, int h, float fontSize)
    {
        f.ui.fontSize = fontSize;
        LeftRightCombobox box (juce::StringArray{"8"}, f.ui, multilingual::kNoTooltip);
        box.setSize (w, h);
        box.getBox().setSelectedId (1, juce::dontSendNotification);
        const auto image = orvane_test::paintComponent (box);
        // Rows inked in the text colour (the arrows are in the text colour of the interface, not the map's).
        int top = -1, bottom = -1;
        const auto colour = f.ui.getColourMap1Colour (0);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                if (p.getAlpha() > 200 && std::abs (p.getGreen() - colour.getGreen()) < 10 &&
                    std::abs (p.getRed() - colour.getRed()) < 10)
                {
                    // Rows are scanned downwards, so the first hit fixes the top while the bottom
                    // moves on to the last one: ink in rows 12 to 22 gives 11.
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
        return top < 0 ? 0 : bottom - top + 1;
    };

    const auto reference = textInk (100, 40, orvane_test::kDesignFontSize);
    // Guards the comparisons below, which would also hold if no text were painted and all the
    // heights were 0.
    EXPECT_GT (reference, 8);
    EXPECT_EQ (textInk (220, 90, orvane_test::kDesignFontSize), reference);
    EXPECT_EQ (textInk (100, 40, 40.0f), reference);
}
} // namespace
} // namespace kwgui
