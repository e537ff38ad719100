#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kwgui
{
/** Makes a typeface the sans-serif face of the process-wide default look-and-feel while at least one scope is
    alive, and puts back what was there when the last one goes, so that whatever else runs in the host's process
    (other plugins, the host itself, later windows) draws its text as before. Every font that names the default
    sans-serif face resolves through the default look-and-feel, so the editor's own widgets need it there.
    Message thread. */
class DefaultTypefaceScope final
{
public:
    explicit DefaultTypefaceScope (juce::Typeface::Ptr typeface);
    ~DefaultTypefaceScope();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultTypefaceScope)
};
} // namespace kwgui
