/*
 * Feeds mouse events to a Dragger and checks where its handle goes, which portions and callbacks
 * result and how its button paints. Tests give positions in dragger coordinates; the fixture turns
 * them into button-local ones, which depend on where the button is shown. The handle position
 * follows the drag, while the shown position stays until updateButton moves it, so a press first
 * shows the button at the press point. Portions run from 0 to 1 across the button area, x from the
 * left and y from the bottom.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gui/Dragger.h"
#include "gui/ValueControlTestSupport.h"

namespace kwgui
{
namespace
{
using valuecontrol_test::mouseAt;

struct Recorder : Dragger::Listener
{
    void draggerValueChanged (Dragger*) override { calls.push_back ("value"); }
    void dragStarted (Dragger*) override { calls.push_back ("start"); }
    void dragEnded (Dragger*) override { calls.push_back ("end"); }
    std::vector<std::string> calls;
};

/** A dragger over a 400 × 300 display whose drag area is (100, 50, 200, 80), with the button shown at
    a point and mouse helpers in screen-like dragger coordinates. */
struct DraggerFixture : ::testing::Test
{
    DraggerFixture()
    {
        // Set ahead of the area, since the button's size depends on it: at scale 1.5 it is 24
        // pixels for font size 10 and 96 for font size 40.
        state.ui.fontSize = 10.0f;
        dragger.setBounds (0, 0, 400, 300);
        dragger.setButtonArea ({100.0f, 50.0f, 200.0f, 80.0f});
        dragger.addListener (&recorder);
    }

    /** Shows the button at `centre` and presses it there. */
    void pressAt (juce::Point<float> centre, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // Comes before toButton, which measures from the shown position; the drag also starts from
        // here.
        dragger.updateButton (centre);
        pressPoint = centre;
        dragger.mouseDown (toButton (centre, mods));
    }
    /** Moves the mouse to `point` (dragger coordinates); the display does not move the button meanwhile. */
    void dragTo (juce::Point<float> point, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        dragger.mouseDrag (toButton (point, mods));
    }
    juce::MouseEvent toButton (juce::Point<float> point, juce::ModifierKeys mods)
    {
        // Button-local position: the button's centre sits at its local (c, c) and is translated to shownButtonPos.
        const float c = static_cast<float> (dragger.getButton().getWidth()) * 0.5f;
        // With a button 24 wide shown at (150, 90), c is 12 and the point (190, 90) becomes (52,
        // 12).
        const auto local = point - dragger.getShownButtonPos() + juce::Point<float> (c, c);
        return mouseAt (dragger.getButton(), local, mods);
    }

    valuecontrol_test::UIState state;
    Dragger dragger{state.ui};
    Recorder recorder;
    juce::Point<float> pressPoint;
};

TEST_F (DraggerFixture, ButtonAreaPlacesTheCentreFromThePortionsAndParks)
{
    // Reach portions 0.25 / 0.75 by a drag, then lay out a new area.
    dragger.setButtonArea ({0.0f, 0.0f, 100.0f, 100.0f});
    pressAt ({0.0f, 100.0f});
    // The handle goes from the lower left corner to (25, 25), which is 75 of 100 pixels above the
    // bottom edge.
    dragTo ({25.0f, 25.0f});
    ASSERT_FLOAT_EQ (dragger.getXPortion(), 0.25f);
    ASSERT_FLOAT_EQ (dragger.getYPortion(), 0.75f);

    dragger.setButtonArea ({100.0f, 50.0f, 200.0f, 80.0f});
    // x is 100 + 0.25 * 200 = 150, and y is 130 - 0.75 * 80 = 70, measured up from the bottom edge
    // at 130.
    EXPECT_EQ (dragger.getButtonPos(), juce::Point<float> (150.0f, 70.0f));
    // A new layout parks the shown button far outside until it is placed again. setVisible parks
    // it at another point, so the two checks tell the calls apart.
    EXPECT_EQ (dragger.getShownButtonPos(), juce::Point<float> (-99999.0f, -99999.0f));

    dragger.setVisible (true);
    EXPECT_EQ (dragger.getShownButtonPos(), juce::Point<float> (-100000.0f, -100000.0f));
}

