/*
 * Four public overloads hand their arguments to one template, which walks controls and identifiers
 * side by side and creates an attachment for each valid pair. The element type of the caller's
 * array picks the attachment class, which is also what tells the two button overloads apart.
 */
#include "panel/Attach.h"

namespace kwpanel
{
namespace
{
template <typename Attachment, typename Control>
void attachAll (const std::vector<Control*>& controls, const std::vector<std::string>& ids,
                juce::AudioProcessorValueTreeState& tree, juce::OwnedArray<Attachment>& attachments)
{
    jassert (controls.size() == ids.size());
    // With lists of unequal length only the common part is bound: three controls and two
    // identifiers give at most two attachments.
    for (size_t i = 0; i < std::min (controls.size(), ids.size()); ++i)
    {
        const auto id = juce::String::fromUTF8 (ids[i].c_str());
        // The null test matters because the control is dereferenced when the attachment is made.
        const bool known = controls[i] != nullptr && tree.getParameter (id) != nullptr;
        jassert (known); // a missing control, or an identifier that names no parameter of this tree
        if (known)
            attachments.add (new Attachment (tree, id, *controls[i]));
    }
}
} // namespace

void attach (const std::vector<juce::Button*>& controls, const std::vector<std::string>& ids,
             juce::AudioProcessorValueTreeState& tree, juce::OwnedArray<kwgui::ButtonCusAttachment<false>>& attachments)
{
    attachAll (controls, ids, tree, attachments);
}

void attach (const std::vector<juce::ComboBox*>& controls, const std::vector<std::string>& ids,
             juce::AudioProcessorValueTreeState& tree, juce::OwnedArray<kwgui::ComboBoxAttachment>& attachments)
{
    attachAll (controls, ids, tree, attachments);
}

void attach (const std::vector<juce::Slider*>& controls, const std::vector<std::string>& ids,
             juce::AudioProcessorValueTreeState& tree, juce::OwnedArray<kwgui::SliderAttachment>& attachments)
{
    attachAll (controls, ids, tree, attachments);
}

void attach (const std::vector<juce::Button*>& controls, const std::vector<std::string>& ids,
             juce::AudioProcessorValueTreeState& tree, juce::OwnedArray<kwgui::ButtonAttachment>& attachments)
{
    attachAll (controls, ids, tree, attachments);
}
} // namespace kwpanel
