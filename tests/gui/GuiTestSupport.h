#pragma once

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "gui/UIBase.h"
#include "gui/XErrorGuard.h"
#include "parameters/StateParameters.h"
#include "state/DummyProcessor.h"

namespace orvane_test
{
/** Whether real windows can open (a display, e.g. xvfb-run -a); installs the X error guard when they can. */
inline bool hasDisplay()
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty() ||
        juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return false;
    ignoreXErrors();
    return true;
}
/** The font size the main panel sets at its design width of 1000 pixels. */
inline constexpr float kDesignFontSize = 14.287762f;

/** A default "OrvaneState" tree with its interface state, at the design font size, in English. */
struct UIFixture
{
    UIFixture() { ui.fontSize = kDesignFontSize; }

    kwstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree{processor, nullptr, "OrvaneState", kwstate::getStateParameterLayout()};
    kwgui::UIBase ui{tree, [] { return juce::String(); }};
};

/** A left-button mouse event at `position` (local to `component`), as the desktop would send it. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
{
    // Distinct event times: the framework slider drops a wheel event whose time equals the previous one.
    static juce::int64 tick = 0;
    const juce::Time now (juce::Time::currentTimeMillis() + ++tick);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, position, now, clicks, false);
}

/** What of the real pointer has reached our windows: the last position they were told of and the releases so
    far. A test that drives the pointer through the window system waits for its input to arrive here instead of
    for a fixed time, which a loaded machine may overrun. Message thread. */
class PointerArrivals final : public juce::MouseListener
{
public:
    static PointerArrivals& get()
    {
        // Lives to the end of the run; the desktop, deleted first, needs no removal.
        static PointerArrivals* arrivals = new PointerArrivals();
        return *arrivals;
    }

    /** Whether pointer input at a screen point reaches one of our windows (one lies there and no modal one
        blocks it): only then is there an arrival to wait for. */
    static bool reachesOurWindow (juce::Point<int> screen)
    {
        auto* c = juce::Desktop::getInstance().findComponentAt (screen);
        return c != nullptr && !c->isCurrentlyBlockedByAnotherModalComponent();
    }

    /** Runs the message loop until our windows were told of the pointer at `screen`, when they will be. */
    void waitForPosition (juce::Point<int> screen, int timeoutMs = 10000)
    {
        if (reachesOurWindow (screen))
            waitUntil ([&] { return last.getDistanceFrom (screen) <= 1; }, timeoutMs);
    }

    /** Runs the message loop until `count` presses (releases) have arrived since there were `before`, when they
        will. */
    void waitForPresses (int before, int count, juce::Point<int> screen, int timeoutMs = 10000)
    {
        if (reachesOurWindow (screen))
            waitUntil ([&] { return presses >= before + count; }, timeoutMs);
    }
    void waitForReleases (int before, int count, juce::Point<int> screen, int timeoutMs = 10000)
    {
        if (reachesOurWindow (screen))
            waitUntil ([&] { return releases >= before + count; }, timeoutMs);
    }

    juce::Point<int> last;
    int presses = 0, releases = 0;

private:
    PointerArrivals() { juce::Desktop::getInstance().addGlobalMouseListener (this); }

