#include "ThreadedTest.h"
#include "panel/ButtonPopUp.h"
#include "panel/PanelTestSupport.h"

#include <map>
#include <thread>

using namespace orvane_test;

namespace
{
constexpr size_t kBand = 2;
// Components keep their alpha in 8 bits.
constexpr float kAlphaStep = 1.0f / 255.0f;

juce::String idOf (const char* stem)
{
    return kwp::appendSuffix (stem, kBand);
}

/** A press, drag or release on `c` at `position` that began at `down`, with a click count. */
juce::MouseEvent pointerAt (juce::Component& c, juce::Point<float> position, juce::Point<float> down, int clicks = 1)
{
    static juce::int64 tick = 0;
    const juce::Time now (juce::Time::currentTimeMillis() + ++tick);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f,
                             0.0f, 0.0f, 0.0f, &c, &c, now, down, now, clicks, position != down);
}

/** Band 3's pop-up (index 2) on a real processor, at its size, the band on and not bypassed, the knobs dragged
    vertically. */
struct PopUp : ProcessorUIFixture
{
    PopUp()
    {
        set (idOf ("active"), 1.0f);
        set (idOf ("bypass"), 0.0f);
        ui.rotaryStyleIdx = 2; // vertical drag: only the height a drag climbs counts
        popUp.setBounds (0, 0, kwpanel::ButtonPopUp::kWidth, kwpanel::ButtonPopUp::kHeight);
        content.sendLookAndFeelChange();
        content.updateNow();
    }

    /** Sets a parameter as a host would and applies it to the controls. */
    void change (const char* stem, float value)
    {
        set (idOf (stem), value);
        content.updateNow();
    }

    /** Presses on the content at `from`, drags `up` pixels upwards in steps, releases. */
    void drag (juce::Point<float> from, float up)
    {
        content.mouseDown (pointerAt (content, from, from));
        for (int i = 1; i <= 10; ++i)
            content.mouseDrag (pointerAt (content, from.translated (0.0f, -up * (float)i / 10.0f), from));
        content.mouseUp (pointerAt (content, from.translated (0.0f, -up), from));
    }

    /** A double-click on the content at `at`: press, release, then the second press. */
    void doubleClick (juce::Point<float> at)
    {
        content.mouseDown (pointerAt (content, at, at, 1));
        content.mouseUp (pointerAt (content, at, at, 1));
        content.mouseDown (pointerAt (content, at, at, 2));
        content.mouseUp (pointerAt (content, at, at, 2));
    }

    float normalised (const char* stem) { return processor.parameters.getParameter (idOf (stem))->getValue(); }

    kwpanel::ButtonPopUp popUp{processor, kBand, processor.parameters, processor.parametersNA, ui};
    kwpanel::ButtonPopUpBackground& content = popUp.getContent();
};

const auto kNotChangeable = juce::String ("Current filter type (not changeable)");

/** The value texts of the pop-up, each with the stem of its parameter. */
struct ValueText
{
    const char* stem;
    juce::Label& (*label) (kwpanel::ButtonPopUpBackground&);
};
const ValueText kValueTexts[] = {
    {"freq", [] (kwpanel::ButtonPopUpBackground& c) -> juce::Label& { return c.getFreqKnob().getValueLabel(); }},
    {"Q", [] (kwpanel::ButtonPopUpBackground& c) -> juce::Label& { return c.getQKnob().getValueLabel(); }},
    {"gain", [] (kwpanel::ButtonPopUpBackground& c) -> juce::Label& { return c.getGainKnob().getValueLabel(); }},
};
} // namespace

// Low and high pass bands have no gain: their pop-up locks the type box (half alpha, no menu, a tooltip that
// says so) and the gain text (disabled, in the plain text colour); a later change to a type with gain unlocks both.
TEST (ButtonPopUp, PassFilterTypesLockTheTypeBoxAndTheGain)
{
    PopUp p;
    auto& typeBox = p.content.getTypeBox();
    auto& gain = p.content.getGainKnob();
    const auto ownTooltip = typeBox.getTooltip();
    ASSERT_NE (ownTooltip, kNotChangeable);
    const auto bandColour = p.ui.getColourMap1Colour (kBand);

    for (const int type : {0, 3, 1, 4, 2, 3, 0})
    {
        SCOPED_TRACE ("type " + std::to_string (type));
        p.change ("f_type", (float)type);
        const bool locked = type == 3 || type == 4;
        EXPECT_EQ (typeBox.getBox().isEnabled(), !locked);
        EXPECT_EQ (typeBox.isEnabled(), !locked);
        EXPECT_NEAR (typeBox.getAlpha(), locked ? 0.5f : 1.0f, kAlphaStep);
        EXPECT_EQ (typeBox.getTooltip(), locked ? kNotChangeable : ownTooltip);
        EXPECT_EQ (&typeBox.getBox().getLookAndFeel(),
                   locked ? (juce::LookAndFeel*)&typeBox.getLAF() : (juce::LookAndFeel*)&typeBox.getFilterLAF())
            << "a locked box shows its plain look, without type icons";
        EXPECT_EQ (gain.getValueLabel().isEnabled(), !locked);
        EXPECT_EQ (gain.isEnabled(), !locked);
        EXPECT_EQ (gain.getNameLookAndFeel().getTextColour(),
                   locked ? p.ui.colours[0].withAlpha ((juce::uint8)128) : bandColour);
        // The other shape controls stay as they are.
        for (juce::Component* c : {(juce::Component*)&p.content.getSlopeBox(), (juce::Component*)&p.content.getStereoBox(),
                                   (juce::Component*)&p.content.getFreqKnob().getValueLabel(),
                                   (juce::Component*)&p.content.getQKnob().getValueLabel()})
        {
            EXPECT_TRUE (c->isEnabled());
            EXPECT_FLOAT_EQ (c->getAlpha(), 1.0f);
        }
    }
}

