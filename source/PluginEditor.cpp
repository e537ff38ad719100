#include "PluginEditor.h"

#include "gui/EmbeddedFonts.h"
#include "gui/QueuedWindowEvents.h"
#include "gui/SystemLanguage.h"
#include "parameters/StateParameters.h"

namespace
{
/** Every key of the interface settings tree except the window size: a change of any of them is a change the
    user made in the settings, and every widget must follow it at once. The size keys change on each resize,
    which needs no restyle. */
juce::StringArray restyleKeysOf (juce::AudioProcessorValueTreeState& tree)
{
    juce::StringArray ids;
    for (const auto& child : tree.state)
    {
        const auto id = child.getProperty ("id").toString();
        if (id.isNotEmpty() && tree.getParameter (id) != nullptr && id != kwstate::windowW::ID &&
            id != kwstate::windowH::ID)
            ids.add (id);
    }
    return ids;
}
} // namespace

PluginEditor::PluginEditor (PluginProcessor& p)
    : PluginEditor (p, [] { return kwgui::systemlanguage::getPreferredLanguage(); })
{
}

PluginEditor::PluginEditor (PluginProcessor& p, const LanguageSource& preferredLanguage)
    : juce::AudioProcessorEditor (p),
      processorRef (p),
      typefaceScope (kwgui::getNunitoTypeface()),
      uiBase (p.state, preferredLanguage),
      mainPanel (p, uiBase),
      restyleIDs (restyleKeysOf (p.state))
{
    for (const auto& id : restyleIDs)
        processorRef.state.addParameterListener (id, this);

    setResizable (true, processorRef.wrapperType != juce::AudioProcessor::wrapperType_AudioUnitv3);

    windowW.referTo (processorRef.state.getParameterAsValue (kwstate::windowW::ID));
    windowH.referTo (processorRef.state.getParameterAsValue (kwstate::windowH::ID));

    constrainer.setFixedAspectRatio (kAspectRatio);
    constrainer.setMinimumSize (kMinimumWidth, kMinimumHeight);
    setConstrainer (&constrainer);

    setSize (static_cast<int> (windowW.getValue()), static_cast<int> (windowH.getValue()));
    addAndMakeVisible (mainPanel);

    startTimer (kVisibilityCheckMs);
    updateIsShowing();
}

PluginEditor::~PluginEditor()
{
    vblank.reset();
    for (const auto& id : restyleIDs)
        processorRef.state.removeParameterListener (id, this);
    stopTimer();
    restyle.cancel();
    windowH.referTo (juce::Value());
    windowW.referTo (juce::Value());
}

void PluginEditor::resized()
{
    windowW.setValue (getWidth());
    windowH.setValue (getHeight());
    mainPanel.setBounds (0, 0, kDesignWidth, kDesignHeight);
    const auto scale = static_cast<float> (getWidth()) * (1.0f / static_cast<float> (kDesignWidth));
    mainPanel.setTransform (juce::AffineTransform::scale (scale));
}

void PluginEditor::parameterChanged (const juce::String&, float)
{
    // The settings tree lives on the inert processor and the message thread writes it, where the request posts at
    // once; should another thread ever write it, the request stays a flag. Either way a save of every setting
    // restyles once.
    restyle.request();
}

void PluginEditor::updateIsShowing()
{
    const bool showing = isShowing();
    if (showing == uiBase.isEditorShowing)
        return;
    uiBase.isEditorShowing = showing;

    if (showing)
    {
        vblank.reset();
        vblank = std::make_unique<juce::VBlankAttachment> (
            &mainPanel, [this] { onDisplayFrame (juce::Time::getMillisecondCounterHiRes() * 0.001); });
    }
    else
    {
        vblank.reset();
    }
}

void PluginEditor::onDisplayFrame (double timeSeconds)
{
    // Input read off the connection by a query since the last frame is handled first, so this frame shows it.
    kwgui::dispatchQueuedWindowEvents();
    mainPanel.onDisplayFrame (timeSeconds);
}
