/*
 * Tests how tooltips are measured, placed, drawn and switched off. The look-and-feel lays out the
 * text, adds a margin and yields a box at the parent's top left corner, and the tooltip window
 * takes its bounds from that box. The first tests call these functions directly, later ones show a
 * tip inside a panel without a desktop window, and the last one moves the pointer over a real
 * window and waits for the tip. That last test is skipped when there is no display.
 */
#include "GuiTestSupport.h"



#include "gui/CJKFallbackFont.h"
#include "gui/TooltipLookAndFeel.h"
#include "gui/TooltipWindow.h"

namespace kwgui
{
namespace
{
using orvane_test::kDesignFontSize;
using orvane_test::UIFixture;

TEST (TooltipLook, BoxIsTheLayoutPlusAQuarterFontSizeRoundedUp)
{
    // margin = 14.287762 / 4 = 3.5719405; 200.2 + 3.57 = 203.77 -> 204; 21.5 + 3.57 = 25.07 -> 26.
    EXPECT_EQ (TooltipLookAndFeel::boxForLayout (200.2f, 21.5f, kDesignFontSize), juce::Rectangle<int> (0, 0, 204, 26));
    // An empty layout still gets the margin: 4 / 4 = 1, hence a box of 1 x 1.
    EXPECT_EQ (TooltipLookAndFeel::boxForLayout (0.0f, 0.0f, 4.0f), juce::Rectangle<int> (0, 0, 1, 1));
    // With font size 0 there is no margin, and whole numbers must not be rounded up to the next
    // pixel.
    EXPECT_EQ (TooltipLookAndFeel::boxForLayout (10.0f, 10.0f, 0.0f), juce::Rectangle<int> (0, 0, 10, 10));
    // The tip font is one and a half times the design size: 14.287762 x 1.5 = 21.4316.
    EXPECT_NEAR (TooltipLookAndFeel::tipFontHeight (kDesignFontSize), 21.431644f, 1e-5f);
}

TEST (TooltipLook, TipsSitTopLeftAndWrapWithinFortyPercentOfTheParent)
{
    UIFixture f;
    TooltipLookAndFeel look (f.ui);
    const juce::Rectangle<int> parent (0, 0, 1000, 700);
    const auto margin = kDesignFontSize * 0.25f;

    const auto shortTip = juce::String ("Set the output gain.");
    // 400 and 280 are forty percent of the 1000 x 700 parent, the same limits getTooltipBounds
    // should derive by itself, so this layout can predict its boxes.
    const auto layout = look.getTipTextLayout (shortTip, 400.0f, 280.0f);
    ASSERT_EQ (layout.getNumLines(), 1);
    EXPECT_NEAR (layout.getLine (0).runs[0]->font.getHeight(), 21.431644f, 1e-4f);
    EXPECT_EQ (layout.getLine (0).runs[0]->colour, f.ui.colours[0]);

    // Points near two opposite corners and near the top edge show that the pointer position has no
    // influence on the box.
    for (const auto mouse : {juce::Point<int> (5, 5), juce::Point<int> (990, 690), juce::Point<int> (500, 10)})
    {
        const auto bounds = look.getTooltipBounds (shortTip, mouse, parent);
        EXPECT_EQ (bounds.getPosition(), juce::Point<int> (0, 0));
        EXPECT_EQ (bounds.getWidth(), static_cast<int> (std::ceil (layout.getWidth() + margin)));
        EXPECT_EQ (bounds.getHeight(), static_cast<int> (std::ceil (layout.getHeight() + margin)));
    }

    // Two tips are joined so that the text is too long for one line within 400 pixels.
    const auto longTip =
        f.ui.getToolTipText (multilingual::Labels{62}) + " " + f.ui.getToolTipText (multilingual::Labels{57});
    const auto wrapped = look.getTooltipBounds (juce::String::fromUTF8 (longTip.c_str()), {}, parent);
    // Wrapping limits the text to 400 pixels and the margin comes on top: 403.57 rounds up to 404.
    // A height above 42 pixels then shows that the text takes more than one line.
    EXPECT_LE (wrapped.getWidth(), static_cast<int> (std::ceil (400.0f + margin)));
    EXPECT_GT (wrapped.getHeight(), 2 * 21);
}

TEST (TooltipLook, ChineseAndJapaneseTipsRenderRealGlyphs)
{
    // An empty name means that no suitable typeface is installed. The glyph checks below would
    // then say nothing about this code, so the test stops here.
    const auto family = getCJKTypefaceName();
    ASSERT_TRUE (family.isNotEmpty()) << "no CJK typeface installed (Debian package fonts-droid-fallback)";

    UIFixture f;
    TooltipLookAndFeel look (f.ui);
    const auto glyphImage = [&] (const juce::String& text)
    {
        const auto layout = look.getTipTextLayout (text, 200.0f, 100.0f);
        // Checks that the fallback typeface was really chosen for this run before its pixels are
        // counted.
        EXPECT_EQ (layout.getLine (0).runs[0]->font.getTypefaceName(), family);
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        layout.draw (g, {0.0f, 0.0f, 40.0f, 40.0f});
        return image;
    };

    // Missing glyphs would all draw as the same box (or nothing); real glyphs differ.
    const auto one = glyphImage (juce::String::fromUTF8 ("\xe4\xb8\x80"));  // 一
    const auto band = glyphImage (juce::String::fromUTF8 ("\xe9\xa2\x91")); // 频
    const auto kana = glyphImage (juce::String::fromUTF8 ("\xe3\x83\x80")); // ダ
    const auto inked = [] (const juce::Image& image)
    { return orvane_test::countPixels (image, [] (juce::Colour c) { return c.getAlpha() > 128; }); };
    EXPECT_GT (inked (one), 5);
    EXPECT_GT (inked (band), 3 * inked (one)) << "the many-stroke glyph must carry more ink than the one-stroke one";
    EXPECT_GT (inked (kana), 5);

    // A character beyond ASCII is not enough to make a text count as CJK, and Latin text must keep
    // its normal typeface.
    EXPECT_FALSE (containsCJK ("Set the output gain. \xc3\x97 60 dB"));
    EXPECT_TRUE (containsCJK (juce::String::fromUTF8 ("UI\xe8\xa8\xad\xe5\xae\x9a")));
    EXPECT_EQ (withCJKFallback (juce::Font (12.0f), "Latin").getTypefaceName(), juce::Font (12.0f).getTypefaceName());
}

TEST (TooltipWindow, SwitchSuppressesEveryTip)
{
    juce::Label control;
    control.setTooltip ("Bypass the entire plugin.");
    TooltipWindow window (nullptr);
    EXPECT_TRUE (window.isShowingTips);
    // The qualified call skips the override. JUCE returns an empty tip while the process is not in
    // the foreground, so comparing with the base class holds in both situations where a fixed text
    // would not.
    EXPECT_EQ (window.getTipFor (control), window.juce::TooltipWindow::getTipFor (control));

    window.isShowingTips = false;
    EXPECT_TRUE (window.getTipFor (control).isEmpty());
}

TEST (TooltipWindow, ShownTipsStayAtThePanelsTopLeftCorner)
{
    UIFixture f;
    // Declared before the window so that it is destroyed after it.
    TooltipLookAndFeel look (f.ui);
    juce::Component panel;
    panel.setBounds (0, 0, 1000, 700);
    TooltipWindow window (&panel);
    window.setLookAndFeel (&look);
    window.setOpaque (false);

    // The pointer is given near the bottom right corner, as far as possible from where the tip
    // must appear.
    window.displayTip ({990, 690}, "Set the output gain.");
    const auto first = window.getBounds();
    EXPECT_EQ (first.getPosition(), juce::Point<int> (0, 0));
    EXPECT_EQ (first, look.getTooltipBounds ("Set the output gain.", {}, panel.getLocalBounds()));

    window.displayTip ({3, 4}, "Set global mix.");
    EXPECT_EQ (window.getBounds().getPosition(), juce::Point<int> (0, 0));
    window.hideTip();
    // Detaches the look-and-feel while it still exists, since components must not keep pointing to
    // a destroyed one.
    window.setLookAndFeel (nullptr);
}
} // namespace
} // namespace kwgui

