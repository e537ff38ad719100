/*
 * Shows the credits picture in a window that must be created with new, because closing it runs
 * delete this.
 */
#include "panel/CreditsPopup.h"

#include "gui/EmbeddedImage.h"

namespace kwpanel
{
CreditsPopup::CreditsPopup (juce::Component& centreOn)
    : juce::DocumentWindow ("VANTREL", juce::Colours::black, juce::DocumentWindow::closeButton, true)
{
    const auto image = kwgui::loadEmbeddedImage ("credits_png");
    imageComponent.setImage (image);
    setContentNonOwned (&imageComponent, true);
    setSize (image.getWidth() / 2, image.getHeight() / 2);

    setResizable (false, false);
    setUsingNativeTitleBar (true);
    centreAroundComponent (&centreOn, getWidth(), getHeight());
    setVisible (true);
}

CreditsPopup::~CreditsPopup()
{
    // The window does not own imageComponent, so it lets go of it before that member is destroyed.
    clearContentComponent();
}

void CreditsPopup::closeButtonPressed()
{
    delete this;
}
} // namespace kwpanel
