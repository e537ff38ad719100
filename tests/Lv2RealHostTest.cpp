// The built LV2 inside a real LV2 host: jalv's GTK front end with its generic controls, on JACK's dummy backend,
// dumping every message the plugin sends to the host's interface. A host whose controls learn values only from
// these messages must hear each parameter's true value after instantiation, not show 0 until one happens to move.

#include <gtest/gtest.h>

#include "PluginProcessor.h"

#if ORVANE_HAS_PLUGIN_BUNDLES

#include "ExternalProcess.h"
#include "PlainParameterValues.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>

namespace
{
using orvane_test::ExternalProcess;

const std::string kRealHostUri = ORVANE_LV2_URI;

bool hasProgram (const std::string& name)
{
    ExternalProcess which ({ "sh", "-c", "command -v " + name }, {});
    return which.waitForExit (20000) == 0;
}

/** The first value the dump shows for each parameter id, from jalv's "patch:property <uri> ; patch:value "v"". */
std::map<std::string, float> announcedValues (const std::string& dump)
{
    std::map<std::string, float> values;
    const std::string propertyTag = "patch:property <" + kRealHostUri + ":", valueTag = "patch:value \"";
    for (auto at = dump.find (propertyTag); at != std::string::npos; at = dump.find (propertyTag, at + 1))
    {
        const auto idStart = at + propertyTag.size(), idEnd = dump.find ('>', idStart);
        const auto valueAt = dump.find (valueTag, idEnd);
        const auto nextProperty = dump.find (propertyTag, idStart);
        if (idEnd == std::string::npos || valueAt == std::string::npos || valueAt > nextProperty)
            continue;
        const auto valueStart = valueAt + valueTag.size(), valueEnd = dump.find ('"', valueStart);
        if (valueEnd == std::string::npos)
            continue; // not written out completely yet
        values.emplace (dump.substr (idStart, idEnd - idStart), std::stof (dump.substr (valueStart, valueEnd - valueStart)));
    }
    return values;
}

std::string tail (const std::string& text)
{
    return text.size() > 2000 ? "…" + text.substr (text.size() - 2000) : text;
}
} // namespace

// Runs in the window pass: jalv's GTK window opens on the shared display.
TEST (Lv2HostOnScreen, JalvHearsEveryParameterValueAfterInstantiation)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "jalv's GTK front end needs a display (run under xvfb-run -a)";
    for (const char* program : { "jackd", "jack_wait", "jalv.gtk3", "stdbuf" })
        ASSERT_TRUE (hasProgram (program)) << program << " is missing: scripts/install-deps.sh installs it";

    PluginProcessor truth;
    const auto expected = orvane_test::plainParameterValues (truth);
    ASSERT_GT (expected.size(), 200u);
    ASSERT_GE (expected.at ("freq00"), 10.0f) << "a value a host showing 0 would get wrong";

    // A server of our own, so that tests and other JACK users on the machine never meet.
    static int serial = 0;
    const auto server = "orvane-test-" + std::to_string (getpid()) + "-" + std::to_string (++serial);
    const std::vector<std::string> onOurServer { "JACK_DEFAULT_SERVER=" + server, "JACK_NO_START_SERVER=1" };

    ExternalProcess jackd ({ "jackd", "--no-realtime", "-n", server, "-d", "dummy", "-r", "48000", "-p", "512" },
                           { "JACK_NO_AUDIO_RESERVATION=1" });
    ASSERT_TRUE (jackd.started());
    ExternalProcess wait ({ "jack_wait", "-s", server, "-w", "-t", "30" }, onOurServer);
    ASSERT_EQ (wait.waitForExit (40000), 0) << "the JACK server did not come up:\n" << tail (jackd.output());

    auto environment = onOurServer;
    environment.push_back ("LV2_PATH=" + juce::File (ORVANE_LV2_BUNDLE).getParentDirectory().getFullPathName().toStdString());
    // Line-buffered, so that each message is in the file as soon as jalv prints it.
    ExternalProcess jalv ({ "stdbuf", "-oL", "jalv.gtk3", "--dump", "--generic-ui", kRealHostUri }, environment);
    ASSERT_TRUE (jalv.started());

    const bool all = jalv.waitForOutput (
        [&] (const std::string& dump)
        {
            const auto heard = announcedValues (dump);
            for (const auto& entry : expected)
                if (heard.count (entry.first) == 0)
                    return false;
            return true;
        },
        60000);

    const auto dump = jalv.output();
    const auto heard = announcedValues (dump);
    int missing = 0;
    for (const auto& [id, value] : expected)
    {
        const auto found = heard.find (id);
        if (found == heard.end())
            ++missing;
        else
            EXPECT_NEAR (found->second, value, 1e-4f * std::max (1.0f, std::abs (value))) << id;
    }
    EXPECT_TRUE (all) << missing << " of " << expected.size() << " parameters never announced; jalv wrote:\n" << tail (dump);
    EXPECT_EQ (missing, 0);

    EXPECT_TRUE (jalv.stop()) << "jalv did not end when asked";
    EXPECT_TRUE (jackd.stop()) << "jackd did not end when asked";
}

#endif