TEST_F (DraggerFixture, ButtonSizeAndCirclePaths)
{
    dragger.setButtonScale (1.5f);
    dragger.setButtonArea ({100.0f, 50.0f, 200.0f, 80.0f});
    // The bounds are centred on the origin, so moving the button by the shown position puts its
    // centre there.
    EXPECT_EQ (dragger.getButton().getBounds(), juce::Rectangle<int> (-12, -12, 24, 24));
    EXPECT_EQ (dragger.getButton().getHitRect(), juce::Rectangle<int> (0, 0, 24, 24));
    EXPECT_NEAR (dragger.getLAF().getOuterPath().getBounds().getWidth(), 8.4f, 1e-3f);
    EXPECT_NEAR (dragger.getLAF().getInnerPath().getBounds().getWidth(), 6.3f, 1e-3f);
    EXPECT_EQ (dragger.getLAF().getOuterPath().getBounds().getCentre(), juce::Point<float> (12.0f, 12.0f));
}

TEST_F (DraggerFixture, FineModeMovesAQuarterAndCatchesUp)
{
    state.ui.dragFineSensitivity = 0.25f;
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    pressAt ({150.0f, 90.0f});
    dragTo ({190.0f, 90.0f}, shift);
    // 40 pixels at a quarter are 10, so 150 becomes 160.
    EXPECT_FLOAT_EQ (dragger.getButtonPos().x, 160.0f);

    // Releasing Shift: the next plain move continues from where the handle is, without a jump.
    dragTo ({194.0f, 90.0f});
    // Only the 4 pixels since the last event count; measuring from the press point again would put
    // the handle at 194.
    EXPECT_FLOAT_EQ (dragger.getButtonPos().x, 164.0f);
}

TEST_F (DraggerFixture, EdgesGivePortionsZeroAndOneAndHoldTheHandle)
{
    pressAt ({200.0f, 90.0f});
    dragTo ({400.0f, -100.0f}); // past right and top
    EXPECT_FLOAT_EQ (dragger.getXPortion(), 1.0f);
    EXPECT_FLOAT_EQ (dragger.getYPortion(), 1.0f);
    EXPECT_EQ (dragger.getButtonPos(), juce::Point<float> (300.0f, 50.0f));

    // Coming back, the handle waits until the mouse returns to where it stopped, then follows.
    dragTo ({350.0f, 50.0f});
    EXPECT_FLOAT_EQ (dragger.getButtonPos().x, 300.0f);
    dragTo ({290.0f, 50.0f});
    EXPECT_FLOAT_EQ (dragger.getButtonPos().x, 290.0f);

    dragTo ({-50.0f, 500.0f}); // past left and bottom
    EXPECT_FLOAT_EQ (dragger.getXPortion(), 0.0f);
    EXPECT_FLOAT_EQ (dragger.getYPortion(), 0.0f);

    const auto values = std::count (recorder.calls.begin(), recorder.calls.end(), std::string ("value"));
    EXPECT_EQ (values, 4) << "every drag event reports, also at an edge";
}

TEST_F (DraggerFixture, CommandLocksAnAxisByButton)
{
    const auto cmdLeft =
        juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
    pressAt ({200.0f, 90.0f});
    // The command key comes with the move, not the press, so the lock is decided during the drag.
    // With the left button x is held and y follows.
    dragTo ({230.0f, 80.0f}, cmdLeft);
    EXPECT_EQ (dragger.getButtonPos(), juce::Point<float> (200.0f, 80.0f));
    // The mouse has not moved; dropping the key alone brings x up to 230. Locked movement is
    // caught up, unlike the movement that fine mode scales away.
    dragTo ({230.0f, 80.0f});
    EXPECT_EQ (dragger.getButtonPos(), juce::Point<float> (230.0f, 80.0f)) << "held-back x is applied on release";

    const auto cmdRight =
        juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::commandModifier);
    dragger.mouseUp (toButton ({230.0f, 80.0f}, {}));
    pressAt ({230.0f, 80.0f}, juce::ModifierKeys::rightButtonModifier);
    // With the right button the lock is on y: x goes from 230 to 240 while y stays at 80.
    dragTo ({240.0f, 100.0f}, cmdRight);
    EXPECT_EQ (dragger.getButtonPos(), juce::Point<float> (240.0f, 80.0f));
}

