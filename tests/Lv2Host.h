#pragma once

// A minimal LV2 host on lilv, as LV2 hosts load plugins: the bundle's description as they read it, and an instance
// run block by block with parameter messages in and out. Only the plugin build defines the bundle path.

#include <lilv/lilv.h>

// The LV2 headers and their iteration macros declare with extra parentheses that this build's warnings point out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvane_test
{
/** A lilv world that knows one bundle. */
class Lv2World
{
public:
    explicit Lv2World (const std::string& bundleFolder) : world (lilv_world_new())
    {
        const auto uri = "file://" + bundleFolder + (bundleFolder.back() == '/' ? "" : "/");
        LilvNode* bundle = lilv_new_uri (world, uri.c_str());
        lilv_world_load_bundle (world, bundle);
        lilv_node_free (bundle);
    }
    ~Lv2World() { lilv_world_free (world); }
    Lv2World (const Lv2World&) = delete;
    Lv2World& operator= (const Lv2World&) = delete;

    const LilvPlugin* plugin (const std::string& uri) const
    {
        LilvNode* node = lilv_new_uri (world, uri.c_str());
        const auto* result = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), node);
        if (result != nullptr)
            lilv_world_load_resource (world, node); // the description files the bundle points to
        lilv_node_free (node);
        return result;
    }

    /** The first value of subject's predicate as a string ("" when none). */
    std::string value (const LilvNode* subject, const char* predicateUri) const
    {
        LilvNode* predicate = lilv_new_uri (world, predicateUri);
        LilvNode* found = lilv_world_get (world, subject, predicate, nullptr);
        std::string text = found != nullptr ? lilv_node_as_string (found) : "";
        lilv_node_free (found);
        lilv_node_free (predicate);
        return text;
    }

    /** Every value of subject's predicate. The caller frees the collection. */
    LilvNodes* values (const LilvNode* subject, const char* predicateUri) const
    {
        LilvNode* predicate = lilv_new_uri (world, predicateUri);
        LilvNodes* found = lilv_world_find_nodes (world, subject, predicate, nullptr);
        lilv_node_free (predicate);
        return found;
    }

    LilvWorld* const world;
};

/** URIs to URIDs, as a host maps them. */
struct UridMap
{
    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& self = *static_cast<UridMap*> (handle);
        const auto found = self.ids.find (uri);
        if (found != self.ids.end())
            return found->second;
        self.uris.push_back (uri);
        return self.ids[uri] = static_cast<LV2_URID> (self.uris.size());
    }
    static const char* unmap (LV2_URID_Unmap_Handle handle, LV2_URID urid)
    {
        auto& self = *static_cast<UridMap*> (handle);
        return urid >= 1 && urid <= self.uris.size() ? self.uris[urid - 1].c_str() : nullptr;
    }
    LV2_URID operator() (const char* uri) { return map (this, uri); }

    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;
};

/** One running instance: stereo in and side-chain, stereo out (each readable and writable by the caller), the
    control sequences and the latency port. */
class Lv2Instance
{
public:
    static constexpr uint32_t kMaxBlock = 512;
    static constexpr uint32_t kSequenceBytes = 1 << 16;

