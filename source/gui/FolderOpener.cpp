/*
 * Launches the desktop's opener for a folder and keeps each started process object until a later
 * call finds it finished.
 */
#include "gui/FolderOpener.h"

namespace kwgui
{
namespace
{
constexpr const char* kOpenerName = "xdg-open";

bool isOnPath (const juce::String& program)
{
    // Empty and relative entries are skipped, so the result does not depend on the current
    // directory.
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
        if (folder.isNotEmpty() && juce::File::isAbsolutePath (folder) &&
            juce::File (folder).getChildFile (program).existsAsFile())
            return true;
    return false;
}
} // namespace

FolderOpener::FolderOpener() = default;
FolderOpener::~FolderOpener() = default;

bool FolderOpener::open (const juce::File& folder)
{
    // isRunning reaps a finished child, so none stays behind as a zombie.
    processes.erase (std::remove_if (processes.begin(), processes.end(), [] (auto& p) { return !p->isRunning(); }),
                     processes.end());

    // Checked after the clean-up, so even a refused call collects finished processes.
    if (!folder.isDirectory() || !isOnPath (kOpenerName))
        return false;

    auto process = std::make_unique<juce::ChildProcess>();
    // Stream flags of 0 capture no output, as nothing here reads it.
    if (!process->start (juce::StringArray{kOpenerName, folder.getFullPathName()}, 0))
        return false;
    processes.push_back (std::move (process));
    return true;
}
} // namespace kwgui