namespace kwgui
{
namespace
{

/** A panel in a real window with one control; the pointer rests on the control. */
struct OnScreenPanel
{
    explicit OnScreenPanel (UIBase& ui) : look (ui)
    {
        panel.setBounds (200, 150, 600, 420);
        control.setTooltip ("Set the output gain.");
        // The control lies far from the top left corner, so a tip at (0, 0) can neither cover the
        // pointer nor be mistaken for one that follows it.
        control.setBounds (480, 330, 100, 60);
        panel.addAndMakeVisible (control);
        window.setLookAndFeel (&look);
        window.setOpaque (false);
        // No style flags means no title bar or border, so panel coordinates can be passed to the
        // peer unchanged.
        panel.addToDesktop (0);
        panel.setVisible (true);
        // The window system needs time to show the window before it can be raised. Raising it
        // matters because JUCE gives tips only to the foreground process.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        panel.toFront (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    }

    ~OnScreenPanel()
    {
        window.setLookAndFeel (nullptr);
        panel.removeFromDesktop();
    }

    /** Moves the pointer to a point of the panel, as the window system reports it to the window. */
    void movePointerTo (juce::Point<int> inPanel)
    {
        // Moves the real pointer and also hands the peer a matching event, so JUCE works out at
        // once which component is under the pointer.
        juce::Desktop::setMousePosition (panel.localPointToGlobal (inPanel));
        if (auto* peer = panel.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPanel.toFloat(),
                                    juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    /** Moves the pointer off the control and back onto it, then waits up to `timeoutMs` for a tip. */
    bool restPointerOnControl (int timeoutMs)
    {
        auto* mm = juce::MessageManager::getInstance();
        // (20, 200) is outside the control, so each call starts with a fresh entry into it, even
        // if the pointer was resting there before.
        movePointerTo ({20, 200});
        mm->runDispatchLoopUntil (300);
        movePointerTo (control.getBounds().getCentre());
        // Polls in steps of 50 ms and ends as soon as the tip is visible. A suppressed tip costs
        // the whole timeout, for example 30 rounds for 1500 ms.
        for (int waited = 0; waited < timeoutMs && !window.isVisible(); waited += 50)
            mm->runDispatchLoopUntil (50);
        return window.isVisible();
    }

    // Members are destroyed in reverse order: the window goes first, then the control and the
    // panel it belongs to, and the look-and-feel last.
    TooltipLookAndFeel look;
    juce::Component panel;
    juce::Label control;
    TooltipWindow window{&panel};
};

TEST (TooltipWindowOnScreen, TipAppearsAtThePanelsTopLeftOnlyWhileSwitchedOn)
{
    if (!orvane_test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";

    UIFixture f;
    OnScreenPanel screen (f.ui);

    // The switched-off case comes first, while no tip has been shown yet that could still be
    // visible.
    screen.window.isShowingTips = false;
    EXPECT_FALSE (screen.restPointerOnControl (1500)) << "the switch suppresses the tip";

    screen.window.isShowingTips = true;
    ASSERT_TRUE (screen.restPointerOnControl (4000)) << "the tip shows after the mouse rests";
    EXPECT_EQ (screen.window.getParentComponent(), &screen.panel);
    EXPECT_EQ (screen.window.getBounds(),
               screen.look.getTooltipBounds ("Set the output gain.", {}, screen.panel.getLocalBounds()));
    EXPECT_EQ (screen.window.getBounds().getPosition(), juce::Point<int> (0, 0));

    // The bare panel paints nothing itself and the control is elsewhere, so visible pixels in this
    // area come from the tip.
    const auto snapshot = screen.panel.createComponentSnapshot (screen.window.getBounds());
    EXPECT_GT (orvane_test::countPixels (snapshot, [] (juce::Colour c) { return c.getAlpha() > 0; }), 100);
    orvane_test::savePng (snapshot, "tooltip_on_screen");
}
} // namespace
} // namespace kwgui
