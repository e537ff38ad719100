// What an LV2 host reads from the built bundle and receives from a running instance, checked with lilv as hosts
// load plugins: the description (parameters' ranges and named values, maintainer, preset) matches what the plugin
// does, and the host hears of restored and derived parameter values.

#include "ThreadedTest.h"
#include <gtest/gtest.h>

#include "PluginProcessor.h"

#if ORVANE_HAS_PLUGIN_BUNDLES

#include "Lv2Host.h"
#include "PlainParameterValues.h"

#include <lv2/resize-port/resize-port.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

namespace
{
using orvane_test::Lv2Instance;
using orvane_test::Lv2World;

const std::string kUri = ORVANE_LV2_URI;

std::string bundleFolder()
{
    return juce::File (ORVANE_LV2_BUNDLE).getFullPathName().toStdString();
}

/** The parameter id a property URI names (the part after the plugin URI and its colon). */
std::string idOf (const LilvNode* property)
{
    const std::string uri = lilv_node_as_uri (property);
    return uri.substr (kUri.size() + 1);
}

/** The bytes one patch:Set of a float takes in a sequence: its time stamp, the object's header, and two properties
    (key and context, then an atom whose 4-byte body, a URID or a float, is padded to 8). */
constexpr uint32_t kPatchSetEventBytes =
    sizeof (int64_t) + sizeof (LV2_Atom_Object) + 2 * (2 * sizeof (uint32_t) + sizeof (LV2_Atom) + 8);

// The LV2 iteration macros declare with extra parentheses that this build's warnings point out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"

/** The last block's notifications as a host that trusts them reads them, checked whole: the sequence lies within
    the buffer the host gave, each event within the sequence, each property within its object, and every event is
    a state:StateChanged or a patch:Set with a URID property and a float value. Returns the values by property;
    what is malformed is a test failure. */
std::map<LV2_URID, float> wholeNotifications (Lv2Instance& instance, uint32_t capacity, const std::string& when)
{
    auto& urids = instance.urids;
    const auto& sequence = instance.notifications();
    EXPECT_FALSE (instance.wroteBeyondNotifyCapacity()) << when;
    const auto isSequence = sequence.atom.type == urids (LV2_ATOM__Sequence) &&
                            sequence.atom.size >= sizeof (LV2_Atom_Sequence_Body) &&
                            sizeof (LV2_Atom) + sequence.atom.size <= capacity;
    if (!isSequence)
    {
        ADD_FAILURE() << "no sequence within the " << capacity << " bytes given (type " << sequence.atom.type
                      << ", size " << sequence.atom.size << ") " << when;
        return {};
    }

    const auto patchSet = urids (LV2_PATCH__Set), propertyKey = urids (LV2_PATCH__property),
               valueKey = urids (LV2_PATCH__value);
    const auto* sequenceEnd = reinterpret_cast<const char*> (&sequence.body) + sequence.atom.size;
    std::map<LV2_URID, float> values;
    LV2_ATOM_SEQUENCE_FOREACH (&sequence, event)
    {
        const auto* eventEnd = reinterpret_cast<const char*> (&event->body + 1) + event->body.size;
        if (reinterpret_cast<const char*> (&event->body + 1) > sequenceEnd || eventEnd > sequenceEnd)
        {
            ADD_FAILURE() << "an event runs past the end of the sequence " << when;
            break;
        }
        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
        if (event->body.type != urids (LV2_ATOM__Object) || event->body.size < sizeof (LV2_Atom_Object_Body))
        {
            ADD_FAILURE() << "an event that is no object " << when;
            break;
        }
        if (object->body.otype == urids (LV2_STATE__StateChanged) && event->body.size == sizeof (LV2_Atom_Object_Body))
            continue;
        if (object->body.otype != patchSet)
        {
            ADD_FAILURE() << "an object that is neither patch:Set nor state:StateChanged " << when;
            break;
        }
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        LV2_ATOM_OBJECT_FOREACH (object, member)
        {
            const auto* memberEnd = reinterpret_cast<const char*> (&member->value + 1);
            if (memberEnd > eventEnd || memberEnd + member->value.size > eventEnd)
            {
                ADD_FAILURE() << "a property runs past the end of its patch:Set " << when;
                break;
            }
            if (member->key == propertyKey)
                property = &member->value;
            else if (member->key == valueKey)
                value = &member->value;
            else
                ADD_FAILURE() << "a patch:Set with a key other than property and value " << when;
        }
        if (property == nullptr || value == nullptr)
        {
            ADD_FAILURE() << "a patch:Set " << (property == nullptr ? "without property" : "without value") << " "
                          << when;
            continue;
        }
        EXPECT_EQ (property->type, urids (LV2_ATOM__URID)) << when;
        EXPECT_EQ (property->size, sizeof (LV2_URID)) << when;
        EXPECT_EQ (value->type, urids (LV2_ATOM__Float)) << when;
        EXPECT_EQ (value->size, sizeof (float)) << when;
        if (property->type == urids (LV2_ATOM__URID) && value->type == urids (LV2_ATOM__Float))
            values[reinterpret_cast<const LV2_Atom_URID*> (property)->body] =
                reinterpret_cast<const LV2_Atom_Float*> (value)->body;
    }
    return values;
}
#pragma GCC diagnostic pop

/** The smallest buffer the bundle asks hosts to give its notification port (rsz:minimumSize of port "out"). */
uint32_t advertisedNotifyMinimum (const Lv2World& world, const LilvPlugin* plugin)
{
    LilvNode* symbol = lilv_new_string (world.world, "out");
    LilvNode* minimumSize = lilv_new_uri (world.world, LV2_RESIZE_PORT__minimumSize);
    const auto* port = lilv_plugin_get_port_by_symbol (plugin, symbol);
    LilvNode* found = port != nullptr ? lilv_port_get (plugin, port, minimumSize) : nullptr;
    const auto bytes = found != nullptr ? static_cast<uint32_t> (lilv_node_as_int (found)) : 0u;
    lilv_node_free (found);
    lilv_node_free (minimumSize);
    lilv_node_free (symbol);
    return bytes;
}
} // namespace

