/*
 * Scrolls a panel taller than the screen through its content scroll model, then checks the
 * geometry and the painted pixels.
 */
#include "ui/uif/cuifpanel.h"

#include <gtest/gtest.h>

#include "peg/L32Screen.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifvisuallook.h"

namespace UIF {
namespace {

    class UIFPanelScrolling : public test::CUIFKitFixtureOn<L32Screen> {};

    TEST_F(UIFPanelScrolling, ATallPanelGetsItsRangeAndMovesUp)
    {
        auto* panel = new CUIFPanel(0, 0, 800, 600, new CUIFDefaultPresentationModel());
        auto* marker = new test::CTestWidget(0, 100, 800, 1, new CUIFDefaultPresentationModel());
        marker->getVisualAspect(0)->getFillColor() = CUIFColor(0xFF0000u);
        panel->addChild(marker, false);
        root->addChild(panel, false);
        // The model is asked for after the panel has joined the root, because the range is taken
        // from the parent. The expected 120 is 600 less a client height of 480.
        CUIFDefaultValueModel* scroll = panel->getContentScrollModel();
        EXPECT_EQ(scroll->getMin(), 0.0F);
        EXPECT_EQ(scroll->getMax(), 120.0F);
        EXPECT_EQ(scroll->getValue(), 0.0F);
        scroll->setValue(50.0F);
        CUIFWidget::addDirtyRect(root->clipRect());
        CUIFWidget::flushDirtyRect();
        EXPECT_EQ(panel->outerRect().top, -50);
        EXPECT_EQ(marker->outerRect().top, 50);
        // The marker made at row 100 must show at row 50 after scrolling by 50, and its old row
        // must have been repainted.
        EXPECT_EQ(screen->getPixel(400, 50) & 0xFFFFFFu, 0xFF0000u);
        EXPECT_NE(screen->getPixel(400, 100) & 0xFFFFFFu, 0xFF0000u);
    }

} // namespace
} // namespace UIF
