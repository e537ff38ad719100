/*
 * Checks the look of the preset dialogs, then answers them while a preset manager performs real
 * saves. The look tests read properties from a window that was constructed but not opened, and
 * write a PNG of it to view by eye. The save test installs a timer-driven script first, because
 * the save call returns only after its dialogs have closed; the steps run during that wait and
 * leave results in local variables that are checked afterwards. It also redirects the shared
 * preset folder and restores the old one at the end. Tests that open or build a window skip
 * themselves without a display.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"

#include "gui/AlertWindowLookAndFeel.h"
#include "gui/CantSaveAlertWindow.h"
#include "gui/CreateAlertWindow.h"
#include "gui/CreatePresetWindow.h"
#include "gui/ModalPresetSavePrompts.h"
#include "gui/PresetDialogLayout.h"
#include "state/ApplicationSettings.h"
#include "state/PresetManager.h"
#include "state/PresetTestSupport.h"

namespace
{
// Common place for the screenshots and for the preset folder of the save test. The folder is
// created on each call, so callers can write into it without a set-up step.
juce::File outputFolder()
{
    auto folder = juce::File (ORVANE_TEST_OUTPUT_DIR).getChildFile ("preset-dialogs");
    folder.createDirectory();
    return folder;
}

// Paints the component into an image, which also works for a window that is not on screen. If the
// file cannot be opened the picture is dropped without a failure, as no check reads it back.
void savePng (juce::Component& c, const juce::String& name)
{
    const auto image = c.createComponentSnapshot (c.getLocalBounds());
    juce::FileOutputStream out (outputFolder().getChildFile (name + ".png"));
    if (out.openedOk())
    {
        // An output stream on an existing file starts at its end. Without the rewind and the cut,
        // a second run would append its picture behind the old one.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

// Labels in the order getDialogButtons returns them, so comparing the result with a list checks
// count and order as well as wording.
juce::StringArray buttonNames (const juce::AlertWindow& window)
{
    juce::StringArray names;
    for (auto* b : kwgui::getDialogButtons (window))
        names.add (b->getButtonText());
    return names;
}

/** Pixels of the painted window whose colour is within tolerance of colour, over the top half (the title). */
int countTitlePixels (juce::Component& c, juce::Colour colour)
{
    const auto image = c.createComponentSnapshot (c.getLocalBounds());
    int count = 0;
    // Integer division: a window 210 pixels high is scanned over rows 0 to 104.
    for (int y = 0; y < image.getHeight() / 2; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // Each channel may differ by up to 11, so slightly blended glyph edges still count.
            // For FF9682E6 a red value from 139 to 161 passes; white, with red 255, does not.
            if (std::abs (p.getRed() - colour.getRed()) < 12 && std::abs (p.getGreen() - colour.getGreen()) < 12 &&
                std::abs (p.getBlue() - colour.getBlue()) < 12)
                ++count;
        }
    return count;
}

// GTEST_SKIP returns from the function it is expanded in, so this has to be a macro: called inside
// a helper function it would leave the helper and the test would carry on. It belongs before the
// first window is constructed.
#define SKIP_WITHOUT_DISPLAY()                                                                                         \
    if (!orvane_test::hasDisplay())                                                                                    \
    GTEST_SKIP() << "no display (run under xvfb-run -a)"