// Every named value lies where the parameter takes it: a choice's names sit at its indices 0 … n-1, within the
// declared range, so a host's drop-down sends the index of the name the user picked.
TEST (Lv2Bundle, ParameterDescriptionsMatchThePlugin)
{
    Lv2World world (bundleFolder());
    const auto* plugin = world.plugin (kUri);
    ASSERT_NE (plugin, nullptr);
    PluginProcessor direct;

    LilvNodes* writable = world.values (lilv_plugin_get_uri (plugin), LV2_PATCH__writable);
    ASSERT_GT (lilv_nodes_size (writable), 280u);
    int choices = 0;
    LILV_FOREACH (nodes, it, writable)
    {
        const auto* property = lilv_nodes_get (writable, it);
        const auto id = idOf (property);
        auto* parameter = direct.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        const auto minimum = std::stod (world.value (property, LV2_CORE__minimum));
        const auto maximum = std::stod (world.value (property, LV2_CORE__maximum));

        LilvNodes* points = world.values (property, LV2_CORE__scalePoint);
        std::map<double, std::string> named;
        LILV_FOREACH (nodes, p, points)
        {
            const auto* point = lilv_nodes_get (points, p);
            const auto value = std::stod (world.value (point, "http://www.w3.org/1999/02/22-rdf-syntax-ns#value"));
            named[value] = world.value (point, "http://www.w3.org/2000/01/rdf-schema#label");
            EXPECT_GE (value, minimum) << id;
            EXPECT_LE (value, maximum) << id;
        }
        lilv_nodes_free (points);

        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        {
            ++choices;
            ASSERT_EQ (named.size(), (size_t) choice->choices.size()) << id;
            EXPECT_EQ (minimum, 0.0) << id;
            EXPECT_EQ (maximum, choice->choices.size() - 1.0) << id;
            for (int k = 0; k < choice->choices.size(); ++k)
                EXPECT_EQ (named[(double) k], choice->choices[k].toStdString()) << id << " index " << k;
        }
    }
    lilv_nodes_free (writable);
    EXPECT_GT (choices, 40);
}

