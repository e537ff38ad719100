#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace kwgui
{
/** Shows a folder in the desktop's file browser with "xdg-open". The path goes to the program as one argument,
    never through a shell, so no character of it can change the command. Message thread. */
class FolderOpener final
{
public:
    FolderOpener();
    ~FolderOpener();

    /** Starts the opener on folder; false when the folder does not exist or the opener is not installed. */
    bool open (const juce::File& folder);

private:
    // Message thread: openers started so far; finished ones are collected at the next call.
    std::vector<std::unique_ptr<juce::ChildProcess>> processes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderOpener)
};
} // namespace kwgui
