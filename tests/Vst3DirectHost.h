/*
 * Drives a VST3 bundle from loading to unloading: a Vst3Module opens the library and yields its
 * factory, a Vst3Effect creates one component from that factory, and Vst3Buses and
 * Vst3ParameterChanges supply the audio and parameter points of each process call. The module must
 * outlive its effects, since its destructor unloads the code their release calls run. Failed
 * loading or creation throws nothing but leaves pointers null, so check factory and isReady()
 * first. Then call setUp, arrange buses through the public pointers, activate, optionally
 * startProcessing, and process.
 */
#pragma once

// A minimal VST3 host on the SDK's interfaces alone, for calls JUCE's hosting classes never make: it loads the built
// bundle's module, creates the component and drives it call by call, the way real hosts do, including processing
// with channel counts the plug-in did not agree to.

#include <juce_core/juce_core.h>

// Silences these warnings for the SDK headers alone; the matching END macro restores them for the
// host code below.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wzero-as-null-pointer-constant",
                                     "-Wsign-conversion", "-Wconversion", "-Wextra-semi", "-Wunused-parameter")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/vstspeaker.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

namespace orvane_test
{
/** The bundle's shared library, entered for as long as the object lives. */
class Vst3Module
{
public:
    // Each failing step leaves the later members null or false, and the destructor undoes just the
    // steps that succeeded.
    explicit Vst3Module (const juce::File& bundle)
    {
        // The library carries the bundle's name: for Foo.vst3 this gives
        // Foo.vst3/Contents/x86_64-linux/Foo.so.
        const auto library =
            bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
        // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
        // keeps the plug-in's symbols out of the lookup for libraries loaded later.
        handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;
        using EntryFunction = bool (*) (void*);
        using FactoryFunction = Steinberg::IPluginFactory* (*)();
        const auto entry = reinterpret_cast<EntryFunction> (dlsym (handle, "ModuleEntry"));
        const auto getFactory = reinterpret_cast<FactoryFunction> (dlsym (handle, "GetPluginFactory"));
        // A missing or failing ModuleEntry leaves entered false, so the factory is not asked for
        // and ModuleExit is not called later.
        entered = entry != nullptr && entry (handle);
        if (entered && getFactory != nullptr)
            factory = getFactory();
    }

    ~Vst3Module()
    {
        // Undoes loading in reverse: the factory's code lives in the library, so its release must
        // come before ModuleExit and dlclose.
        if (factory != nullptr)
            factory->release();
        using ExitFunction = bool (*)();
        if (entered)
            if (const auto exit = reinterpret_cast<ExitFunction> (dlsym (handle, "ModuleExit")))
                exit();
        if (handle != nullptr)
            dlclose (handle);
    }

    // A copy would release the factory and close the handle a second time.
    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

    /** The class identifier of the module's audio effect; false when it has none. */
    bool findEffectClass (Steinberg::TUID cid) const
    {
        if (factory == nullptr)
            return false;
        // Takes the first class whose category is the audio effect one and skips others; cid is
        // written only when this returns true.
        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo info;
            if (factory->getClassInfo (i, &info) == Steinberg::kResultOk &&
                std::strcmp (info.category, kVstAudioEffectClass) == 0)
            {
                // A TUID is an array, which a parameter receives as a pointer, so the size is
                // taken from the type and not from cid.
                std::memcpy (cid, info.cid, sizeof (Steinberg::TUID));
                return true;
            }
        }
        return false;
    }

    // Owned by the module and null unless the library loaded and its entry succeeded.
    Steinberg::IPluginFactory* factory = nullptr;

private:
    void* handle = nullptr;
    bool entered = false;
};