TEST (PresetDialogs, NameWindow)
{
    SKIP_WITHOUT_DISPLAY();
    kwgui::CreatePresetWindow window;
    EXPECT_EQ (window.getName(), "Save Preset");
    EXPECT_EQ (window.getWidth(), 350);
    EXPECT_EQ (window.getHeight(), 210);
    EXPECT_EQ (buttonNames (window), (juce::StringArray{"Save", "Cancel"}));
    EXPECT_NE (dynamic_cast<kwgui::AlertWindowLookAndFeel*> (&window.getLookAndFeel()), nullptr);

    auto* editor = window.getTextEditor ("PresetName");
    // A fatal check, because the lines after it dereference the pointer.
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (45, 75, 250, 30));
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), 22.0f);
    EXPECT_EQ (editor->getText(), juce::String());
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xff000000u);
    // Alpha comes first in these values, so this is yellow at 0x33, or 51 of 255: one fifth
    // opaque.
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightColourId).getARGB(), 0x33ffff00u);
    EXPECT_EQ (editor->findColour (juce::CaretComponent::caretColourId).getARGB(), 0xff808080u);

    EXPECT_EQ (window.findColour (juce::AlertWindow::backgroundColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (window.findColour (juce::AlertWindow::outlineColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (window.findColour (juce::AlertWindow::textColourId).getARGB(), 0xffffffffu);

    // A child's bounds are relative to its parent, so they can be compared directly with the
    // window's local bounds.
    for (auto* b : kwgui::getDialogButtons (window))
        EXPECT_TRUE (window.getLocalBounds().contains (b->getBounds())) << b->getButtonText();
    savePng (window, "save-preset");
}

TEST (PresetDialogs, ConfirmOverwriteWindow)
{
    SKIP_WITHOUT_DISPLAY();
    kwgui::CreateAlertWindow window;
    EXPECT_EQ (window.getName(), "Confirm overwrite");
    EXPECT_EQ (window.getWidth(), 350);
    EXPECT_EQ (window.getHeight(), 150);
    EXPECT_EQ (buttonNames (window), (juce::StringArray{"Save", "Cancel"}));
    EXPECT_NE (dynamic_cast<kwgui::AlertWindowLookAndFeel*> (&window.getLookAndFeel()), nullptr);
    for (auto* b : kwgui::getDialogButtons (window))
    {
        // A component without its own look and feel uses its parent's, so this passes whether the
        // skin is set on the button or inherited from the window.
        EXPECT_NE (dynamic_cast<kwgui::AlertWindowLookAndFeel*> (&b->getLookAndFeel()), nullptr);
        EXPECT_TRUE (window.getLocalBounds().contains (b->getBounds())) << b->getButtonText();
    }
    EXPECT_EQ (window.findColour (juce::AlertWindow::textColourId).getARGB(), 0xffffffffu);
    savePng (window, "confirm-overwrite");
}

// The refusal keeps the framework's box and title look (its title shows in FF9682E6); only the button is skinned.
TEST (PresetDialogs, FactoryRefusalWindow)
{
    SKIP_WITHOUT_DISPLAY();
    kwgui::CantSaveAlertWindow window;
    EXPECT_EQ (window.getName(), "Can't overwrite factory preset");
    EXPECT_EQ (window.getWidth(), 350);
    EXPECT_EQ (window.getHeight(), 210);
    EXPECT_EQ (buttonNames (window), (juce::StringArray{"OK"}));
    // Null is the expected result here. As the window is not skinned, the button checked below
    // cannot be inheriting the skin from it.
    EXPECT_EQ (dynamic_cast<kwgui::AlertWindowLookAndFeel*> (&window.getLookAndFeel()), nullptr);
    auto* ok = kwgui::getDialogButtons (window)[0];
    EXPECT_NE (dynamic_cast<kwgui::AlertWindowLookAndFeel*> (&ok->getLookAndFeel()), nullptr);
    EXPECT_TRUE (window.getLocalBounds().contains (ok->getBounds()));
    EXPECT_EQ (window.findColour (juce::AlertWindow::textColourId).getARGB(), 0xff9682e6u);
    EXPECT_EQ (window.findColour (juce::AlertWindow::backgroundColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (window.findColour (juce::AlertWindow::outlineColourId).getARGB(), 0xffffffffu);

    // The colour id alone would not show that the title is painted with it, so painted pixels are
    // counted too. The black background and white outline fall outside the tolerance.
    EXPECT_GT (countTitlePixels (window, juce::Colour (0xff9682e6)), 20) << "the title is drawn in FF9682E6";
    savePng (window, "cant-overwrite-factory");

    // The same window explains other refusals (an unusable name, a failed write) with a message.
    kwgui::CantSaveAlertWindow explained ("Can't save preset", "A preset name cannot contain \"/\" or \"\\\".");
    EXPECT_EQ (explained.getName(), "Can't save preset");
    EXPECT_EQ (explained.getWidth(), 350);
    EXPECT_EQ (explained.getHeight(), 210);
    EXPECT_TRUE (explained.getLocalBounds().contains (kwgui::getDialogButtons (explained)[0]->getBounds()));
    savePng (explained, "cant-save-preset");
}

TEST (PresetDialogs, SkinFontsAndStretching)
{
    kwgui::AlertWindowLookAndFeel lookAndFeel;
    juce::TextButton button ("OK");
    // Two very different button heights give the same font height, so the label does not scale
    // with the button.
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 10).getHeight(), 22.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 80).getHeight(), 22.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getAlertWindowTitleFont().getHeight(), 28.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getAlertWindowMessageFont().getHeight(), 22.0f);

    // The skin ignores hover and press: a button paints the same in every state.
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (120, 40);
    // The reference picture is taken after sizing, since a component of zero size has no pixels to
    // compare.
    const auto idle = button.createComponentSnapshot (button.getLocalBounds());
    for (auto state : {juce::Button::buttonOver, juce::Button::buttonDown})
    {
        button.setState (state);
        const auto other = button.createComponentSnapshot (button.getLocalBounds());
        // The first differing pixel ends the test, instead of producing up to 4800 messages for a
        // 120 x 40 button.
        for (int y = 0; y < idle.getHeight(); ++y)
            for (int x = 0; x < idle.getWidth(); ++x)
                ASSERT_EQ (other.getPixelAt (x, y), idle.getPixelAt (x, y)) << "state " << (int)state;
    }
    // The button does not own its look and feel, so the link is cut while both objects still
    // exist.
    button.setLookAndFeel (nullptr);

    // A 2 x 2 image of four colours stretched over 40 x 20 fills each quarter with one colour.
    juce::Image source (juce::Image::ARGB, 2, 2, true);
    source.setPixelAt (0, 0, juce::Colours::red);
    source.setPixelAt (1, 0, juce::Colours::green);
    source.setPixelAt (0, 1, juce::Colours::blue);
    source.setPixelAt (1, 1, juce::Colours::white);
    juce::Image target (juce::Image::ARGB, 60, 40, true);
    {
        // The inner block destroys the graphics context before the pixels are read, so the drawing
        // is complete by then.
        juce::Graphics g (target);
        // Low quality takes the nearest source pixel. Smoother resampling could blend neighbouring
        // colours and upset the exact comparisons below.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        kwgui::AlertWindowLookAndFeel::drawStretched (g, source, {10, 10, 40, 20});
    }
    // The area covers x 10 to 49 and y 10 to 29, and each source pixel becomes a 20 x 10 block, so
    // the colours meet at x = 30 and y = 20. Point (15, 12) lies in the top left block, (45, 27)
    // in the bottom right one.
    EXPECT_EQ (target.getPixelAt (15, 12), juce::Colours::red);
    EXPECT_EQ (target.getPixelAt (45, 12), juce::Colours::green);
    EXPECT_EQ (target.getPixelAt (15, 27), juce::Colours::blue);
    EXPECT_EQ (target.getPixelAt (45, 27), juce::Colours::white);
    // The target was created cleared, so alpha 0 means that nothing painted this point.
    EXPECT_EQ (target.getPixelAt (5, 5).getAlpha(), 0) << "nothing outside the target area";
    EXPECT_EQ (target.getPixelAt (55, 35).getAlpha(), 0);
}

/** Answers whatever dialog is modal, one scripted step at a time, polling from the message loop. */
class DialogDriver final : private juce::Timer
{
public:
    using Step = std::function<bool (juce::Component&)>; // true when the step is done

    // The timer starts at once, so the driver has to be created before the blocking call whose
    // dialogs it answers. Its ticks are delivered by the message loop that the open dialog keeps
    // running.
    explicit DialogDriver (std::vector<Step> stepsToRun) : steps (std::move (stepsToRun)) { startTimer (20); }
    ~DialogDriver() override { stopTimer(); }

    size_t stepsDone() const { return next; }
    // Keeps the name after the dialog has closed, so a failed check can say where the script
    // stopped.
    juce::String lastModal;

private:
    // Runs at most one step per tick. A step that returns false, for instance because its window
    // is not the modal one yet, is tried again at a later tick with whatever is modal then.
    void timerCallback() override
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        if (modal != nullptr)
            lastModal = modal->getName();
        // The size check must come before the indexing. Once the script has run out, a further
        // dialog is left alone until the tick limit closes it.
        if (modal != nullptr && next < steps.size() && steps[next](*modal))
            ++next;

        // A stuck script must not hang the test run: close whatever is modal and let the checks fail.
        if (modal != nullptr && ++ticks > kMaxTicks)
            modal->exitModalState (0);
    }

    static constexpr int kMaxTicks = 500; // 10 s
    std::vector<Step> steps;
    // Index of the step being waited for, and so also the number of finished steps.
    size_t next = 0;
    // Advances only while something is modal and is not reset between steps, so the limit covers
    // the driver's whole script.
    int ticks = 0;
};

// Three saves share one manager and one folder. Each has its own block and driver, so the step
// index and tick count start again at zero and the previous timer has stopped.
TEST (PresetDialogs, SavingThroughTheRealDialogs)
{
    SKIP_WITHOUT_DISPLAY();

    // Holders of this pointer type share one settings object, so the folder set here is seen
    // beyond this test. That is why the old value is kept.
    juce::SharedResourcePointer<ApplicationSettings> settings;
    const auto previousFolder = settings->presetDirectory;
    const auto folder = outputFolder().getChildFile ("Presets");
    // Files left by an earlier run would break the later checks that a preset does not exist.
    folder.deleteRecursively();
    folder.createDirectory();
    settings->presetDirectory = folder;

    orvane_test::SmallTrees trees;
    kwstate::PresetManager manager (trees.parameters, trees.parametersNA);
    manager.createSavePrompts = [] { return std::make_unique<kwgui::ModalPresetSavePrompts>(); };
    const auto existing = folder.getChildFile ("Mine.preset");
    // This text lacks the state's tag name, so finding that tag after the save proves that the
    // file was replaced.
    existing.replaceWithText ("old");
    manager.setCurrentPreset (existing.getFullPathName(), false);

    // 1. The name window opens with the current name and has the focus once its 100 ms request ran, checked with
    //    a wide margin for a busy machine (entering the
    //    modal state may already give it earlier); Return saves. The
    //    overwrite question follows while the name window is still open; "Save" there overwrites.
    {
        const auto opened = juce::Time::getMillisecondCounter();
        // The steps write these through reference captures. They are declared ahead of the driver
        // so that they outlive it, and are read once the save has returned.
        bool focused = false, peerFocused = false, focusGiven = false;
        juce::String shownName;
        bool nameWindowStillOpen = false;
        DialogDriver driver ({[&] (juce::Component& c)
                              {
                                  auto* w = dynamic_cast<kwgui::CreatePresetWindow*> (&c);
                                  if (w == nullptr)
                                      return false;
                                  // A bare virtual display has no window manager to focus a new window, so the
                                  // test gives the window the focus the way one would.
                                  if (! focusGiven && w->getPeer() != nullptr)
                                  {
                                      // Done once only, and not before the window has a peer,
                                      // which it gets when it is placed on the desktop.
                                      w->getPeer()->grabFocus();
                                      focusGiven = true;
                                  }
                                  if (juce::Time::getMillisecondCounter() - opened < 400)
                                      return false;
                                  // Passing true also accepts focus on a child component inside
                                  // the editor.
                                  focused = w->getNameEditor().hasKeyboardFocus (true);
                                  // Recorded separately, so a failure shows whether the display
                                  // withheld the focus or the editor did not take it.
                                  peerFocused = w->getPeer() != nullptr && w->getPeer()->isFocused();
                                  // The display may focus the window late, and a loaded machine runs the
                                  // window's focus requests late: the editor must follow at one of them.
                                  if (! focused && juce::Time::getMillisecondCounter() - opened < 20000)
                                      return false;
                                  // Has to be read before setText below, which would hide a wrong
                                  // initial name.
                                  shownName = w->getNameEditor().getText();
                                  savePng (*w, "on-screen-save-preset");
                                  w->getNameEditor().setText ("Mine");
                                  // The key goes straight to the editor, so this step does not
                                  // depend on how the display routes keystrokes.
                                  w->getNameEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
                                  return true;
                              },
                              [&] (juce::Component& c)
                              {
                                  auto* w = dynamic_cast<kwgui::CreateAlertWindow*> (&c);
                                  if (w == nullptr)
                                      return false;
                                  EXPECT_EQ (w->getHeight(), 150);
                                  savePng (*w, "on-screen-confirm-overwrite");
                                  nameWindowStillOpen = false;
                                  // The search must run before "Save" is clicked, while the
                                  // question is still on screen. It goes through the desktop's
                                  // windows by type, as the name window is no longer the modal
                                  // one.
                                  for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                                      if (dynamic_cast<kwgui::CreatePresetWindow*> (
                                              juce::Desktop::getInstance().getComponent (i)) != nullptr)
                                          nameWindowStillOpen = true;
                                  w->triggerButtonClick ("Save");
                                  return true;
                              }});
        // Blocks while both dialogs are answered; the driver above is already ticking.
        const auto result = manager.saveMainPreset();
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (driver.stepsDone(), 2u) << "last modal window: " << driver.lastModal;
        EXPECT_EQ (shownName, "Mine");
        EXPECT_TRUE (peerFocused) << "the window holds the display's focus";
        EXPECT_TRUE (focused) << "the name editor holds the window's focus";
        EXPECT_TRUE (nameWindowStillOpen);
        EXPECT_TRUE (existing.loadFileAsString().contains ("OrvaneParaState"));
    }

    // 2. A factory name shows the refusal; "OK" closes it and nothing is written.
    {
        DialogDriver driver ({[] (juce::Component& c)
                              {
                                  auto* w = dynamic_cast<kwgui::CreatePresetWindow*> (&c);
                                  if (w == nullptr)
                                      return false;
                                  w->getNameEditor().setText ("Default");
                                  // Saves through the button, where the first part used the Return
                                  // key.
                                  w->triggerButtonClick ("Save");
                                  return true;
                              },
                              [] (juce::Component& c)
                              {
                                  auto* w = dynamic_cast<kwgui::CantSaveAlertWindow*> (&c);
                                  if (w == nullptr)
                                      return false;
                                  EXPECT_EQ (w->getName(), "Can't overwrite factory preset");
                                  savePng (*w, "on-screen-cant-overwrite-factory");
                                  w->triggerButtonClick ("OK");
                                  return true;
                              }});
        EXPECT_TRUE (manager.saveMainPreset().failed());
        EXPECT_EQ (driver.stepsDone(), 2u);
        EXPECT_FALSE (folder.getChildFile ("Default.preset").exists());
    }

    // 3. "Cancel" in the name window ends the save with nothing written.
    {
        DialogDriver driver ({[] (juce::Component& c)
                              {
                                  auto* w = dynamic_cast<kwgui::CreatePresetWindow*> (&c);
                                  if (w == nullptr)
                                      return false;
                                  // A name is entered before cancelling, so a save that went ahead
                                  // by mistake would leave Other.preset behind.
                                  w->getNameEditor().setText ("Other");
                                  w->triggerButtonClick ("Cancel");
                                  return true;
                              }});
        // A cancelled save is reported as a failed result, just like a refused one.
        EXPECT_TRUE (manager.saveMainPreset().failed());
        EXPECT_EQ (driver.stepsDone(), 1u);
        EXPECT_FALSE (folder.getChildFile ("Other.preset").exists());
    }

    // The checks since the folder was changed are non-fatal, so a failed one does not keep this
    // line from running.
    settings->presetDirectory = previousFolder;
}
} // namespace
