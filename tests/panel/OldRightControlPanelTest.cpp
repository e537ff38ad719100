#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "TestSupport.h"
#include "panel/OldRightControlPanel.h"

namespace kwpanel
{
namespace
{
TEST (OldRightControlPanel, BindsToTheBandAndWritesNothingByItself)
{
    orvane_test::ProcessorUIFixture f;
    auto& parameters = f.processor.parameters;
    orvane_test::setPlain (parameters, "knee_width02", 0.4f);
    orvane_test::setPlain (parameters, "threshold02", -12.0f);
    orvane_test::setPlain (parameters, "single_dyn_link02", 1.0f);

    OldRightControlPanel panel (f.processor, f.ui);
    orvane_test::GestureLog log (orvane_test::GestureLog::of (
        parameters, {"knee_width02", "attack02", "threshold02", "side_freq02", "flux02", "attack00"}));
    panel.attachGroup (2);

    EXPECT_EQ (panel.getBand(), 2u);
    EXPECT_NEAR (panel.getThresholdKnob().getSlider().getValue(), -12.0, 1e-6);
    EXPECT_FALSE (panel.getSideFreqKnob().isVisible()) << "the side-chain filter follows the band";
    EXPECT_FALSE (panel.getSideQKnob().isVisible());
    orvane_test::setPlain (parameters, "single_dyn_link02", 0.0f);
    EXPECT_TRUE (panel.getSideFreqKnob().isVisible());

    // The automatic attack slider spans the range of the band's automatic base time.
    auto* base = f.processor.controller.attackHandlers[2].getMainParameter();
    ASSERT_NE (base, nullptr);
    const auto& autoSlider = panel.getAutoAttackSlider().getSlider();
    EXPECT_DOUBLE_EQ (autoSlider.getMinimum(), base->getNormalisableRange().start);
    EXPECT_DOUBLE_EQ (autoSlider.getMaximum(), base->getNormalisableRange().end);
    EXPECT_EQ (panel.getAutoAttackSlider().getAlpha(), 0.0f);

    // Binding, re-binding and restyling write no parameter.
    panel.attachGroup (0);
    panel.setSize (610, 135);
    panel.sendLookAndFeelChange();
    EXPECT_TRUE (log.events.empty());
    EXPECT_EQ (panel.getAttackSlider().getSlider().getMouseDragSensitivity(), 500);

    // Never placed by the editor; drawn here at the size its layout fills, to be looked at.
    orvane_test::savePng (orvane_test::paintComponent (panel, f.ui.colours[1]), "old_dynamics_panel");
}
} // namespace
} // namespace kwpanel
