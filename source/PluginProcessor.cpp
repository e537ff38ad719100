#include "PluginProcessor.h"

#include "PluginEditor.h"
#include "gui/ModalPresetSavePrompts.h"

#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"
#include "parameters/StateParameters.h"
#include "state/HostState.h"

namespace
{
using kwdsp::buffer::BusRouting;

// The work buffer is reserved for at least this many samples, so ordinary hosts that send a block a little
// longer than announced never make the audio thread allocate.
constexpr int kReservedBlockSamples = 8192;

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
      choreAttach (*this, parameters, parametersNA, controller)
{
    applicationSettings->configureStorage();
    presetManager.onPresetLoaded = [this] { controller.syncParaHelpersAfterPresetLoad(); };
    presetManager.createSavePrompts = [] { return std::make_unique<kwgui::ModalPresetSavePrompts>(); };
    presetManager.loadMainPreset ("Default");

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
    if (doubleBuffer.getNumChannels() != BusRouting::kWorkChannels || doubleBuffer.getNumSamples() != samplesPerBlock)
    {
        doubleBuffer.setSize (BusRouting::kWorkChannels, juce::jmax (samplesPerBlock, kReservedBlockSamples));
        doubleBuffer.setSize (BusRouting::kWorkChannels, samplesPerBlock, false, false, true);
    }
    doubleBuffer.clear();

    controller.prepare ({ sampleRate, static_cast<juce::uint32> (samplesPerBlock), 4 });

    // Room for the longest latency the parameters allow at this rate: the whole look-ahead plus a sub-block.
    const auto maxLatency = static_cast<int> (sampleRate * (kwp::Controller<double>::kMaxLookaheadMs * 0.001)) + 1
                            + controller.getSubBlockSize();
    bypassDelay.prepare (2, maxLatency);

    busLayout = BusRouting::layoutFor (*this);
}

void PluginProcessor::releaseResources() {}

template <typename SampleType>
void PluginProcessor::processRouted (juce::AudioBuffer<SampleType>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto n = buffer.getNumSamples();
    if (n == 0)
        return;

    doubleBuffer.setSize (BusRouting::kWorkChannels, n, false, false, true);

    const auto layout = busLayout;
    // A host that changed its layout without preparing again gets its audio back untouched rather than
    // having channels read that are not there.
    if (layout == BusRouting::Layout::unsupported || buffer.getNumChannels() < BusRouting::hostChannelsFor (layout))
        return;

    if constexpr (std::is_same_v<SampleType, double>)
    {
        if (layout == BusRouting::Layout::stereoStereoSide)
        {
            BusRouting::sanitise (buffer);
            controller.process (buffer);
            return;
        }
    }

    BusRouting::copyIn (layout, buffer, doubleBuffer, n);
    controller.process (doubleBuffer);
    BusRouting::copyBack (layout, doubleBuffer, buffer, n);
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processRouted (buffer);
}

void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processRouted (buffer);
}

template <typename SampleType>
void PluginProcessor::delayBypassed (juce::AudioBuffer<SampleType>& buffer)
{
    // Only the main channels reach the output; keep them in step with the processed signal.
    const auto mainChannels = juce::jmin (buffer.getNumChannels(), getMainBusNumOutputChannels());
    juce::AudioBuffer<SampleType> main (buffer.getArrayOfWritePointers(), mainChannels, buffer.getNumSamples());
    bypassDelay.process (main, controller.getLatency());
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    delayBypassed (buffer);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    delayBypassed (buffer);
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
    kwstate::HostState::write (parameters.copyState(), parametersNA.copyState(), presetManager.currentPresetPath, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto root = kwstate::HostState::read (data, sizeInBytes);
    if (! root.isValid())
        return;

    // Nothing is derived while the stored values come back: they stand exactly as they were saved.
    filtersAttach.isStateRestoring.store (true);
    const juce::ScopeGuard restored { [this] { filtersAttach.isStateRestoring.store (false); } };

    // A tree that is missing from the block keeps its current values instead of becoming invalid.
    const auto hostTree = root.getChildWithName (parameters.state.getType());
    if (hostTree.isValid())
        parameters.replaceState (hostTree);

    const auto naTree = root.getChildWithName (parametersNA.state.getType());
    if (! naTree.isValid())
    {
        controller.syncParaHelpersAfterPresetLoad();
        return;
    }
    parametersNA.replaceState (naTree);

    presetManager.currentPresetPath = naTree.getProperty ("Preset").toString();
    const auto& path = presetManager.currentPresetPath;
    const auto stem = juce::File::isAbsolutePath (path)
                          ? juce::File (path).getFileNameWithoutExtension()
                          : path.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false);
    presetManager.isFactoryPreset = applicationSettings->factoryPresetNames.contains (stem);
    parametersNA.state.setProperty ("Preset", stem, nullptr);

    controller.syncParaHelpersAfterPresetLoad();
}