// The type may change on any thread (a host's automation on its audio thread): the pop-up follows on the message
// thread.
ORVANE_THREADED_TEST (ButtonPopUp, TypeChangesFromAnotherThreadLockAndUnlock)
{
    PopUp p;
    auto& box = p.content.getTypeBox().getBox();
    for (const float type : {4.0f, 1.0f})
    {
        std::thread host ([&] { setPlain (p.processor.parameters, idOf ("f_type"), type); });
        host.join();
        const bool locked = type > 2.0f;
        EXPECT_TRUE (runMessagesUntil ([&] { return box.isEnabled() == !locked; }, 20000)) << type;
    }
}

// A bypassed band's shape controls (boxes, value texts, note name) are dimmed to half alpha and disabled, and its
// value texts drag nothing; its power and solo switches stay fully visible and usable.
TEST (ButtonPopUp, BypassDimsAndDisablesTheShapeControlsButNotTheSwitches)
{
    PopUp p;
    auto& c = p.content;
    const std::vector<juce::Component*> shape{&c.getTypeBox(),
                                              &c.getSlopeBox(),
                                              &c.getStereoBox(),
                                              &c.getFreqKnob().getValueLabel(),
                                              &c.getGainKnob().getValueLabel(),
                                              &c.getQKnob().getValueLabel(),
                                              &c.getPitchLabel()};
    for (const bool bypassed : {true, false, true})
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "on");
        p.change ("bypass", bypassed ? 1.0f : 0.0f);
        for (auto* control : shape)
        {
            EXPECT_NEAR (control->getAlpha(), bypassed ? 0.5f : 1.0f, kAlphaStep) << control->getName();
            EXPECT_EQ (control->isEnabled(), !bypassed) << control->getName();
        }
        for (auto* knob : {&c.getFreqKnob(), &c.getGainKnob(), &c.getQKnob()})
            EXPECT_EQ (knob->isEnabled(), !bypassed);
        for (auto* button : {&c.getBypassButton(), &c.getSoloButton()})
        {
            EXPECT_FLOAT_EQ (button->getAlpha(), 1.0f);
            EXPECT_TRUE (button->isEnabled());
        }
    }

    // Still bypassed: a drag on a value text moves nothing, a double-click opens no editor.
    for (const auto& text : kValueTexts)
    {
        const auto before = p.normalised (text.stem);
        const auto centre = text.label (c).getBounds().getCentre().toFloat();
        p.drag (centre, 300.0f);
        EXPECT_EQ (p.normalised (text.stem), before) << text.stem;
        p.doubleClick (centre);
        EXPECT_FALSE (text.label (c).isBeingEdited()) << text.stem;
    }
}

// A press and drag on a value text drags its hidden knob: 3000 pixels for the whole range, so 300 pixels up add a
// tenth of it to that parameter alone. A press beside the texts drags nothing.
TEST (ButtonPopUp, ValueTextsDragTheirOwnParameter)
{
    PopUp p;
    p.change ("f_type", 0.0f);
    for (const auto& text : kValueTexts)
    {
        SCOPED_TRACE (text.stem);
        std::map<std::string, float> before;
        for (const auto& t : kValueTexts)
            before[t.stem] = p.normalised (t.stem);
        // Start low in the range, so a tenth more fits.
        p.set (idOf (text.stem), p.processor.parameters.getParameter (idOf (text.stem))->convertFrom0to1 (0.3f));
        const auto start = p.normalised (text.stem);
        p.drag (text.label (p.content).getBounds().getCentre().toFloat(), 300.0f);
        EXPECT_NEAR (p.normalised (text.stem) - start, 0.1f, 0.005f);
        for (const auto& t : kValueTexts)
            if (t.stem != text.stem)
            {
                EXPECT_EQ (p.normalised (t.stem), before[t.stem]) << t.stem;
            }
    }

    std::map<std::string, float> before;
    for (const auto& t : kValueTexts)
        before[t.stem] = p.normalised (t.stem);
    p.drag ({60.0f, 95.0f}, 300.0f); // between the switches and the texts
    for (const auto& t : kValueTexts)
        EXPECT_EQ (p.normalised (t.stem), before[t.stem]) << t.stem;
}

// A double-click on a value text opens that text's editor for typed entry; a press on an empty part of the pop-up
// forgets the last text, so a double-click there opens none.
TEST (ButtonPopUp, DoubleClickOnAValueTextOpensItsEditor)
{
    PopUp p;
    for (const auto& text : kValueTexts)
    {
        SCOPED_TRACE (text.stem);
        auto& label = text.label (p.content);
        p.doubleClick (label.getBounds().getCentre().toFloat());
        EXPECT_TRUE (label.isBeingEdited());
        for (const auto& other : kValueTexts)
            if (&other.label (p.content) != &label)
            {
                EXPECT_FALSE (other.label (p.content).isBeingEdited()) << other.stem;
            }
        label.hideEditor (true);
    }

    auto& freq = kValueTexts[0].label (p.content);
    p.content.mouseDown (pointerAt (p.content, freq.getBounds().getCentre().toFloat(),
                                    freq.getBounds().getCentre().toFloat()));
    p.doubleClick ({60.0f, 95.0f});
    for (const auto& text : kValueTexts)
        EXPECT_FALSE (text.label (p.content).isBeingEdited()) << text.stem;
}
