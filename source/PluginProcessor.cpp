#include "PluginProcessor.h"

#include "PluginEditor.h"
#include "gui/ModalPresetSavePrompts.h"

#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"
#include "parameters/StateParameters.h"
#include "state/HostState.h"
#include "state/TreeValues.h"

namespace
{
using kwdsp::buffer::BusRouting;

// The work buffer holds at least this many samples, so ordinary hosts that send a block a little longer than
// announced are processed in one piece; longer blocks go through in pieces of the work buffer's size.
constexpr int kReservedBlockSamples = 8192;

// The factory preset that the processor's one program stands for.
constexpr const char* kDefaultProgram = "Default";

size_t fftOrderFromState (juce::AudioProcessorValueTreeState& state)
{
    const auto* value = state.getRawParameterValue (kwstate::ffTOrder::ID);
    const auto index = value != nullptr ? static_cast<size_t> (juce::jmax (0.0f, value->load())) : 1;
    const auto& orders = kwstate::ffTOrder::orders;
    return static_cast<size_t> (orders[juce::jmin (index, orders.size() - 1)]);
}
} // namespace

PluginProcessor::PluginProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Aux", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "OrvaneParameters", kwp::getParameterLayout()),
      parametersNA (dummyProcessor, nullptr, "OrvaneParametersNA", kwstate::getNAParameterLayout()),
      state (dummyProcessor, nullptr, "OrvaneState", kwstate::getStateParameterLayout()),
      presetManager (parameters, parametersNA),
      controller (*this, parameters, presetManager, fftOrderFromState (state)),
      filtersAttach (*this, parameters, parametersNA, controller, presetManager),
      soloAttach (*this, parameters, controller),
      choreAttach (*this, parameters, parametersNA, controller),
      bandRules (parameters, parametersNA, presetManager.access)
{
    applicationSettings->configureStorage();

    // A band rule sets values without telling their listeners; the engine takes them at once.
    bandRules.onValuesSet = [this] (size_t band) {
        filtersAttach.refreshBand (band);
        soloAttach.refreshBand (band);
    };
    // A load sets every value as stored: what was still to follow from the values before it is dropped. When it
    // ends, the rules other threads asked for meanwhile (host automation) act as far as the load left them
    // anything, and the engine takes whatever it acted on that the load replaced without a write.
    auto& access = presetManager.access;
    access.onLoadStarted = [this] {
        bandRules.loadStarted();
        filtersAttach.cancelAnnouncements();
    };
    access.onLoadEnded = [this] {
        bandRules.loadEnded();
        filtersAttach.refreshEngine();
    };
    presetManager.addPendingValues = [this] (juce::ValueTree& hostCopy, juce::ValueTree& naCopy) {
        bandRules.addPendingTo (hostCopy, naCopy);
    };
    presetManager.onPresetLoaded = [this] {
        controller.syncParaHelpersAfterPresetLoad();
        controller.requestJumpToTargets();
    };
    presetManager.createSavePrompts = [] { return std::make_unique<kwgui::ModalPresetSavePrompts>(); };
    presetManager.loadMainPreset (kDefaultProgram);

    for (auto& band : controller.filters)
    {
        band.setSavedAttack (band.getAttack());
        band.setSavedRelease (band.getRelease());
    }
}

PluginProcessor::~PluginProcessor()
{
    // A host may destroy the plugin off the message thread while that thread still runs the trees' timers and
    // our async updates; they must not run against members half destroyed.
    messageThreadParking.park();
    presetManager.onPresetLoaded = nullptr;
    presetManager.addPendingValues = nullptr;
    presetManager.access.onLoadStarted = nullptr;
    presetManager.access.onLoadEnded = nullptr;
}

const juce::String PluginProcessor::getName() const
{
    return "Orvane";
}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return BusRouting::isLayoutSupported (layouts);
}

void PluginProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    samplesPerBlock = juce::jmax (1, samplesPerBlock);
    workCapacity = juce::jmax (samplesPerBlock, kReservedBlockSamples);
    doubleBuffer.setSize (BusRouting::kWorkChannels, workCapacity);
    doubleBuffer.setSize (BusRouting::kWorkChannels, samplesPerBlock, false, false, true);
    doubleBuffer.clear();

    controller.prepare ({ sampleRate, static_cast<juce::uint32> (samplesPerBlock), 4 });


    busLayout = BusRouting::layoutFor (*this);
    controller.setSideChainInputPresent (BusRouting::hasSideChain (busLayout));
}

