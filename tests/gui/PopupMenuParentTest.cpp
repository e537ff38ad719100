/*
 * Checks which component a drop-down menu opens in: the plug-in editor above the box if there is
 * one, otherwise none, so that the menu becomes a window of its own. Small component trees stand
 * in for the windows an editor can sit in, and the first two tests only ask for the parent without
 * opening a menu. The last test opens a real menu, finds it among the editor's children, paints
 * the whole window into an image and counts pixels to show the editor through the menu's empty
 * rows.
 */
#include "GuiTestSupport.h"

#include "gui/CompactCombobox.h"
#include "gui/PopupMenuParent.h"
#include "gui/PresetBoxLookAndFeel.h"

#include <memory>

namespace kwgui
{
namespace
{
/** An editor that only holds what a test puts in it. */
struct BareEditor final : public juce::AudioProcessorEditor
{
    explicit BareEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (1000, 700); }
    // The last test searches the menu's empty rows for this fill colour, so the two must change
    // together.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkslategrey); }
};

/** The windows an editor sits in. Every one holds editor -> scaled panel -> box; they differ above the editor. */
enum class Window
{
    pluginHost,  // a host's plug-in window: wrapper -> editor
    standalone,  // the Standalone app: window -> {title bar, content -> {banner, editor}}
    editorAlone, // the editor is the window
};

// The processor is declared first and therefore destroyed last, after the editor that refers to
// it.
struct Hierarchy
{
    explicit Hierarchy (Window kind)
    {
        panel.setTransform (juce::AffineTransform::scale (0.5f));
        // At half scale, 2000 x 1400 covers exactly the editor's 1000 x 700.
        panel.setBounds (0, 0, 2000, 1400);
        editor.addAndMakeVisible (panel);
        switch (kind)
        {
        case Window::pluginHost:
            top.addAndMakeVisible (editor);
            break;
        case Window::standalone:
            top.addAndMakeVisible (titleBar);
            top.addAndMakeVisible (content);
            // Hidden, but still the first child of content, so the editor cannot be found by
            // taking the first child.
            content.addChildComponent (banner);
            content.addAndMakeVisible (editor);
            break;
        case Window::editorAlone:
            break;
        }
    }

    // Takes the tree apart from the inside out, so that no member is destroyed while it still has
    // a parent or children here.
    ~Hierarchy()
    {
        panel.removeAllChildren();
        editor.removeAllChildren();
        content.removeAllChildren();
        top.removeAllChildren();
    }

