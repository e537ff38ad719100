#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The user's preferred language and its tooltip language index ("tool_tip_lang" numbering:
    1 English, 2 Simplified Chinese, 3 Traditional Chinese, 4 Italian, 5 Japanese, 6 German, 7 Spanish). */
namespace kwgui::systemlanguage
{
/** Index of the tooltip language for a preferred-language tag in the hyphenated form the desktop
    reports ("zh-Hant-TW", "ja", "de-AT", "es-419"). The tests are case-sensitive and the first match
    wins; an empty or unknown tag gives 1 (English). Pure, any thread. */
int languageIndexFor (const juce::String& tag);

/** Turns a POSIX locale name into a hyphenated language tag: the encoding (".UTF-8") and modifier
    ("@euro") are dropped and '_' becomes '-', so "ja_JP.UTF-8" gives "ja-JP". Chinese regions get the
    script the region writes in, as a desktop's language list carries it ("zh_TW" gives "zh-Hant-TW",
    "zh_CN" gives "zh-Hans-CN"). "C" and "POSIX" give an empty tag. Pure, any thread. */
juce::String tagFromPosixLocale (const juce::String& locale);

/** Function that reads one environment variable; returns nullptr when it is unset. */
using EnvironmentLookup = std::function<const char*(const char*)>;

/** The user's first preferred language as a tag, taken from the first non-empty entry of
    LANGUAGE (a colon-separated list), else LC_ALL, else LC_MESSAGES, else LANG; empty when none
    is set. Pure apart from the lookups, any thread. */
juce::String preferredLanguageFrom (const EnvironmentLookup& getEnvironment);

/** `preferredLanguageFrom` over the process environment. Message thread (reads the environment). */
juce::String getPreferredLanguage();

/** The language that tooltips use: `tooltipLangIdx` itself when it names a language (1 to 7),
    otherwise ("System") the index for the tag that `preferredLanguage` returns, which is asked only
    then. Any thread. */
int resolveLanguageIndex (int tooltipLangIdx, const std::function<juce::String()>& preferredLanguage);
} // namespace kwgui::systemlanguage
