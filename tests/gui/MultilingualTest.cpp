/*
 * Checks the tooltip lookup getText, which takes a language number and a label and returns UTF-8
 * text. The tests walk all labels in languages 1 to 7, compare translations with English and with
 * one another, pin some exact texts, and probe languages and labels out of range. An unknown
 * language or a label without a translation gives the English text, while a label outside the
 * tables gives an empty string.
 */
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <set>

#include "gui/Multilingual.h"

namespace kwgui::multilingual
{
namespace
{
// Labels 7, 9, 32 and those from 65 on exist in English only. The ranges hold 7 + 1 + 22 + 32 = 62
// labels, and a newly translated label has to be added here as well.
bool hasTranslation (int label)
{
    return (label >= 0 && label <= 6) || label == 8 || (label >= 10 && label <= 31) || (label >= 33 && label <= 64);
}

TEST (TooltipTexts, EveryLabelHasValidNonEmptyTextInEveryLanguage)
{
    for (int language = 1; language <= 7; ++language)
    {
        for (int label = 0; label < static_cast<int> (kNumLabels); ++label)
        {
            const auto* text = getText (language, Labels{label});
            // Has to stop the test on null, because strlen below would read through the pointer.
            ASSERT_NE (text, nullptr) << language << "/" << label;
            EXPECT_GT (std::strlen (text), 0u) << language << "/" << label;
            EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text, std::numeric_limits<int>::max()))
                << language << "/" << label;
        }
    }
}

TEST (TooltipTexts, TranslatedTablesCoverTheSameLabelsAndDifferFromEnglish)
{
    int translated = 0;
    for (int label = 0; label < static_cast<int> (kNumLabels); ++label)
    {
        // Held as std::string so that the comparisons look at the characters and not at the
        // pointers.
        const std::string english = getText (1, Labels{label});
        for (int language = 2; language <= 7; ++language)
        {
            const std::string text = getText (language, Labels{label});
            if (hasTranslation (label))
                EXPECT_NE (text, english) << language << "/" << label;
            else
                EXPECT_EQ (text, english) << language << "/" << label;
        }
        translated += hasTranslation (label) ? 1 : 0;
    }
    // Ties the ranges in hasTranslation to the library's own count, so that a change to just one
    // of them fails.
    EXPECT_EQ (translated, static_cast<int> (kNumTranslated));

    // No table repeats another language's entry (the two Chinese scripts may spell a short text alike).
    for (int label = 0; label < static_cast<int> (kNumLabels); ++label)
    {
        if (!hasTranslation (label))
            continue;
        // Equal texts collapse in the set: if two of the six languages shared an entry, its size
        // would be 5.
        std::set<std::string> seen;
        for (int language : {1, 2, 4, 5, 6, 7})
            seen.insert (getText (language, Labels{label}));
        EXPECT_EQ (seen.size(), 6u) << label;
    }
}

TEST (TooltipTexts, QuotedTexts)
{
    // Languages 0 and 8 lie just outside the valid range and show the fallback to English at both
    // ends.
    const struct
    {
        int language, label;
        const char* text;
    } cases[] = {
        {1, 0, "Enable or bypass the selected band."},
        {1, 78, "Enable auto release."},
        {1, 19, "Adjust the knee width for dynamic processing. Actual width is value × 60 dB."},
        {0, 0, "Enable or bypass the selected band."},
        {8, 0, "Enable or bypass the selected band."},
        {2, 0, "按下：打开所选频段。\n释放：旁通所选频段。"},
        {4, 0, "Premi: attiva la banda selezionata.\nRilascia: bypassa la banda selezionata."},
        {7, 0, "Presiona: activa la banda seleccionada.\nSuelta: omite la banda seleccionada."},
        {6, 8,
         "Stellen Sie den Q-Faktor des ausgewählten Frequenzbands ein. Je größer der Q-Wert, desto schmaler ist die "
         "Bandbreite."},
        {4, 10, "Scegli la banda di frequenza con le frecce sinistra/destra."},
        {3, 26, "按下：旁通插件。"},
        {7, 26, "Presiona: omite el plugin."},
        {5, 64, "ダブルクリック：UI設定を開きます。"},
        {4, 64, "Doppio clic: apri le impostazioni dell'interfaccia utente (UI Settings)."},
        // Labels with English text only fall back to English in every language.
        {5, 7, "Set the dynamic gain for this band."},
        {2, 32, "Set global mix."},
        {6, 78, "Enable auto release."},
    };
    for (const auto& c : cases)
        EXPECT_STREQ (getText (c.language, Labels{c.label}), c.text) << c.language << "/" << c.label;
}

TEST (TooltipTexts, DoubleClickSettingsTextInEveryTranslation)
{
    // Each translation of label 64 speaks of a double-click (in its own words).
    const char* doubleClick[] = {"双击", "按兩下", "Doppio clic", "ダブルクリック", "Doppelklick", "Doble clic"};
    // The phrases are ordered by language number starting at 2, so language 5 reads index 3, the
    // Japanese one.
    for (int language = 2; language <= 7; ++language)
        EXPECT_NE (std::string (getText (language, Labels{64})).find (doubleClick[language - 2]), std::string::npos)
            << language;
}

TEST (TooltipTexts, LabelsOutsideTheTablesNeverReadPastThem)
{
    // Label 79 is the first past the end, and the negative values need a lower bound check too.
    // The result must be an empty string, not null, which EXPECT_STREQ would reject; languages 0
    // and 8 make sure the fallback to English is bounded as well.
    for (int language = 0; language <= 8; ++language)
        for (int label : {-1, 79, 80, 1000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
            EXPECT_STREQ (getText (language, Labels{label}), "") << language << "/" << label;
}
} // namespace
} // namespace kwgui::multilingual
