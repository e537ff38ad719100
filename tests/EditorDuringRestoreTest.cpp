// A host that restores a state on a thread of its own while the editor is open: the preset bar may read the current
// preset meanwhile, and the editor may close meanwhile. The current preset is shared under the state lock, and the
// restore runs none of the editor's code on the host's thread for its tree changes, so nothing of the editor is shared
// with the restore unguarded.
#include "EditorTestSupport.h"
#include "ThreadWaits.h"
#include "ThreadedTest.h"

#include <atomic>
#include <functional>
#include <thread>

namespace
{
using orvane_test::EditorFixture;

const juce::String kRestoredPreset ("Vocal Cleaner");

/** A saved state of the factory preset kRestoredPreset with the output gain at -6 dB. */
juce::MemoryBlock restoredPresetState()
{
    PluginProcessor source;
    EXPECT_TRUE (source.presetManager.loadMainPreset (kRestoredPreset).wasOk());
    orvane_test::setPlain (source.parameters, "output_gain", -6.0f);
    juce::MemoryBlock block;
    source.getStateInformation (block);
    return block;
}

/** A host's restore on a thread of its own, held once it writes the output gain (before the non-automatable
    parameters and the preset) until goOn() holds. */
struct RestoreOnHostThread final : juce::AudioProcessorParameter::Listener
{
    RestoreOnHostThread (PluginProcessor& processor, const juce::MemoryBlock& state, std::function<bool()> goOnWhen)
        : p (processor), outputGain (*processor.parameters.getParameter ("output_gain")), goOn (std::move (goOnWhen))
    {
        outputGain.addListener (this);
        thread = std::thread (
            [this, state]
            {
                p.setStateInformation (state.getData(), (int)state.getSize());
                restored = true;
            });
    }

    ~RestoreOnHostThread() override
    {
        isEnding = true;
        if (thread.joinable())
            thread.join();
        outputGain.removeListener (this);
    }

    /** Waits until the restore is held. */
    bool waitUntilHeld()
    {
        return orvane_test::waitUntil ([this] { return held.load(); });
    }

    /** Runs the message loop until the restore has ended. */
    bool finish()
    {
        const auto ended = orvane_test::runMessagesUntil ([this] { return restored.load(); }, 30000);
        isEnding = true;
        thread.join();
        return ended;
    }

    void parameterValueChanged (int, float) override
    {
        if (held.load() || !p.presetManager.access.isThisThreadLoading())
            return;
        held = true;
        wentOn = orvane_test::waitUntil ([this] { return isEnding.load() || goOn(); });
    }
    void parameterGestureChanged (int, bool) override {}

    PluginProcessor& p;
    juce::RangedAudioParameter& outputGain;
    std::function<bool()> goOn;
    std::atomic<bool> held{false}, wentOn{false}, restored{false}, isEnding{false};
    std::thread thread;
};
} // namespace

// The bar rebuilds its menu (and reads the current preset) while a restore on the host's thread is half done: the
// read waits for the restore, so the bar shows the restored preset.
ORVANE_THREADED_TEST (EditorDuringRestore, ThePresetBarReadsTheCurrentPresetWhileAHostRestoresOnItsOwnThread)
{
    if (!orvane_test::canSeeLockWaits())
        GTEST_SKIP() << "the kernel does not show which lock a thread waits for";
    const auto messageThread = orvane_test::kernelThreadId();
    const auto state = restoredPresetState();
    EditorFixture f;
    auto& box = f.open().getMainPanel().getPresetBox();
    ASSERT_EQ (box.getComboBox().getText(), "Default");
    ASSERT_NE (f.processor.parameters.getRawParameterValue ("output_gain")->load(), -6.0f);

    // The restore goes on once the bar has read, or waits to read, the current preset.
    std::atomic<bool> hasRead{false};
    const auto& lock = f.processor.presetManager.access.getLock();
    RestoreOnHostThread restore (
        f.processor, state,
        [&] { return hasRead.load() || orvane_test::isWaitingFor (messageThread, lock).value_or (false); });
    ASSERT_TRUE (restore.waitUntilHeld());
    box.loadPresetList();
    hasRead = true;
    const auto shownDuringRestore = box.getComboBox().getText();
    ASSERT_TRUE (restore.finish());

    EXPECT_TRUE (restore.wentOn.load()) << "the bar read while the restore was held";
    EXPECT_EQ (shownDuringRestore, kRestoredPreset);
    EXPECT_EQ (f.processor.parametersNA.state["Preset"].toString(), kRestoredPreset);
}

ORVANE_THREADED_TEST (EditorDuringRestore, TheEditorClosesWhileAHostRestoresOnItsOwnThread)
{
    const auto state = restoredPresetState();
    EditorFixture f;
    f.open();
    ASSERT_TRUE (orvane_test::runMessagesPastPostedWork());

    {
        // Let go at once, the restore replaces the non-automatable tree and sets the preset while the editor goes.
        std::atomic<bool> closing{false};
        RestoreOnHostThread restore (f.processor, state, [&] { return closing.load(); });
        ASSERT_TRUE (restore.waitUntilHeld());
        closing = true;
        f.close();
        ASSERT_TRUE (restore.finish());
    }

    EXPECT_EQ (f.processor.parameters.getRawParameterValue ("output_gain")->load(), -6.0f);
    EXPECT_EQ (juce::File (f.processor.presetManager.getCurrentPreset().path).getFileNameWithoutExtension(),
               kRestoredPreset);
    EXPECT_EQ (f.processor.parametersNA.state["Preset"].toString(), kRestoredPreset);

    // A new editor opens on the restored state.
    auto& reopened = f.open();
    EXPECT_EQ (reopened.getMainPanel().getPresetBox().getComboBox().getText(), kRestoredPreset);
}
