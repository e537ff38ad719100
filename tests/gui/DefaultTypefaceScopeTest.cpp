#include <gtest/gtest.h>

#include "ThreadedTest.h"
#include "EditorTestSupport.h"
#include "gui/DefaultTypefaceScope.h"
#include "gui/EmbeddedFonts.h"

namespace
{
/** What a plain font of the default face draws with now: the face's name and the width of a line of text. */
std::pair<juce::String, float> defaultFace()
{
    const juce::Font font (15.0f);
    return {font.getTypefacePtr()->getName(), font.getStringWidthFloat ("Hamburgefonstiv 0123")};
}
} // namespace

// The editor draws with its embedded face through the process-wide default look-and-feel; whatever else the host's
// process draws later (another plugin, a picture in the same test run) must see the face it had before.
ORVANE_THREADED_TEST (DefaultTypefaceScope, TheEmbeddedFaceIsTheDefaultOnlyWhileAnEditorIsOpen)
{
    const auto before = defaultFace();
    auto* const lookAndFeel = &juce::LookAndFeel::getDefaultLookAndFeel();
    const auto embedded = kwgui::getNunitoTypeface()->getName();
    ASSERT_NE (before.first, embedded);

    orvane_test::EditorFixture first;
    first.open();
    EXPECT_EQ (defaultFace().first, embedded);
    {
        orvane_test::EditorFixture second;
        second.open();
        second.close();
    }
    EXPECT_EQ (defaultFace().first, embedded) << "while one editor is still open";

    first.close();
    EXPECT_EQ (defaultFace(), before);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), lookAndFeel);
}

TEST (DefaultTypefaceScope, AFaceTheHostHadGivenTheDefaultComesBack)
{
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    const auto hostFace =
        juce::Typeface::createSystemTypefaceFor (juce::Font (juce::Font::getDefaultMonospacedFontName(), 15.0f, 0));
    lookAndFeel.setDefaultSansSerifTypeface (hostFace);
    const auto before = defaultFace();
    ASSERT_EQ (before.first, hostFace->getName());

    {
        const kwgui::DefaultTypefaceScope scope (kwgui::getNunitoTypeface());
        EXPECT_EQ (defaultFace().first, kwgui::getNunitoTypeface()->getName());
    }
    EXPECT_EQ (defaultFace(), before);
    lookAndFeel.setDefaultSansSerifTypeface (nullptr);
}