/** The parameter changes a host hands to one process call: one point per parameter at the block's start. */
class Vst3ParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
    // Fill the list before the process call: growing the vector can move the queues and invalidate
    // pointers from getParameterData. Adding the same id twice makes two queues.
    void add (Steinberg::Vst::ParamID id, double normalised) { queues.push_back ({id, normalised}); }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return (Steinberg::int32)queues.size(); }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &queues[(size_t)index] : nullptr;
    }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&,
                                                                   Steinberg::int32& index) override
    {
        // The plug-in can only read this list, so a request for a new queue gets null.
        index = 0;
        return nullptr;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID asked, void** object) override
    {
        return answer (this, asked, Steinberg::Vst::IParameterChanges_iid, object);
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    /** Host objects live on the host's stack: their reference counts are not needed. */
    static Steinberg::tresult answer (Steinberg::FUnknown* self, const Steinberg::TUID asked, const Steinberg::TUID own,
                                      void** object)
    {
        // Accepts the object's own interface or the FUnknown base; for anything else the caller
        // gets kNoInterface and a null pointer.
        const bool known = Steinberg::FUnknownPrivate::iidEqual (asked, own) ||
                           Steinberg::FUnknownPrivate::iidEqual (asked, Steinberg::FUnknown_iid);
        *object = known ? self : nullptr;
        return known ? Steinberg::kResultOk : Steinberg::kNoInterface;
    }

    struct Queue final : public Steinberg::Vst::IParamValueQueue
    {
        Queue (Steinberg::Vst::ParamID idToUse, double valueToUse) : id (idToUse), value (valueToUse) {}

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return 1; }
        // Index 0 is the only point, at sample offset 0; another index fails and leaves offset and
        // v untouched.
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset,
                                                Steinberg::Vst::ParamValue& v) override
        {
            if (index != 0)
                return Steinberg::kResultFalse;
            offset = 0;
            v = value;
            return Steinberg::kResultTrue;
        }
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue,
                                                Steinberg::int32& index) override
        {
            index = 0;
            return Steinberg::kResultFalse;
        }
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID asked, void** object) override
        {
            return answer (this, asked, Steinberg::Vst::IParamValueQueue_iid, object);
        }
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        Steinberg::Vst::ParamID id;
        double value;
    };

    std::vector<Queue> queues;
};

/** A host's audio buses for process calls: per bus its channels' samples and the pointer list the plug-in gets. */
template <typename FloatType>
class Vst3Buses
{
public:
    // Builds zeroed samples for every bus first, then points the SDK structures at them. Channel
    // counts {2, 0} give two buses, the second with no channels, which is how an inactive
    // side-chain is passed.
    Vst3Buses (const std::vector<int>& channelsPerBus, int numSamplesToUse) : numSamples (numSamplesToUse)
    {
        for (const auto channels : channelsPerBus)
            samples.emplace_back ((size_t)channels, std::vector<FloatType> ((size_t)numSamples, FloatType()));
        pointers.resize (samples.size());
        buses.resize (samples.size());
        for (size_t b = 0; b < samples.size(); ++b)
        {
            for (auto& channel : samples[b])
                pointers[b].push_back (channel.data());
            // The pointer list's address is taken only once all the bus's channels are in it,
            // since push_back may move the list.
            buses[b].numChannels = (Steinberg::int32)samples[b].size();
            if constexpr (std::is_same_v<FloatType, double>)
                buses[b].channelBuffers64 = pointers[b].data();
            else
                buses[b].channelBuffers32 = pointers[b].data();
        }
    }

    FloatType* channel (int bus, int index) { return samples[(size_t)bus][(size_t)index].data(); }
    int channelCount (int bus) const { return (int)samples[(size_t)bus].size(); }
    int busCount() const { return (int)buses.size(); }
    // The pointers inside lead to this object's own vectors, so it must outlive the process call.
    Steinberg::Vst::AudioBusBuffers* data() { return buses.empty() ? nullptr : buses.data(); }

    const int numSamples;

private:
    std::vector<std::vector<std::vector<FloatType>>> samples;
    std::vector<std::vector<FloatType*>> pointers;
    std::vector<Steinberg::Vst::AudioBusBuffers> buses;
};

