/*
 * Checks how the system's language setting becomes the index of a tooltip language. Environment
 * variables yield a locale name, the name becomes a hyphenated tag, and the tag selects an index,
 * with 1 as the fallback. Each stage is tested with plain strings or fake lookups, so the
 * machine's own language does not affect the results.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gui/SystemLanguage.h"

namespace kwgui::systemlanguage
{
namespace
{
TEST (SystemLanguage, PreferredLanguageTagsMapToTooltipLanguages)
{
    // The language part must match as a whole, so zhx and italian give 1. Case and separator
    // matter too: zh-hant gives 3, but ZH-Hant and zh_TW give 1.
    const std::pair<const char*, int> cases[] = {
        {"zh-Hant-TW", 3}, {"zh-hant", 3}, {"zh-Hant", 3}, {"zh-Hans-CN", 2}, {"zh-HK", 2},   {"zh", 2},
        {"chi", 2},        {"zho", 2},     {"zh_TW", 1},   {"ZH-Hant", 1},    {"it", 4},      {"ita-IT", 4},
        {"it-CH", 4},      {"ja", 5},      {"jpn", 5},     {"ja-JP", 5},      {"de", 6},      {"ger", 6},
        {"deu-DE", 6},     {"de-AT", 6},   {"es", 7},      {"spa", 7},        {"es-419", 7},  {"en-GB", 1},
        {"fr", 1},         {"pt-BR", 1},   {"", 1},        {"zhx", 1},        {"italian", 1}, {"C", 1},
    };
    for (const auto& [tag, expected] : cases)
        EXPECT_EQ (languageIndexFor (tag), expected) << tag;
}

TEST (SystemLanguage, PosixLocaleNamesBecomeTags)
{
    // Encoding and modifier are cut off and the underscore becomes a hyphen. Chinese regions gain
    // a script: zh_TW.UTF-8 ends as zh-Hant-TW, which maps to 3 in the table above.
    const std::pair<const char*, const char*> cases[] = {
        {"ja_JP.UTF-8", "ja-JP"},
        {"de_AT.UTF-8@euro", "de-AT"},
        {"it", "it"},
        {"es_419", "es-419"},
        {"zh_TW.UTF-8", "zh-Hant-TW"},
        {"zh_HK", "zh-Hant-HK"},
        {"zh_CN.GB2312", "zh-Hans-CN"},
        {"zh_SG", "zh-Hans-SG"},
        {"zh", "zh"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
        {"en_GB.UTF-8", "en-GB"},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ (tagFromPosixLocale (locale), juce::String (expected)) << locale;
}

/** Fake environment: only the listed variables are set. */
EnvironmentLookup environment (std::map<std::string, std::string> variables)
{
    // The lambda owns the map, so the returned pointers stay valid while the function object
    // lives. An unset variable gives null, as with getenv, which differs from one set to empty
    // text.
    return [vars = std::move (variables)] (const char* name) -> const char*
    {
        const auto it = vars.find (name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST (SystemLanguage, EnvironmentPrecedenceIsLanguageThenLcAllThenLcMessagesThenLang)
{
    EXPECT_EQ (preferredLanguageFrom (environment ({{"LANGUAGE", "de_DE:en"}, {"LC_ALL", "ja_JP.UTF-8"}})), "de-DE");
    // An empty LANGUAGE counts as unset, and the search moves on to LC_ALL.
    EXPECT_EQ (
        preferredLanguageFrom (environment ({{"LANGUAGE", ""}, {"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "it_IT.UTF-8"}})),
        "ja-JP");
    EXPECT_EQ (preferredLanguageFrom (environment ({{"LC_MESSAGES", "es_ES.UTF-8"}, {"LANG", "it_IT.UTF-8"}})),
               "es-ES");
    EXPECT_EQ (preferredLanguageFrom (environment ({{"LANG", "zh_TW.UTF-8"}})), "zh-Hant-TW");
    // An unusable first entry of the LANGUAGE list gives way to the next one.
    EXPECT_EQ (preferredLanguageFrom (environment ({{"LANGUAGE", ":C:it_IT"}})), "it-IT");
    // An explicit C locale means English, not "keep looking".
    EXPECT_EQ (preferredLanguageFrom (environment ({{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}})), "");
    EXPECT_EQ (preferredLanguageFrom (environment ({})), "");
}

TEST (SystemLanguage, ResolvedLanguageUsesTheDesktopOnlyForSystem)
{
    // Counts desktop queries, to show that an explicit index is returned without one.
    int asked = 0;
    const auto japanese = [&asked]
    {
        ++asked;
        return juce::String ("ja-JP");
    };

    EXPECT_EQ (resolveLanguageIndex (5, japanese), 5);
    EXPECT_EQ (resolveLanguageIndex (1, japanese), 1);
    EXPECT_EQ (resolveLanguageIndex (7, japanese), 7);
    EXPECT_EQ (asked, 0);

    // Index 0 asks the desktop exactly once, and its ja-JP maps to 5.
    EXPECT_EQ (resolveLanguageIndex (0, japanese), 5);
    EXPECT_EQ (asked, 1);

    // Nothing known about the desktop: English.
    EXPECT_EQ (resolveLanguageIndex (0, [] { return juce::String(); }), 1);
    EXPECT_EQ (resolveLanguageIndex (0, nullptr), 1);
    EXPECT_EQ (resolveLanguageIndex (0, [] { return juce::String ("fr-FR"); }), 1);
}
} // namespace
} // namespace kwgui::systemlanguage