TEST_F (DraggerFixture, CallbacksAndToggleState)
{
    pressAt ({200.0f, 90.0f}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (dragger.getButton().getToggleState());
    dragTo ({210.0f, 90.0f});
    dragger.mouseUp (toButton ({210.0f, 90.0f}, {}));
    // The release leaves the toggle on, so the button stays selected after the drag.
    EXPECT_TRUE (dragger.getButton().getToggleState());
    EXPECT_EQ (recorder.calls, (std::vector<std::string>{"start", "value", "end"}));
}

TEST_F (DraggerFixture, EmptyAreaAndZeroFineFactorStayFinite)
{
    state.ui.dragFineSensitivity = 0.0f;
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    pressAt ({150.0f, 90.0f});
    // A factor of 0 turns 100 pixels into none, and the plain move after it must still give finite
    // portions.
    dragTo ({250.0f, 60.0f}, shift);
    EXPECT_EQ (dragger.getButtonPos(), juce::Point<float> (150.0f, 90.0f));
    dragTo ({160.0f, 90.0f});
    EXPECT_TRUE (std::isfinite (dragger.getXPortion()) && std::isfinite (dragger.getYPortion()));
    dragger.mouseUp (toButton ({160.0f, 90.0f}, {}));

    const float x = dragger.getXPortion(), y = dragger.getYPortion();
    // An empty area has no width or height to divide by, so the drag leaves both portions at their
    // last values.
    dragger.setButtonArea ({});
    pressAt ({10.0f, 10.0f});
    dragTo ({30.0f, 40.0f});
    EXPECT_EQ (dragger.getXPortion(), x);
    EXPECT_EQ (dragger.getYPortion(), y);
    EXPECT_TRUE (std::isfinite (dragger.getButtonPos().x) && std::isfinite (dragger.getButtonPos().y));
}

TEST_F (DraggerFixture, HitRectLimitsTheButton)
{
    dragger.getButton().setHitRect ({2, 2, 4, 4});
    EXPECT_TRUE (dragger.getButton().hitTest (2, 2));
    // The rectangle covers 2 to 5 on both axes; 2 + 4 = 6 is already outside.
    EXPECT_FALSE (dragger.getButton().hitTest (6, 6));
    EXPECT_FALSE (dragger.getButton().hitTest (10, 10));
}

TEST_F (DraggerFixture, ShapesPaintRingWhenSelected)
{
    // A large button (c = 48, circles of radius 16.8 and 12.6 around (48, 48)) so the ring is wide.
    state.ui.fontSize = 40.0f;
    dragger.setButtonScale (1.5f);
    dragger.setButtonArea ({100.0f, 50.0f, 200.0f, 80.0f});
    const auto paintButton = [this] { return valuecontrol_test::paint (dragger.getButton()); };
    const auto text = state.ui.colours[0];
    const auto handle = dragger.getLAF().getHandleColour();
    EXPECT_EQ (handle, state.ui.getColourMap1Colour (1));

    auto off = paintButton();
    EXPECT_EQ (off.getPixelAt (48, 48).withAlpha (static_cast<juce::uint8> (255)),
               handle.withAlpha (static_cast<juce::uint8> (255)));
    // Above the centre the ring runs from y = 48 - 16.8 = 31.2 to 48 - 12.6 = 35.4, so pixel 33
    // lies within it.
    EXPECT_EQ (off.getPixelAt (48, 33).getAlpha(), 0) << "no ring while off";

    dragger.getButton().setToggleState (true, juce::dontSendNotification);
    auto on = paintButton();
    // The ring between the two circles shows the text colour.
    EXPECT_EQ (on.getPixelAt (48, 33).getRed(), text.getRed());
    valuecontrol_test::savePng (on, "dragger_circle_on");

    dragger.getLAF().setShape (5);
    dragger.setButtonArea ({100.0f, 50.0f, 200.0f, 80.0f});
    auto none = paintButton();
    // The toggle is still on, so a count of 0 shows that shape 5 draws neither handle nor ring.
    int opaque = 0;
    for (int y = 0; y < none.getHeight(); ++y)
        for (int x = 0; x < none.getWidth(); ++x)
            opaque += none.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_EQ (opaque, 0);
}
} // namespace
} // namespace kwgui
