#pragma once

#include <juce_core/juce_core.h>

#include <dlfcn.h>

namespace orvane_test
{
/** Outside a standalone app JUCE leaves X errors to the default handler, which ends the process on the harmless
    errors a bare Xvfb (no window manager) produces. Ignore them, as JUCE's own handler does in an app. */
inline void ignoreXErrors()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    static const bool installed = []
    {
        if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
        return true;
    }();
    juce::ignoreUnused (installed);
}
} // namespace orvane_test
