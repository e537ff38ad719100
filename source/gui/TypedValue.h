#pragma once

#include <juce_core/juce_core.h>

namespace kwgui
{
/** The value of a typed entry: its leading decimal number (optional sign, digits, one decimal point;
    reading stops at the first other character; 0 when there is none), times 1000 when the text holds
    a "k" or "K" anywhere. "2.5k" gives 2500, "12K5" gives 12000, "-" gives 0. May be non-finite for
    absurdly long digit strings; callers check. Any thread. */
double parseTypedValue (const juce::String& text);
} // namespace kwgui
