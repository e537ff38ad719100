#include "gui/DefaultTypefaceScope.h"

namespace kwgui
{
namespace
{
/** What the first scope found and changed; message thread only. */
struct Saved
{
    int liveCount = 0;
    juce::WeakReference<juce::LookAndFeel> lookAndFeel;
    juce::Typeface::Ptr previous;
};

Saved& saved()
{
    static Saved s;
    return s;
}

/** The sans-serif face a look-and-feel was given, or null when it has none. JUCE offers no getter: a face that was
    set comes back as the same object on every call, while one looked up from the system is built afresh. */
juce::Typeface::Ptr givenTypeface (juce::LookAndFeel& lookAndFeel)
{
    const juce::Font sans (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
    const auto first = lookAndFeel.getTypefaceForFont (sans);
    const auto second = lookAndFeel.getTypefaceForFont (sans);
    return first != nullptr && first == second ? first : nullptr;
}
} // namespace

DefaultTypefaceScope::DefaultTypefaceScope (juce::Typeface::Ptr typeface)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& s = saved();
    if (s.liveCount++ > 0)
        return;
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    s.lookAndFeel = &lookAndFeel;
    s.previous = givenTypeface (lookAndFeel);
    if (typeface != nullptr)
        lookAndFeel.setDefaultSansSerifTypeface (typeface);
}

DefaultTypefaceScope::~DefaultTypefaceScope()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& s = saved();
    if (--s.liveCount > 0)
        return;
    // A look-and-feel deleted meanwhile took our face with it.
    if (auto* lookAndFeel = s.lookAndFeel.get())
        lookAndFeel->setDefaultSansSerifTypeface (s.previous);
    s.lookAndFeel = nullptr;
    s.previous = nullptr;
}
} // namespace kwgui
