/*
 * Scans for the numeric prefix by hand and converts just that part, so units or letters after it
 * cannot disturb the number.
 */
#include "gui/TypedValue.h"

#include <string>

namespace kwgui
{
double parseTypedValue (const juce::String& text)
{
    const auto s = text.trim().toStdString();
    size_t end = 0;

    if (end < s.size() && (s[end] == '-' || s[end] == '+'))
        ++end;

    bool seenPoint = false, seenDigit = false;

    for (; end < s.size(); ++end)
    {
        const char c = s[end];
        if (c >= '0' && c <= '9')
            seenDigit = true;
        else if (c == '.' && !seenPoint)
            seenPoint = true;
        else
            break;
    }

    // The framework's reader is locale-free; it only ever sees the numeric prefix.
    const double number = seenDigit ? juce::String (s.substr (0, end)).getDoubleValue() : 0.0;
    // Looks at the whole text, not the prefix: "-1.5 k" stops at the space with -1.5 and gives
    // -1500.
    const double factor = text.containsAnyOf ("kK") ? 1000.0 : 1.0;
    return number * factor;
}
} // namespace kwgui