    Lv2Instance (const Lv2World& worldToUse, const LilvPlugin* pluginToRun, double sampleRate)
        : world (worldToUse), plugin (pluginToRun)
    {
        mapFeature = { &urids, &UridMap::map };
        unmapFeature = { &urids, &UridMap::unmap };
        const auto atomInt = urids (LV2_ATOM__Int);
        options = { { LV2_OPTIONS_INSTANCE, 0, urids (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), atomInt, &maxBlock },
                    { LV2_OPTIONS_INSTANCE, 0, urids (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), atomInt, &minBlock },
                    { LV2_OPTIONS_INSTANCE, 0, urids (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), atomInt, &sequenceSize },
                    { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
        featureList = { { LV2_URID__map, &mapFeature },
                        { LV2_URID__unmap, &unmapFeature },
                        { LV2_OPTIONS__options, options.data() },
                        { LV2_BUF_SIZE__boundedBlockLength, nullptr } };
        for (auto& f : featureList)
            features.push_back (&f);
        features.push_back (nullptr);

        instance = lilv_plugin_instantiate (plugin, sampleRate, features.data());
        if (instance == nullptr)
            return;
        connectPorts();
        lilv_instance_activate (instance);
    }

    ~Lv2Instance()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
    }
    Lv2Instance (const Lv2Instance&) = delete;
    Lv2Instance& operator= (const Lv2Instance&) = delete;

    bool isValid() const noexcept { return instance != nullptr; }

    /** The URID of a parameter's property, as the plugin declares it. */
    LV2_URID parameterUrid (const std::string& pluginUri, const std::string& id) { return urids ((pluginUri + ":" + id).c_str()); }

    /** The atom types a host may send a value as. */
    enum class ValueType
    {
        floatAtom,
        intAtom,
        boolAtom
    };

    /** Queues a patch:Set for the next block, its value sent as the given atom type. */
    void set (LV2_URID property, float value, ValueType type = ValueType::floatAtom) { pending.push_back ({ property, value, type }); }

    /** The k-th audio input and output channel in port order, kMaxBlock samples each. Inputs stay as a caller
        writes them (silence unless written); outputs hold the last block run. */
    std::vector<float>& audioInput (size_t k) { return audio[audioInputs.at (k)]; }
    const std::vector<float>& audioOutput (size_t k) const { return audio[audioOutputs.at (k)]; }
    size_t numInputs() const noexcept { return audioInputs.size(); }
    size_t numOutputs() const noexcept { return audioOutputs.size(); }

    /** The size in bytes of the buffer the plugin's notification port gets from the next block on (kSequenceBytes
        at most, and until set), as from a host that gives less than the bundle asks for. */
    void setNotifyCapacity (uint32_t bytes) { notifyCapacity = std::min (bytes, kSequenceBytes); }

    /** The notifications the plugin wrote in the last block, as it left them (not checked). */
    const LV2_Atom_Sequence& notifications() const
    {
        return *reinterpret_cast<const LV2_Atom_Sequence*> (output.data());
    }

    /** Whether the plugin wrote past the notification port's capacity in the last block. */
    bool wroteBeyondNotifyCapacity() const
    {
        const auto* bytes = reinterpret_cast<const uint8_t*> (output.data());
        return std::any_of (bytes + notifyCapacity, bytes + kSequenceBytes, [] (uint8_t b) { return b != kUnwritten; });
    }

    /** Runs one block of the inputs, sending the queued messages; returns what the plugin reported, by URID. */
    std::map<LV2_URID, float> run (uint32_t numSamples = kMaxBlock)
    {
        // Input: the queued patch:Set messages. Output: an empty sequence of full capacity.
        LV2_Atom_Forge forge;
        lv2_atom_forge_init (&forge, &mapFeature);
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (input.data()), kSequenceBytes);
        LV2_Atom_Forge_Frame sequenceFrame;
        lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
        for (const auto& [property, value, type] : pending)
        {
            lv2_atom_forge_frame_time (&forge, 0);
            LV2_Atom_Forge_Frame objectFrame;
            lv2_atom_forge_object (&forge, &objectFrame, 0, urids (LV2_PATCH__Set));
            lv2_atom_forge_key (&forge, urids (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, property);
            lv2_atom_forge_key (&forge, urids (LV2_PATCH__value));
            if (type == ValueType::intAtom)
                lv2_atom_forge_int (&forge, static_cast<int32_t> (value));
            else if (type == ValueType::boolAtom)
                lv2_atom_forge_bool (&forge, value >= 0.5f);
            else
                lv2_atom_forge_float (&forge, value);
            lv2_atom_forge_pop (&forge, &objectFrame);
        }
        lv2_atom_forge_pop (&forge, &sequenceFrame);
        pending.clear();

        std::memset (output.data(), kUnwritten, kSequenceBytes);
        auto* out = reinterpret_cast<LV2_Atom_Sequence*> (output.data());
        out->atom.type = urids (LV2_ATOM__Sequence);
        out->atom.size = notifyCapacity - sizeof (LV2_Atom);

        for (const auto k : audioOutputs)
            std::fill (audio[k].begin(), audio[k].end(), 0.0f);
        lilv_instance_run (instance, numSamples);

        std::map<LV2_URID, float> reported;
        const auto patchSet = urids (LV2_PATCH__Set), propertyKey = urids (LV2_PATCH__property),
                   valueKey = urids (LV2_PATCH__value), atomFloat = urids (LV2_ATOM__Float);
        LV2_ATOM_SEQUENCE_FOREACH (out, event)
        {
            if (event->body.type != urids (LV2_ATOM__Object))
                continue;
            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
            if (object->body.otype != patchSet)
                continue;
            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            lv2_atom_object_get (object, propertyKey, &property, valueKey, &value, 0);
            if (property != nullptr && value != nullptr && value->type == atomFloat)
                reported[reinterpret_cast<const LV2_Atom_URID*> (property)->body] = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
        }
        return reported;
    }

    float latency() const noexcept { return latencyPort; }

    /** What the instance-access feature gives the plugin's UI: the instance's own handle. */
    LV2_Handle handle() const noexcept { return lilv_instance_get_handle (instance); }
    /** The URID map the instance was given, which a UI of it shares. */
    LV2_URID_Map& uridMap() noexcept { return mapFeature; }

    /** The plugin's saved state: key and value of everything it stores. */
    std::map<std::string, std::string> save()
    {
        std::map<std::string, std::string> saved;
        const auto* iface = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
        struct Context
        {
            std::map<std::string, std::string>& saved;
            UridMap& urids;
        } context { saved, urids };
        iface->save (
            lilv_instance_get_handle (instance),
            [] (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t, uint32_t) -> LV2_State_Status {
                auto& c = *static_cast<Context*> (handle);
                c.saved[UridMap::unmap (&c.urids, key)] = std::string (static_cast<const char*> (value), size);
                return LV2_STATE_SUCCESS;
            },
            &context, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
        return saved;
    }

    /** Restores a state that save returned, as a host reloading its session does. */
    void restore (const std::map<std::string, std::string>& saved)
    {
        const auto* iface = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
        struct Context
        {
            const std::map<std::string, std::string>& saved;
            UridMap& urids;
        } context { saved, urids };
        iface->restore (
            lilv_instance_get_handle (instance),
            [] (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void* {
                auto& c = *static_cast<Context*> (handle);
                const auto found = c.saved.find (UridMap::unmap (&c.urids, key));
                if (found == c.saved.end())
                    return nullptr;
                *size = found->second.size();
                *type = UridMap::map (&c.urids, LV2_ATOM__String);
                *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
                return found->second.data();
            },
            &context, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
    }

    /** Applies a preset of the bundle to the instance, as a host's preset menu does; says whether lilv found and
        loaded the preset's state. */
    bool applyPreset (const LilvNode* preset)
    {
        LilvState* state = lilv_state_new_from_world (world.world, &mapFeature, preset);
        if (state == nullptr)
            return false;
        lilv_state_restore (state, instance, nullptr, nullptr, 0, features.data());
        lilv_state_free (state);
        return true;
    }

    UridMap urids;

private:
    void connectPorts()
    {
        LilvNode* audioClass = lilv_new_uri (world.world, LV2_CORE__AudioPort);
        LilvNode* atomClass = lilv_new_uri (world.world, LV2_ATOM__AtomPort);
        LilvNode* inputClass = lilv_new_uri (world.world, LV2_CORE__InputPort);
        const auto numPorts = lilv_plugin_get_num_ports (plugin);
        controls.resize (numPorts, 0.0f);
        for (uint32_t i = 0; i < numPorts; ++i)
        {
            const auto* port = lilv_plugin_get_port_by_index (plugin, i);
            const bool isInput = lilv_port_is_a (plugin, port, inputClass);
            if (lilv_port_is_a (plugin, port, audioClass))
            {
                (isInput ? audioInputs : audioOutputs).push_back (audio.size());
                audio.emplace_back (kMaxBlock, 0.0f);
                lilv_instance_connect_port (instance, i, audio.back().data());
            }
            else if (lilv_port_is_a (plugin, port, atomClass))
                lilv_instance_connect_port (instance, i, isInput ? input.data() : output.data());
            else if (! isInput)
                lilv_instance_connect_port (instance, i, &latencyPort);
            else
            {
                // The enable switch (on) and free-wheeling (off); the plugin reads both.
                const std::string symbol = lilv_node_as_string (lilv_port_get_symbol (plugin, port));
                controls[i] = symbol == "freeWheeling" ? 0.0f : 1.0f;
                lilv_instance_connect_port (instance, i, &controls[i]);
            }
        }
        lilv_node_free (audioClass);
        lilv_node_free (atomClass);
        lilv_node_free (inputClass);
    }

    const Lv2World& world;
    const LilvPlugin* plugin;
    LV2_URID_Map mapFeature {};
    LV2_URID_Unmap unmapFeature {};
    int32_t maxBlock = kMaxBlock, minBlock = 1, sequenceSize = kSequenceBytes;
    uint32_t notifyCapacity = kSequenceBytes;
    static constexpr uint8_t kUnwritten = 0xa5; // fills the notification buffer before each block
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureList;
    std::vector<const LV2_Feature*> features;
    LilvInstance* instance = nullptr;

    std::vector<uint64_t> input = std::vector<uint64_t> (kSequenceBytes / 8), output = std::vector<uint64_t> (kSequenceBytes / 8);
    std::vector<std::vector<float>> audio;
    std::vector<size_t> audioInputs, audioOutputs; // indices into audio, in port order
    std::vector<float> controls;
    float latencyPort = -1.0f;
    struct PendingSet
    {
        LV2_URID property;
        float value;
        ValueType type;
    };
    std::vector<PendingSet> pending;
};
} // namespace orvane_test

#pragma GCC diagnostic pop
