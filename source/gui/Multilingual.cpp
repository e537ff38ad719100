/*
 * Finds a tooltip text by language and label. getText tries the language's shorter table through
 * translatedEntryFor, then falls back to the English table, which is indexed by the label itself.
 */
#include "gui/Multilingual.h"

namespace kwgui::multilingual
{
int translatedEntryFor (Labels label) noexcept
{
    const auto n = static_cast<int> (label);
    if (n >= 0 && n <= 6)
        return n;
    if (n == 8)
        return 7;
    // Labels 7 and 9 have no entry, so 10 becomes 8 and 31 becomes 29.
    if (n >= 10 && n <= 31)
        return n - 2;
    // Label 32 is left out too: 33 becomes 30 and 64 becomes 61, the last entry.
    if (n >= 33 && n <= 64)
        return n - 3;
    return -1;
}

namespace
{
const std::array<const char*, kNumTranslated>* tableFor (int languageIdx) noexcept
{
    switch (languageIdx)
    {
    case 2:
        return &zh_Hans::kTexts;
    case 3:
        return &zh_Hant::kTexts;
    case 4:
        return &it::kTexts;
    case 5:
        return &ja::kTexts;
    case 6:
        return &de::kTexts;
    case 7:
        return &es::kTexts;
    default:
        return nullptr;
    }
}
} // namespace

const char* getText (int languageIdx, Labels label) noexcept
{
    const auto n = static_cast<int> (label);
    if (n < 0 || static_cast<std::size_t> (n) >= kNumLabels)
        return "";

    if (const auto* table = tableFor (languageIdx))
        if (const auto entry = translatedEntryFor (label); entry >= 0)
            return (*table)[static_cast<std::size_t> (entry)];

    return en::kTexts[static_cast<std::size_t> (n)];
}
} // namespace kwgui::multilingual
