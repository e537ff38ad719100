/*
 * Turns the environment's locale settings into a tooltip language index. The path runs from the
 * environment variables to a POSIX locale name, then to a hyphenated tag and last to a number. An
 * explicit user choice skips that path, and whatever is not recognised ends as English.
 */
#include "gui/SystemLanguage.h"

#include <cstdlib>
#include <initializer_list>

namespace kwgui::systemlanguage
{
namespace
{
// Exact tags must match in full, and the callers' prefixes end in a hyphen, so "it" and "it-CH"
// count as Italian but "item" does not.
bool isOneOf (const juce::String& tag, std::initializer_list<const char*> exact,
              std::initializer_list<const char*> prefixes)
{
    for (const auto* e : exact)
        if (tag == e)
            return true;
    for (const auto* p : prefixes)
        if (tag.startsWith (p))
            return true;
    return false;
}

constexpr int kEnglish = 1;
constexpr int kSimplifiedChinese = 2;
constexpr int kTraditionalChinese = 3;
constexpr int kItalian = 4;
constexpr int kJapanese = 5;
constexpr int kGerman = 6;
constexpr int kSpanish = 7;
} // namespace

int languageIndexFor (const juce::String& tag)
{
    // The script decides here, not the region, which is why tagFromPosixLocale inserts it:
    // "zh-Hant-HK" gives 3, a bare "zh" gives 2.
    if (isOneOf (tag, {"zh", "chi", "zho"}, {"zh-"}))
        return (tag.startsWith ("zh-Hant") || tag.startsWith ("zh-hant")) ? kTraditionalChinese : kSimplifiedChinese;
    if (isOneOf (tag, {"it", "ita"}, {"it-", "ita-"}))
        return kItalian;
    if (isOneOf (tag, {"ja", "jpn"}, {"ja-", "jpn-"}))
        return kJapanese;
    if (isOneOf (tag, {"de", "deu", "ger"}, {"de-", "deu-", "ger-"}))
        return kGerman;
    if (isOneOf (tag, {"es", "spa"}, {"es-", "spa-"}))
        return kSpanish;
    return kEnglish;
}

juce::String tagFromPosixLocale (const juce::String& locale)
{
    // Both cuts are needed because a name can carry a modifier without an encoding, as
    // "de_DE@euro" does. A missing separator leaves the text unchanged.
    auto name = locale.trim().upToFirstOccurrenceOf (".", false, false).upToFirstOccurrenceOf ("@", false, false);
    if (name == "C" || name == "POSIX")
        return {};

    const auto language = name.upToFirstOccurrenceOf ("_", false, false);
    const auto region = name.fromFirstOccurrenceOf ("_", false, false);
    if (region.isEmpty())
        return language;

    // A desktop language list names the Chinese script, not only the region; the locale name does not.
    if (language == "zh" && !region.startsWith ("Hans") && !region.startsWith ("Hant"))
    {
        // Other regions, such as "SG", get the Hans script. A name that already holds a script,
        // such as "zh_Hant_TW", skips this branch and becomes "zh-Hant-TW" below.
        const bool traditional = region == "TW" || region == "HK" || region == "MO";
        return language + (traditional ? "-Hant-" : "-Hans-") + region;
    }
    return language + "-" + region.replaceCharacter ('_', '-');
}

juce::String preferredLanguageFrom (const EnvironmentLookup& getEnvironment)
{
    // Entries with an empty tag are passed over, so "C:de_DE" gives "de-DE". If none is usable,
    // the search goes on with the locale variables.
    if (const auto* list = getEnvironment ("LANGUAGE"))
    {
        // gettext's priority list: the first usable entry is the preferred language.
        for (const auto& entry : juce::StringArray::fromTokens (juce::String::fromUTF8 (list), ":", ""))
            if (const auto tag = tagFromPosixLocale (entry); tag.isNotEmpty())
                return tag;
    }

    // The first non-empty variable settles the result even if its tag is empty: LC_ALL set to "C"
    // hides a German LANG and leads to English.
    for (const auto* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const auto* value = getEnvironment (variable); value != nullptr && *value != '\0')
            return tagFromPosixLocale (juce::String::fromUTF8 (value));

    return {};
}

juce::String getPreferredLanguage()
{
    return preferredLanguageFrom ([] (const char* name) -> const char* { return std::getenv (name); });
}

int resolveLanguageIndex (int tooltipLangIdx, const std::function<juce::String()>& preferredLanguage)
{
    // The range test relies on kEnglish and kSpanish being the lowest and highest index, so a
    // language added at 8 needs a new upper bound.
    if (tooltipLangIdx >= kEnglish && tooltipLangIdx <= kSpanish)
        return tooltipLangIdx;
    // A null function counts as an empty tag and gives 1.
    return languageIndexFor (preferredLanguage != nullptr ? preferredLanguage() : juce::String());
}
} // namespace kwgui::systemlanguage