/** One instance of the module's effect: its component and audio processor, released in a host's order. */
class Vst3Effect
{
public:
    // If initialize fails, component stays set but processor stays null: isReady() is false and
    // the destructor releases the component without terminating it.
    explicit Vst3Effect (Vst3Module& module)
    {
        Steinberg::TUID cid;
        if (!module.findEffectClass (cid))
            return;
        void* object = nullptr;
        if (module.factory->createInstance (cid, Steinberg::Vst::IComponent_iid, &object) != Steinberg::kResultOk ||
            object == nullptr)
            return;
        component = static_cast<Steinberg::Vst::IComponent*> (object);
        if (component->initialize (nullptr) != Steinberg::kResultOk)
            return;
        initialised = true;
        object = nullptr;
        // queryInterface hands over a reference of its own, which the destructor releases
        // separately from the component's.
        if (component->queryInterface (Steinberg::Vst::IAudioProcessor_iid, &object) == Steinberg::kResultOk)
            processor = static_cast<Steinberg::Vst::IAudioProcessor*> (object);
    }

    ~Vst3Effect()
    {
        // Processing and activation end first, then the processor reference goes, and terminate
        // runs before the component's last reference is dropped.
        stop();
        if (processor != nullptr)
            processor->release();
        if (initialised)
            component->terminate();
        if (component != nullptr)
            component->release();
    }

    Vst3Effect (const Vst3Effect&) = delete;
    Vst3Effect& operator= (const Vst3Effect&) = delete;

    bool isReady() const { return component != nullptr && processor != nullptr; }

    /** setupProcessing: the rate, longest block and sample size of the process calls to come. */
    bool setUp (double sampleRate, int maxBlock, Steinberg::int32 sampleSize)
    {
        Steinberg::Vst::ProcessSetup setup{};
        setup.processMode = Steinberg::Vst::kRealtime;
        setup.symbolicSampleSize = sampleSize;
        setup.maxSamplesPerBlock = maxBlock;
        setup.sampleRate = sampleRate;
        // Kept so that each process call announces the same sample size as the set-up.
        symbolicSampleSize = sampleSize;
        return processor->setupProcessing (setup) == Steinberg::kResultOk;
    }

    /** setActive: the plug-in prepares on activation. */
    bool activate (bool shouldBeActive)
    {
        // The flag changes only when the plug-in accepts, so stop() deactivates only what was
        // really activated.
        if (component->setActive (shouldBeActive) != Steinberg::kResultOk)
            return false;
        active = shouldBeActive;
        return true;
    }

    /** setProcessing (true); not every host calls it. */
    void startProcessing()
    {
        processor->setProcessing (true);
        processing = true;
    }

    // Undoes startProcessing before activate and clears both flags, so a further call, such as the
    // destructor's, does nothing.
    void stop()
    {
        if (processing)
            processor->setProcessing (false);
        if (active)
            component->setActive (false);
        processing = active = false;
    }

    /** One process call with the host's buses; numSamples is the buses' length. */
    template <typename FloatType>
    Steinberg::tresult process (Vst3Buses<FloatType>& inputs, Vst3Buses<FloatType>& outputs,
                                Steinberg::Vst::IParameterChanges* changes = nullptr)
    {
        // FloatType must match the sample size given to setUp: double for kSample64, float for
        // kSample32. The length comes from the inputs, so the outputs need at least as many
        // samples.
        Steinberg::Vst::ProcessData data;
        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = symbolicSampleSize;
        data.numSamples = inputs.numSamples;
        data.numInputs = inputs.busCount();
        data.numOutputs = outputs.busCount();
        data.inputs = inputs.data();
        data.outputs = outputs.data();
        data.inputParameterChanges = changes;
        return processor->process (data);
    }

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;

private:
    bool initialised = false;
    bool active = false;
    bool processing = false;
    Steinberg::int32 symbolicSampleSize = Steinberg::Vst::kSample32;
};

/** The identifier JUCE's VST3 wrapper gives a parameter: the hash of its identifier with the top bit cleared. */
inline Steinberg::Vst::ParamID vst3ParameterId (const juce::String& parameterId)
{
    // hashCode() is signed; the cast and mask keep its low 31 bits, so a hash of -2 (0xfffffffe)
    // becomes 0x7ffffffe.
    return static_cast<Steinberg::Vst::ParamID> (parameterId.hashCode()) & 0x7fffffffu;
}
} // namespace orvane_test
