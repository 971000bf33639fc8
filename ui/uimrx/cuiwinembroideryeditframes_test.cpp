// The edit view's frames over plain models and faces of test colours: the
// small and the big design view, and the tool panel on its grid and on the
// resize page.
#include "platform/testing/Screenshot.h"
#include "ui/testing/cscreentablefixture.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <string>

namespace UIMRX {
namespace {

    constexpr std::uint32_t kSmall = 0x3C8C3Cu;
    constexpr std::uint32_t kBig = 0x3C3C8Cu;
    constexpr std::uint32_t kPanel = 0x8C6C3Cu;

    class UIMRXEmbroideryEditFrames : public test::CScreenTableFixture {
    protected:
        void SetUp() override
        {
            setUpTree({ { "PANELMAINMENUHOMEEMBROIDERYEDITSMALL", 716, 480, 0x3C, 0x8C, 0x3C },
                          { "PANELMAINMENUHOMEEMBROIDERYEDITBIG", 716, 480, 0x3C, 0x3C, 0x8C },
                          { "PANELIDIALOGSMALL", 300, 480, 0x8C, 0x6C, 0x3C },
                          { "PANELSTATUSBARBACKGROUNDNOBUTTON", 80, 480, 0x8C, 0x3C, 0x8C } },
                [](IScreenBinder& binder) { return buildEmbroidery(binder); });
        }
        // Drains after each tick, so that work queued by one step is done before the next step
        // runs.
        void ticks(int count)
        {
            for (int i = 0; i < count; ++i) {
                queue->timerTick();
                drain();
            }
        }
        void set(embroidery::EBinding binding, float value)
        {
            binder.model(binding)->setValue(value);
            drain();
        }
        // Paints first, so the picture shows the current state even if the caller has not painted
        // since its last change.
        void frame(const char* name)
        {
            paint();
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), name, ZEL_UIMRX_REFERENCE_DIR));
        }
        // Whether any pixel of the column x from y0 to y1 has the colour.
        bool columnHas(int x, int y0, int y1, std::uint32_t colour)
        {
            // Both ends count; y0 above y1 looks at nothing and gives false.
            for (int y = y0; y <= y1; ++y)
                if (pixel(x, y) == colour)
                    return true;
            return false;
        }
    };

    TEST_F(UIMRXEmbroideryEditFrames, TheSmallAndTheBigViewAndTheToolPanel)
    {
        onUi([&] {
            show();
            set(embroidery::eViewNumber, 6);
            paint();
            EXPECT_EQ(pixel(150, 200), kSmall) << "the small view's face beside the status bar";
            EXPECT_NE(pixel(40, 240), kSmall) << "the status bar at the left edge";
            frame("embroidery_view06_small");

            set(embroidery::eEditViewSize, 1);
            paint();
            EXPECT_EQ(pixel(605, 200), kBig) << "the big view's face";
            EXPECT_EQ(pixel(10, 465), kBig) << "the status bar's holder lies off the screen";
            frame("embroidery_view06_big");

            set(embroidery::eEditViewSize, 0);
            set(embroidery::eEditViewMode, 1);
            // The panel slides in over 11 ticks, so 12 leave it at rest before the edge is probed.
            ticks(12);
            paint();
            EXPECT_EQ(pixel(795, 470), kPanel) << "the tool panel at the right edge";
            // The 300 wide panel ends at the screen's 800, so it starts at x 500: 502 must be in
            // it and 498 outside.
            EXPECT_EQ(pixel(502, 5), kPanel);
            EXPECT_FALSE(columnHas(498, 0, 479, kPanel)) << "nothing of it left of x 500";
            frame("embroidery_view06_tools");

            dynamic_cast<UIF::CUIFCardDeck*>(binder.index["toolDeck"])->getValueModel()->setValue(3);
            drain();
            // The page's parts slide in too, and a picture taken earlier would catch them on the
            // way.
            ticks(12);
            frame("embroidery_view06_resize");
        });
    }

} // namespace
} // namespace UIMRX