// The maintainer has a homepage and an e-mail address; the exported preset has a name and, applied by a host,
// brings an instance whose values were changed back to the plugin's defaults.
ORVANE_THREADED_TEST (Lv2Bundle, MaintainerAndPresetAreNamed)
{
    Lv2World world (bundleFolder());
    const auto* plugin = world.plugin (kUri);
    ASSERT_NE (plugin, nullptr);

    LilvNode* homepage = lilv_plugin_get_author_homepage (plugin);
    LilvNode* email = lilv_plugin_get_author_email (plugin);
    ASSERT_NE (homepage, nullptr);
    ASSERT_NE (email, nullptr);
    EXPECT_EQ (std::string (lilv_node_as_uri (homepage)).rfind ("https://", 0), 0u) << lilv_node_as_uri (homepage);
    EXPECT_EQ (std::string (lilv_node_as_uri (email)).rfind ("mailto:", 0), 0u) << lilv_node_as_uri (email);
    lilv_node_free (homepage);
    lilv_node_free (email);

    LilvNode* presetClass = lilv_new_uri (world.world, "http://lv2plug.in/ns/ext/presets#Preset");
    LilvNodes* presets = lilv_plugin_get_related (plugin, presetClass);
    ASSERT_GE (lilv_nodes_size (presets), 1u);
    LILV_FOREACH (nodes, it, presets)
    {
        const auto* preset = lilv_nodes_get (presets, it);
        lilv_world_load_resource (world.world, preset);
        EXPECT_FALSE (world.value (preset, "http://www.w3.org/2000/01/rdf-schema#label").empty())
            << lilv_node_as_uri (preset);

        // Values a host changed, then the preset: the host hears every one of them back at its default.
        Lv2Instance instance (world, plugin, 48000.0);
        ASSERT_TRUE (instance.isValid());
        instance.run();
        PluginProcessor direct;
        const std::pair<const char*, float> changed[] = {{"output_gain", -6.0f}, {"f_type00", 1.0f}, {"freq03", 5000.0f}};
        for (const auto& [id, value] : changed)
        {
            ASSERT_NE (direct.parameters.getParameter (id)->getDefaultValue(),
                       direct.parameters.getParameter (id)->convertTo0to1 (value)) << id << " moves off its default";
            instance.set (instance.parameterUrid (kUri, id), value);
        }
        instance.run();
        ASSERT_TRUE (instance.applyPreset (preset)) << lilv_node_as_uri (preset);
        const auto reported = instance.run();
        for (const auto& [id, value] : changed)
        {
            auto* parameter = direct.parameters.getParameter (id);
            const auto heard = reported.find (instance.parameterUrid (kUri, id));
            ASSERT_NE (heard, reported.end()) << id << " is reported after the preset";
            EXPECT_NEAR (heard->second, parameter->convertFrom0to1 (parameter->getDefaultValue()), 1e-3f) << id;
        }
    }
    lilv_nodes_free (presets);
    lilv_node_free (presetClass);
}