    template <typename Predicate>
    static void waitUntil (Predicate done, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        while (!done() && juce::Time::getMillisecondCounterHiRes() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    void mouseMove (const juce::MouseEvent& e) override { last = e.getScreenPosition(); }
    void mouseEnter (const juce::MouseEvent& e) override { last = e.getScreenPosition(); }
    void mouseDrag (const juce::MouseEvent& e) override { last = e.getScreenPosition(); }
    void mouseDown (const juce::MouseEvent& e) override
    {
        last = e.getScreenPosition();
        ++presses;
    }
    void mouseUp (const juce::MouseEvent& e) override
    {
        last = e.getScreenPosition();
        ++releases;
    }
};

/** Moves the display's real pointer to a screen position and clicks the left button there, as a user would
    (xdotool on the display of hasDisplay), and waits until the click has reached our window there, if one
    takes it. */
inline bool clickOnScreen (juce::Point<int> screenPosition)
{
    auto& arrivals = PointerArrivals::get();
    const auto before = arrivals.releases;
    juce::ChildProcess xdotool;
    if (!xdotool.start (juce::StringArray{"xdotool", "mousemove", "--sync", juce::String (screenPosition.x),
                                          juce::String (screenPosition.y), "click", "1"}))
        return false;
    const bool ok = xdotool.waitForProcessToFinish (5000) && xdotool.getExitCode() == 0;
    arrivals.waitForReleases (before, 1, screenPosition);
    return ok;
}

/** A real window of the design size (1000 x 700 by default) at the top left of the display, with one content
    component filling it, as an editor holds its main panel: menus that open inside the editor open in it.
    Needs hasDisplay(). */
struct OnScreenWindow
{
    explicit OnScreenWindow (juce::Rectangle<int> bounds = {100, 100, 1000, 700})
    {
        window.setBounds (bounds);
        content.setBounds (window.getLocalBounds());
        window.addAndMakeVisible (content);
        window.setOpaque (true);
    }

    ~OnScreenWindow() { window.removeFromDesktop(); }

    /** Puts the window on the screen in front and lets it settle. */
    void show()
    {
        window.addToDesktop (0);
        window.setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        window.toFront (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    }

    /** Clicks a point of a component with the real pointer and lets the windows handle it. */
    bool click (juce::Component& target, juce::Point<int> local)
    {
        const auto ok = clickOnScreen (target.localPointToGlobal (local));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        return ok;
    }

    bool click (juce::Component& target) { return click (target, target.getLocalBounds().getCentre()); }

    /** Moves the display's real pointer to a point of a component in the window (xdotool, as a user's mouse
        would); the window system reports the crossing and motion to the window. Returns whether xdotool ran. */
    bool movePointer (juce::Component& target, juce::Point<int> local)
    {
        const auto global = target.localPointToGlobal (local);
        // xdotool's --sync waits for a movement, forever when the pointer is there already.
        if (juce::Desktop::getMousePosition() == global)
            return true;
        PointerArrivals::get();
        juce::ChildProcess xdotool;
        if (!xdotool.start (juce::StringArray{"xdotool", "mousemove", "--sync", juce::String (global.x),
                                              juce::String (global.y)}))
            return false;
        const bool ok = xdotool.waitForProcessToFinish (5000) && xdotool.getExitCode() == 0;
        PointerArrivals::get().waitForPosition (global);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        return ok;
    }

    /** The window as it is drawn now. */
    juce::Image snapshot() { return window.createComponentSnapshot (window.getLocalBounds()); }

    struct Window final : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff141009)); }
    } window;
    juce::Component content;
};

/** Paints a component (and its children) into a transparent ARGB image of its size times `scale`, as a window
    scaled by that factor (an editor scaled by transform, a high-density screen) would show it. */
inline juce::Image paintComponent (juce::Component& component,
                                   juce::Colour background = juce::Colours::transparentBlack, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) component.getWidth() * scale)),
                       juce::jmax (1, juce::roundToInt ((float) component.getHeight() * scale)), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

/** Number of pixels for which `predicate` holds. */
inline int countPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& predicate)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += predicate (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

/** Pixels whose colour is close to `colour` (each component within `tolerance`) and mostly opaque. */
inline int countPixelsNear (const juce::Image& image, juce::Colour colour, int tolerance = 24)
{
    return countPixels (image,
                        [colour, tolerance] (juce::Colour c)
                        {
                            return c.getAlpha() > 200 && std::abs (c.getRed() - colour.getRed()) <= tolerance &&
                                   std::abs (c.getGreen() - colour.getGreen()) <= tolerance &&
                                   std::abs (c.getBlue() - colour.getBlue()) <= tolerance;
                        });
}

/** Whether two images have the same size and every pixel equal; false when either is invalid. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** The picture of an image drawable (what the image buttons show); invalid for any other drawable. */
inline juce::Image pictureOf (const juce::Drawable* drawable)
{
    if (auto* image = dynamic_cast<const juce::DrawableImage*> (drawable))
        return image->getImage();
    return {};
}

/** Whether two image buttons show the same picture in their current toggle states. */
inline bool samePicture (const juce::DrawableButton& a, const juce::DrawableButton& b)
{
    return samePixels (pictureOf (a.getNormalImage()), pictureOf (b.getNormalImage()));
}

/** Saves an image as PNG under the build's test output folder, for a person to look at. */
inline juce::File savePng (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File (ORVANE_TEST_OUTPUT_DIR).getChildFile ("gui");
    folder.createDirectory();
    auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    EXPECT_TRUE (out.openedOk() && png.writeImageToStream (image, out)) << file.getFullPathName();
    return file;
}
/** Mean absolute difference per colour channel (0 to 255) of two images over an area. */
inline double meanDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    double sum = 0.0;
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) +
                   std::abs (p.getBlue() - q.getBlue());
            n += 3;
        }
    return n > 0 ? sum / n : 0.0;
}

} // namespace orvane_test