void PluginProcessor::releaseResources() {}

template <typename SampleType>
void PluginProcessor::processRouted (juce::AudioBuffer<SampleType>& buffer, bool bypassed)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto total = buffer.getNumSamples();
    const auto layout = busLayout;
    // A host that changed its layout without preparing again gets its audio back untouched rather than
    // having channels read that are not there.
    if (total == 0 || !BusRouting::isSupported (layout) ||
        buffer.getNumChannels() < BusRouting::hostChannelsFor (layout))
        return;

    // A host block longer than the work buffer is walked in pieces of the work buffer's size, so the audio thread
    // never allocates whatever the host sends.
    for (int start = 0; start < total; start += workCapacity)
    {
        juce::AudioBuffer<SampleType> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                             juce::jmin (workCapacity, total - start));
        processPiece (piece, layout, bypassed);
    }
}

template <typename SampleType>
void PluginProcessor::processPiece (juce::AudioBuffer<SampleType>& piece, BusRouting::Layout layout, bool bypassed)
{
    const auto n = piece.getNumSamples();
    if constexpr (std::is_same_v<SampleType, double>)
    {
        if (BusRouting::isInWorkOrder (layout) && !bypassed)
        {
            BusRouting::sanitise (piece);
            controller.process (piece);
            return;
        }
    }

    doubleBuffer.setSize (BusRouting::kWorkChannels, n, false, false, true);
    BusRouting::copyIn (layout, piece, doubleBuffer, n);
    controller.process (doubleBuffer, bypassed);
    BusRouting::copyBack (layout, doubleBuffer, piece, n);
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processRouted (buffer, false);
}

void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processRouted (buffer, false);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processRouted (buffer, true);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processRouted (buffer, true);
}

void PluginProcessor::setCurrentProgram (int index)
{
    if (index == 0)
        presetManager.loadMainPreset (kDefaultProgram);
}

const juce::String PluginProcessor::getProgramName (int index)
{
    return index == 0 ? juce::String (kDefaultProgram) : juce::String();
}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new PluginEditor (*this);
}

bool PluginProcessor::hasEditor() const
{
    return true;
}

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // What plays now: the values the parameters hold, including values the engine has set and the message thread
    // has not yet announced, and what the band rules will write, with the preset they came with; never a load half
    // done (the snapshot takes all of it in one hold of the state lock).
    const auto copy = presetManager.snapshot();
    kwstate::HostState::write (copy.parameters, copy.parametersNA, copy.presetPath, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto root = kwstate::HostState::read (data, sizeInBytes);
    if (! root.isValid())
        return;

    // Nothing is derived while the stored values come back: they stand exactly as they were saved.
    const kwstate::StateAccess::ScopedLoad load (presetManager.access);

    // A tree that is missing from the block keeps its current values instead of becoming invalid. Each tree comes in
    // as a tree of its own, not as a child of the block's root: the message thread's tree timers walk up from a
    // parameter through its tree's parents, and dropping the root here would tell the trees' listeners of a new parent.
    const auto hostTree = root.getChildWithName (parameters.state.getType()).createCopy();
    if (hostTree.isValid())
        kwstate::TreeValues::replaceState (parameters, hostTree);

    auto naTree = root.getChildWithName (parametersNA.state.getType()).createCopy();
    if (! naTree.isValid())
    {
        controller.syncParaHelpersAfterPresetLoad();
        controller.requestJumpToTargets();
        return;
    }

    // The live tree's "Preset" is the preset's name: it comes in with the tree, so no listener of the live tree runs
    // on this thread for it. The current preset, which the editor reads on the message thread, changes under the
    // state lock that the load holds.
    const auto path = naTree.getProperty ("Preset").toString();
    const auto stem = juce::File::isAbsolutePath (path)
                          ? juce::File (path).getFileNameWithoutExtension()
                          : path.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false);
    naTree.setProperty ("Preset", stem, nullptr);
    kwstate::TreeValues::replaceState (parametersNA, naTree);
    presetManager.setCurrentPreset (path, applicationSettings->factoryPresetNames.contains (stem));

    controller.syncParaHelpersAfterPresetLoad();
    // The restored sound starts at once; only later changes glide.
    controller.requestJumpToTargets();
}