// After a session reload the host's controls show the restored values (the plugin reports them), a host's
// drop-down index reaches the plugin as that choice, and values the plugin derives itself (flux's knee width)
// are reported as they change.
ORVANE_THREADED_TEST (Lv2Bundle, TheHostHearsRestoredAndDerivedValues)
{
    Lv2World world (bundleFolder());
    const auto* plugin = world.plugin (kUri);
    ASSERT_NE (plugin, nullptr);

    std::map<std::string, std::string> session;
    {
        Lv2Instance original (world, plugin, 48000.0);
        ASSERT_TRUE (original.isValid());
        original.run();
        original.set (original.parameterUrid (kUri, "output_gain"), -6.0f);
        original.set (original.parameterUrid (kUri, "f_type00"), 1.0f); // "Low Shelf" from a drop-down
        original.run();
        session = original.save();
    }
    ASSERT_FALSE (session.empty());

    Lv2Instance reloaded (world, plugin, 48000.0);
    ASSERT_TRUE (reloaded.isValid());
    reloaded.run();
    reloaded.restore (session);
    const auto reported = reloaded.run();
    const auto gain = reported.find (reloaded.parameterUrid (kUri, "output_gain"));
    ASSERT_NE (gain, reported.end()) << "the restored output gain is reported to the host";
    EXPECT_FLOAT_EQ (gain->second, -6.0f);
    const auto type = reported.find (reloaded.parameterUrid (kUri, "f_type00"));
    ASSERT_NE (type, reported.end());
    EXPECT_FLOAT_EQ (type->second, 1.0f);
    EXPECT_EQ (reloaded.latency(), 528.0f);

    // A derived value reaches the host once the plugin's message thread has announced it.
    reloaded.set (reloaded.parameterUrid (kUri, "flux03"), 0.9f);
    const auto knee = reloaded.parameterUrid (kUri, "knee_width03");
    bool heard = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (! heard && std::chrono::steady_clock::now() < giveUp)
    {
        heard = reloaded.run().count (knee) != 0;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    EXPECT_TRUE (heard) << "the knee width derived from flux is reported";
}

// A host that learns parameter values only from the plugin's notifications hears every one of them, with its true
// value, in the first block after instantiation, and again after a state restore, unchanged values included.
ORVANE_THREADED_TEST (Lv2Bundle, EveryValueIsAnnouncedAfterInstantiationAndRestore)
{
    Lv2World world (bundleFolder());
    const auto* plugin = world.plugin (kUri);
    ASSERT_NE (plugin, nullptr);
    PluginProcessor truth;
    auto expected = orvane_test::plainParameterValues (truth);
    ASSERT_GT (expected.size(), 200u);
    ASSERT_GE (expected.at ("freq00"), 10.0f) << "a value a host showing 0 would get wrong";

    Lv2Instance instance (world, plugin, 48000.0);
    ASSERT_TRUE (instance.isValid());
    const auto checkAllAnnounced = [&] (const std::map<LV2_URID, float>& reported, const char* when)
    {
        int missing = 0;
        for (const auto& [id, value] : expected)
        {
            const auto found = reported.find (instance.parameterUrid (kUri, id));
            if (found == reported.end())
                ++missing;
            else
                EXPECT_NEAR (found->second, value, 1e-4f * std::max (1.0f, std::abs (value))) << id << " " << when;
        }
        EXPECT_EQ (missing, 0) << "of " << expected.size() << " parameters not announced " << when;
    };
    checkAllAnnounced (instance.run(), "in the first block");

    instance.set (instance.parameterUrid (kUri, "output_gain"), -6.0f);
    instance.run();
    expected["output_gain"] = -6.0f;
    const auto saved = instance.save();
    for (int block = 0; block < 4; ++block)
        instance.run();
    // The same state again: no value changes, so only the restore itself can make the plugin speak of each.
    instance.restore (saved);
    checkAllAnnounced (instance.run(), "after a state restore");
}

// A host whose notification buffer is smaller than the burst of every value (after instantiation and after a state
// restore) hears each value, exactly, over the blocks that follow: every block holds only whole events within the
// buffer, a block that leaves values for later is full, and a buffer too small for a single event carries an empty
// sequence without losing a value. A host that gives what the bundle asks for hears the whole burst in one block.
ORVANE_THREADED_TEST (Lv2Bundle, ANotificationBufferSmallerThanTheBurstGetsEveryValueWhole)
{
    Lv2World world (bundleFolder());
    const auto* plugin = world.plugin (kUri);
    ASSERT_NE (plugin, nullptr);
    PluginProcessor truth;
    const auto expected = orvane_test::plainParameterValues (truth);
    const auto minimum = advertisedNotifyMinimum (world, plugin);
    ASSERT_GT (minimum, sizeof (LV2_Atom_Sequence) + expected.size() * kPatchSetEventBytes)
        << "the burst fits the advertised buffer";
    constexpr uint32_t kSmallerThanOneEvent = 64;
    ASSERT_LT (kSmallerThanOneEvent, sizeof (LV2_Atom_Sequence) + kPatchSetEventBytes);

    const struct
    {
        const char* name;
        uint32_t capacity;
        int blocksSmallerThanOneEventFirst;
    } cases[] = {
        {"4 KB", 4096, 0},
        // Its end is off a 64-bit boundary: room for a value's float where its padding has none.
        {"1030 bytes", 1030, 0},
        {"64 bytes for three blocks, then 4 KB", 4096, 3},
        {"the bundle's minimum", minimum, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Lv2Instance instance (world, plugin, 48000.0);
        ASSERT_TRUE (instance.isValid());

        // Runs blocks until every value was heard (each block with room for an event carries one while any is due)
        // and returns how many it took.
        const auto hearBurst = [&] (const char* when)
        {
            std::map<LV2_URID, float> heard;
            const auto due = [&]
            {
                return std::count_if (expected.begin(), expected.end(),
                                      [&] (const auto& entry)
                                      { return heard.count (instance.parameterUrid (kUri, entry.first)) == 0; });
            };
            int blocks = 0;
            while (due() > 0 && blocks <= (int)expected.size())
            {
                instance.run();
                ++blocks;
                const auto values = wholeNotifications (instance, c.capacity,
                                                        std::string (when) + ", block " + std::to_string (blocks));
                for (const auto& [property, value] : values)
                    heard[property] = value;
                // The wrapper keeps the size of an atom header back: it takes the size the host gives for the
                // sequence's body as that of the whole buffer.
                const auto unused = c.capacity - sizeof (LV2_Atom) - instance.notifications().atom.size;
                if (due() > 0 && unused >= kPatchSetEventBytes + sizeof (LV2_Atom))
                {
                    ADD_FAILURE() << unused << " bytes left unused while values wait, " << when << ", block " << blocks;
                    break;
                }
            }
            EXPECT_EQ (due(), 0) << "of " << expected.size() << " values never heard " << when;
            for (const auto& [id, value] : expected)
            {
                const auto found = heard.find (instance.parameterUrid (kUri, id));
                if (found != heard.end())
                {
                    EXPECT_FLOAT_EQ (found->second, value) << id << " " << when;
                }
            }
            return blocks;
        };

        if (c.blocksSmallerThanOneEventFirst > 0)
        {
            instance.setNotifyCapacity (kSmallerThanOneEvent);
            for (int block = 1; block <= c.blocksSmallerThanOneEventFirst; ++block)
            {
                instance.run();
                const auto when =
                    "in block " + std::to_string (block) + " of " + std::to_string (kSmallerThanOneEvent) + " bytes";
                EXPECT_TRUE (wholeNotifications (instance, kSmallerThanOneEvent, when).empty()) << when;
                EXPECT_EQ (instance.notifications().atom.size, sizeof (LV2_Atom_Sequence_Body))
                    << "an empty sequence " << when;
            }
        }
        instance.setNotifyCapacity (c.capacity);
        const auto blocksAfterInstantiation = hearBurst ("after instantiation");
        instance.restore (instance.save());
        const auto blocksAfterRestore = hearBurst ("after a state restore");
        if (c.capacity >= minimum)
        {
            EXPECT_EQ (blocksAfterInstantiation, 1);
            EXPECT_EQ (blocksAfterRestore, 1);
        }
        std::cout << "[ LV2 notify ] " << c.name << ": the burst of " << expected.size() << " values took "
                  << blocksAfterInstantiation << " blocks after instantiation, " << blocksAfterRestore
                  << " after a restore\n";
    }
}

#endif
