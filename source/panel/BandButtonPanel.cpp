/*
 * Builds one button per band, ties its inner toggle to the band's bypass parameter and lays the
 * buttons out at a fixed step. A selection change arrives as a parameter callback and becomes a
 * deferred repaint of the row, which moves the frame from the old band to the new.
 */
#include "panel/BandButtonPanel.h"

#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"

BandButtonPanel::BandButtonPanel (juce::AudioProcessorValueTreeState& parameters,
                                  juce::AudioProcessorValueTreeState& parametersNA, kwgui::UIBase& base)
    : parametersNARef (parametersNA)
{
    for (size_t band = 0; band < kwp::kNumBands; ++band)
    {
        auto* b = bandButtons.add (new BandButton (band, parameters, parametersNA, base));
        addAndMakeVisible (b);
        bypassAttachments.add (
            new kwgui::ButtonAttachment (parameters, kwp::appendSuffix (kwp::bypass::ID, band), b->getButton()));
    }
    parametersNARef.addParameterListener (kwstate::selectedBandIdx::ID, this);
}

BandButtonPanel::~BandButtonPanel()
{
    parametersNARef.removeParameterListener (kwstate::selectedBandIdx::ID, this);
    update.cancel();
    // Members go in reverse order: the attachments (last to first) before the buttons they hold.
}

void BandButtonPanel::parameterChanged (const juce::String&, float)
{
    update.request();
}

void BandButtonPanel::resized()
{
    // The last of eight starts at 47 · 7 = 329 and ends at 369, inside the 370 design width.
    for (int i = 0; i < bandButtons.size(); ++i)
        bandButtons[i]->setBounds (kButtonStep * i, 0, kButtonWidth, getHeight());
}