    kwstate::DummyProcessor processor;
    juce::Component top, titleBar, content, banner, panel;
    BareEditor editor{processor};
};

TEST (PopupMenuParent, EveryDropDownOpensInsideTheEditorWhateverWindowHoldsIt)
{
    orvane_test::UIFixture f;
    for (const auto kind : {Window::pluginHost, Window::standalone, Window::editorAlone})
    {
        Hierarchy h (kind);
        CompactCombobox box (juce::StringArray{"Peak", "Low Shelf"}, f.ui, multilingual::kNoTooltip);
        juce::ComboBox presetBox;
        h.panel.addAndMakeVisible (box);
        h.panel.addAndMakeVisible (presetBox);
        box.setBounds (600, 1100, 160, 40);
        presetBox.setBounds (100, 50, 300, 50);

        // A label outside the tree is enough, as only the parent named in the returned options is
        // checked.
        juce::Label label;
        PresetBoxLookAndFeel presetLook;
        const auto what = static_cast<int> (kind);
        EXPECT_EQ (findPopupMenuParent (box.getBox()), &h.editor) << what;
        EXPECT_EQ (box.getLAF().getOptionsForComboBoxPopupMenu (box.getBox(), label).getParentComponent(), &h.editor)
            << what;
        EXPECT_EQ (box.getFilterLAF().getOptionsForComboBoxPopupMenu (box.getBox(), label).getParentComponent(),
                   &h.editor)
            << what;
        EXPECT_EQ (presetLook.getOptionsForComboBoxPopupMenu (presetBox, label).getParentComponent(), &h.editor)
            << what;
    }
}

TEST (PopupMenuParent, OutsideAnEditorTheMenuIsAWindowOfItsOwn)
{
    juce::Component top, content;
    juce::ComboBox box;
    top.addAndMakeVisible (content);
    content.addAndMakeVisible (box);
    EXPECT_EQ (findPopupMenuParent (box), nullptr);
    // A component without any parent must also give nullptr.
    EXPECT_EQ (findPopupMenuParent (top), nullptr);
    content.removeAllChildren();
    top.removeAllChildren();
}

TEST (PopupMenuParent, TheStandaloneWindowShowsTheOpenFilterMenuWithItsBoxSeenThroughTheEmptyRows)
{
    // The menu is a child of the editor, so painting the window paints it; placing it needs the display's size.
    // The filter menu of a box at the bottom of the editor opens upwards; its two rows without items lie over the
    // box and must let the editor show through.
    if (!orvane_test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    orvane_test::UIFixture f;
    Hierarchy h (Window::standalone);
    // The 26 pixels of title bar and 700 of content make up 726, which leaves the editor its own
    // 1000 x 700.
    h.top.setBounds (0, 0, 1000, 726);
    h.titleBar.setBounds (0, 0, 1000, 26);
    h.content.setBounds (0, 26, 1000, 700);
    h.editor.setBounds (h.content.getLocalBounds());
    // Replaces the half scale by the identity, so the box's bounds below are in editor pixels.
    h.panel.setTransform ({});
    h.panel.setBounds (h.editor.getLocalBounds());

    CompactCombobox box (juce::StringArray{"Peak", "Low Shelf", "High Shelf", "Low Pass", "High Pass"}, f.ui,
                         multilingual::kNoTooltip);
    box.setFilterChoiceBox();
    box.getFilterLAF().setItemWidth (175.0f);
    box.getFilterLAF().setItemHeight (25);
    box.enableFilterType();
    box.getBox().setSelectedId (1, juce::dontSendNotification);
    h.panel.addAndMakeVisible (box);
    box.setBounds (312, 561, 80, 20);
    box.getBox().showPopup();
    ASSERT_TRUE (box.getBox().isPopupActive());

    juce::Component* menu = nullptr;
    // JUCE gives the component of an open popup menu the name "menu".
    for (auto* child : h.editor.getChildren())
        if (child->getName() == "menu")
            menu = child;
    ASSERT_NE (menu, nullptr) << "the menu opened outside the editor";
    EXPECT_TRUE (menu->isVisible());
    EXPECT_FALSE (menu->isOpaque());

    const auto image = orvane_test::paintComponent (h.top);
    orvane_test::savePng (image, "filter_menu_in_standalone_window");
    // The image was painted from h.top, so the menu's area has to be converted to that component's
    // coordinates.
    const auto menuArea = h.top.getLocalArea (menu, menu->getLocalBounds());
    // Keeps the lowest two of five equal rows: in a menu 125 pixels high the top moves down by 375
    // / 5 = 75, leaving 50.
    const auto emptyRows = menuArea.withTop (menuArea.getY() + menuArea.getHeight() * 3 / 5);
    const auto nearWhite = [] (juce::Colour c) { return c.getRed() > 230 && c.getGreen() > 230 && c.getBlue() > 230; };
    EXPECT_EQ (orvane_test::countPixels (image.getClippedImage (emptyRows), nearWhite), 0);
    // More than half is enough, because the box itself lies under these rows and covers part of
    // the editor's fill.
    EXPECT_GT (orvane_test::countPixelsNear (image.getClippedImage (emptyRows), juce::Colours::darkslategrey, 4),
               emptyRows.getWidth() * emptyRows.getHeight() / 2)
        << "the editor shows through the rows without items";
    // The menu is a child of the editor, so it is closed before the box and the hierarchy go out
    // of scope.
    box.getBox().hidePopup();
    juce::PopupMenu::dismissAllActiveMenus();
}
} // namespace
} // namespace kwgui
