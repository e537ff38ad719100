/*
 * Isolates a test from the user's real configuration: one guard puts two environment variables
 * back when it goes out of scope, the other owns a temporary folder that a test can point them at.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kwstate::test
{
/** Points XDG_CONFIG_HOME (and optionally HOME) somewhere else for one test and restores both after. */
class ScopedEnvironment final
{
public:
    // Only remembers the current values; the test makes its changes afterwards through `set` and
    // `unset`.
    ScopedEnvironment() : oldXdg (read ("XDG_CONFIG_HOME")), oldHome (read ("HOME")) {}

    ~ScopedEnvironment()
    {
        restore ("XDG_CONFIG_HOME", oldXdg);
        restore ("HOME", oldHome);
    }

    // Changes the whole process's environment. Variables other than the two saved ones stay
    // changed after the guard ends.
    static void set (const char* name, const juce::String& value) { ::setenv (name, value.toRawUTF8(), 1); }
    static void unset (const char* name) { ::unsetenv (name); }

private:
    static std::optional<std::string> read (const char* name)
    {
        if (const auto* value = std::getenv (name))
            return std::string (value);
        // An unset variable is kept apart from one set to an empty value, so `restore` can remove
        // it again.
        return std::nullopt;
    }

    static void restore (const char* name, const std::optional<std::string>& value)
    {
        if (value.has_value())
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }

    std::optional<std::string> oldXdg, oldHome;
};

/** A fresh scratch folder under the build's test output, deleted afterwards. */
class ScratchFolder final
{
public:
    explicit ScratchFolder (const juce::String& name)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("orvane-state-tests")
                      .getChildFile (name + "-" + juce::String (juce::Random::getSystemRandom().nextInt64())))
    {
        // Makes sure the test starts with an empty folder, even if the randomly suffixed name
        // already exists.
        folder.deleteRecursively();
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    const juce::File folder;
};
} // namespace kwstate::test
