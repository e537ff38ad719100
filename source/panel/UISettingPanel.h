#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "gui/ClickButton.h"
#include "gui/NameLookAndFeel.h"
#include "gui/UIBase.h"
#include "panel/ColourSettingPanel.h"
#include "panel/ControlSettingPanel.h"
#include "panel/OtherUISettingPanel.h"

namespace kwpanel
{
/** The settings overlay: tabs "Colour", "Control" and "Other" over a scrolling page, and save, reset and close
    buttons. The pages edit their own controls; save copies the current page into the interface state and its
    settings tree, reset (colour page only) restores the factory colours and saves them, close hides the
    overlay. Whenever the overlay is shown, every page shows the settings in use. Its owner gives it bounds,
    shows it and hands it the window's rendering engines. Message thread. */
class UISettingPanel final : public juce::Component
{
public:
    enum Page : int
    {
        colourPage = 0,
        controlPage = 1,
        otherPage = 2
    };

    explicit UISettingPanel (kwgui::UIBase& base);
    ~UISettingPanel() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Replaces the display page's renderer choices ("Auto" then the window's engines). */
    void setRendererList (const juce::StringArray& names);

    /** Shows a page, as a click on its tab does. */
    void showPage (Page page);
    Page getCurrentPage() const { return currentPanelIdx; }

    /** Fills every page from the interface state. */
    void loadSettings();

    /** What the save and reset buttons do on the current page. */
    void saveCurrentPage();
    void resetCurrentPage();

    ColourSettingPanel& getColourPanel() { return colourPanel; }
    ControlSettingPanel& getControlPanel() { return controlPanel; }
    OtherUISettingPanel& getOtherPanel() { return otherPanel; }
    juce::Viewport& getViewport() { return viewport; }
    juce::Label& getTabLabel (Page page);
    kwgui::ClickButton& getSaveButton() { return saveButton; }
    kwgui::ClickButton& getResetButton() { return resetButton; }
    kwgui::ClickButton& getCloseButton() { return closeButton; }
    juce::Label& getVersionLabel() { return versionLabel; }

    /** The version label's text: the program version and the source revision it was built from. */
    static juce::String getVersionText();

private:
    /** The page's scroll bar in the interface's own colours. */
    void styleScrollBar();

    kwgui::UIBase& uiBase;
    juce::Viewport viewport;
    ColourSettingPanel colourPanel;
    ControlSettingPanel controlPanel;
    OtherUISettingPanel otherPanel;
    std::unique_ptr<juce::Drawable> saveDrawable, closeDrawable, resetDrawable;
    kwgui::ClickButton saveButton, closeButton, resetButton;
    kwgui::NameLookAndFeel tabLAF;
    juce::Label colourLabel, controlLabel, otherLabel;
    juce::Label versionLabel;
    kwgui::NameLookAndFeel versionLAF;
    Page currentPanelIdx{colourPage};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UISettingPanel)
};
} // namespace kwpanel
