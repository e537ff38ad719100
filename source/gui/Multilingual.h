#pragma once

#include <array>
#include <cstdint>

namespace kwgui::multilingual
{
/** Tooltip label of a control. Values 0 to 78 name a text; 79 (`kNoTooltip`) means the control has no
    tooltip and is never looked up. Labels are referred to by number, e.g. `Labels { 8 }`. */
enum Labels : std::int32_t
{
    kNoTooltip = 79
};

/** Number of labels that have a text (0 to 78). */
inline constexpr std::size_t kNumLabels = 79;

/** Number of labels that have translations besides English. */
inline constexpr std::size_t kNumTranslated = 62;

// Constant UTF-8 tables, one per language. English covers every label; the translated tables list
// labels 0-6, 8, 10-31 and 33-64 in increasing label order.
namespace en
{
extern const std::array<const char*, kNumLabels> kTexts;
}
namespace zh_Hans
{
extern const std::array<const char*, kNumTranslated> kTexts;
}
namespace zh_Hant
{
extern const std::array<const char*, kNumTranslated> kTexts;
}
namespace it
{
extern const std::array<const char*, kNumTranslated> kTexts;
}
namespace ja
{
extern const std::array<const char*, kNumTranslated> kTexts;
}
namespace de
{
extern const std::array<const char*, kNumTranslated> kTexts;
}
namespace es
{
extern const std::array<const char*, kNumTranslated> kTexts;
}

/** Position of a label in the translated tables, or -1 when the label has English text only
    (7, 9, 32, 65 to 78) or is not a text label at all. Pure, any thread. */
int translatedEntryFor (Labels label) noexcept;

/** The UTF-8 text of a label in a language (the "tool_tip_lang" indices: 2 Simplified Chinese,
    3 Traditional Chinese, 4 Italian, 5 Japanese, 6 German, 7 Spanish, anything else English).
    A label without a translation gives its English text; a label outside 0 to 78 gives an empty
    text rather than reading past a table. Pure, any thread. */
const char* getText (int languageIdx, Labels label) noexcept;
} // namespace kwgui::multilingual
