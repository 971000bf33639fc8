// The side panels' frames over plain models and faces of test colours: each
// panel slid in beside the status bar, the needle panel on both cards, the
// thread-tension panel's user card and debug variant, the alarm clock on.
#include "platform/testing/Screenshot.h"
#include "ui/testing/cscreentablefixture.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <string>

namespace UIMRX {
namespace {

    constexpr std::uint32_t kBar = 0x8C3C8Cu;
    constexpr std::uint32_t kAlternate = 0x3C8C3Cu;
    constexpr std::uint32_t kAlternate02 = 0x3C3C8Cu;
    constexpr std::uint32_t kNormal = 0x8C6C3Cu;

    class UIMRXEmbroideryPanelFrames : public test::CScreenTableFixture {
    protected:
        void SetUp() override
        {
            // The lists' page buttons as a fresh process has them.
            UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons, false);
            // The hoop page's face narrower than the page, to show where it
            // is aligned.
            setUpTree({ { "PANELSTATUSBARALTERNATE", 600, 480, 0x3C, 0x8C, 0x3C },
                          { "PANELSTATUSBARALTERNATE02", 720, 480, 0x3C, 0x3C, 0x8C },
                          { "PANELSTATUSBARNORMAL", 720, 480, 0x8C, 0x6C, 0x3C },
                          { "PANELSTATUSBARBACKGROUNDNOBUTTON", 80, 480, 0x8C, 0x3C, 0x8C } },
                [](IScreenBinder& b) { return buildEmbroidery(b); });
        }
        void ticks(int count)
        {
            for (int i = 0; i < count; ++i) {
                queue->timerTick();
                drain();
            }
        }
        void selectCard(const char* deck, int card)
        {
            auto* d = dynamic_cast<UIF::CUIFCardDeck*>(binder[deck]);
            ASSERT_NE(d, nullptr) << deck;
            UIF::CUIFValueModel* model = d->getValueModel();
            model->setValue(model->getMin() + static_cast<float>(card));
            drain();
        }
        // The side panel shown with its slides played: the last panel's
        // slide-out first, then this one's slide-in.
        void open(int panel)
        {
            selectCard("sidePanelDeck", 0);
            ticks(12);
            selectCard("sidePanelDeck", panel);
            ticks(12);
        }
        void frame(const char* name)
        {
            paint();
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), name, ZEL_UIMRX_REFERENCE_DIR));
        }
        // The status bar at x 0 to 79 beside the open panel.
        void barBeside(int panel)
        {
            const std::string name = "sidePanel" + std::to_string(panel) + "Bar";
            UIF::CUIFWidget* bar = binder[name];
            ASSERT_NE(bar, nullptr) << name;
            EXPECT_TRUE(bar->isVisible()) << name;
            EXPECT_EQ(bar->clipRect().left, 0) << name;
            EXPECT_EQ(bar->clipRect().right, 79) << name;
            EXPECT_EQ(pixel(5, 120), kBar) << name;
            EXPECT_NE(pixel(85, 120), kBar) << name;
        }
    };

    TEST_F(UIMRXEmbroideryPanelFrames, EachPanelBesideItsStatusBar)
    {
        onUi([&] {
            show();
            open(1);
            paint();
            barBeside(1);
            EXPECT_EQ(pixel(795, 470), kAlternate) << "the hoop page's face right-aligned";
            EXPECT_NE(pixel(150, 470), kAlternate) << "nothing of it left of x 200";
            frame("embroidery_panel1_hoop");

            open(2);
            paint();
            barBeside(2);
            EXPECT_EQ(pixel(795, 470), kNormal) << "the needle page covers the view card";
            frame("embroidery_panel2_choice");
            selectCard("sidePanel2Deck", 1);
            ticks(12);
            frame("embroidery_panel2_reminder");

            open(3);
            paint();
            barBeside(3);
            frame("embroidery_panel3_user");
            selectCard("sidePanel3Variants", 1);
            ticks(12);
            frame("embroidery_panel3_debug");
            selectCard("sidePanel3Variants", 0);

            for (int panel : { 4, 5 }) {
                open(panel);
                paint();
                barBeside(panel);
                EXPECT_EQ(pixel(795, 470), kAlternate02) << panel;
                EXPECT_EQ(pixel(85, 5), kAlternate02) << panel;
                if (panel == 4)
                    frame("embroidery_panel4_help");
            }

            open(6);
            paint();
            barBeside(6);
            frame("embroidery_panel6_foot");

            open(7);
            // The alarm deck's parameter 344 as a plain model: the alarm on.
            auto* alarm = dynamic_cast<UIF::CUIFCardDeck*>(binder["sidePanel7Deck"]);
            ASSERT_NE(alarm, nullptr);
            auto* on = new UIF::CUIFDefaultValueModel();
            on->setMax(1.0F);
            alarm->setValueModel(on);
            on->setValue(1.0F);
            drain();
            ticks(12);
            paint();
            barBeside(7);
            frame("embroidery_panel7_alarm_on");
        });
    }

    // The hoop page slides out as a picture of itself; the other pages
    // slide out drawn as they go (a picture only for a wide slide-in).
    TEST_F(UIMRXEmbroideryPanelFrames, OnlyTheHoopPageSlidesOutAsAPicture)
    {
        onUi([&] {
            show();
            for (int panel : { 1, 3, 7 }) {
                open(panel);
                UIF::CUIFWidget* page = binder["sidePanel" + std::to_string(panel) + "Page"];
                ASSERT_NE(page, nullptr) << panel;
                selectCard("sidePanelDeck", 0);
                ticks(2);
                EXPECT_EQ(page->getSnapshot() != nullptr, panel == 1) << panel;
                ticks(12);
                EXPECT_EQ(page->getSnapshot(), nullptr) << panel << ": the picture goes with the slide";
            }
        });
    }

} // namespace
} // namespace UIMRX
