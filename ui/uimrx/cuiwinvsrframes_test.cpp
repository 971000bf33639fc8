// Headless frames of the stitch-regulator screens: the main screen with the
// pattern card, the width card, the length card over a regulated measure,
// the help card and the kick-start overlay. Every image a probe looks for
// is a face of its own colour.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/testing/cvsrwindowfixture.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cfacearchive.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // Argument order is id, default, minimum, maximum, then the present value, which is set as the
    // temp value after construction. ranged(227, 6.0F, 0.0F, 10.0F, 6.01F) thus gives a default of
    // 6 in the range 0 to 10 with 6.01 as the temp value, so a test can hold a parameter slightly
    // off its default.
    PARI::CParameterPtr ranged(std::int32_t id, float defaultValue, float min, float max, float value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }

    // Tests publish parameters outside onUi and do their work on the window, decks and models
    // inside it. That is why a test which needs a new parameter halfway through closes one onUi
    // block and opens another.
    class UIMRXVsrFrames : public test::CVSRWindowFixture {
    protected:
        // Colours are 0xRRGGBB and must equal the bytes of the matching face in SetUp: 0x3C3C8C
        // here is 0x3C, 0x3C, 0x8C there. Change both together, and keep the colours distinct, or
        // a probe could be satisfied by the wrong picture.
        static constexpr std::uint32_t kBar = 0x3C3C8C;
        static constexpr std::uint32_t kTension = 0x00B4B4;
        static constexpr std::uint32_t kDialog = 0x0000C8;
        static constexpr std::uint32_t kExit = 0xC80000;
        static constexpr std::uint32_t kStart = 0x506E1E;
        static constexpr std::uint32_t kScale = 0x00C800;
        static constexpr std::uint32_t kHourglass = 0xA0A000;
        static constexpr std::uint32_t kTensionScale = 0xB45000;
        static constexpr std::uint32_t kTutorialPanel = 0x0050B4;
        void SetUp() override
        {
            // Each entry is name, width, height, then red, green and blue. The sizes matter as
            // much as the colours, since the pixel probes below are worked out from them.
            faces = std::make_unique<UICI::test::CFaceArchive>(std::initializer_list<UICI::test::CFaceArchive::SFace> {
                { "PANELSTATUSBARBACKGROUNDNOBUTTON", 80, 480, 0x3C, 0x3C, 0x8C },
                { "ICONSTATUSBARTHREADTENSIONALTERNATE05", 50, 30, 0, 0xB4, 0xB4 },
                // Narrower than the side deck, so that its alignment shows.
                { "PANELIDIALOGNORMAL", 300, 480, 0, 0, 0xC8 }, { "BUTTONEXITNORMAL", 100, 100, 0xC8, 0, 0 },
                { "BACKGROUND_KICKSTART_START", 800, 480, 0x50, 0x6E, 0x1E },
                { "BUTTONIDIALOGSLIDERSCALESTITCHHEIGHTVSR3", 200, 60, 0, 0xC8, 0 },
                { "HOURGLASS_SMALL", 60, 60, 0xA0, 0xA0, 0 },
                { "BUTTONIDIALOGSLIDERSCALETHREADTENSION", 120, 280, 0xB4, 0x50, 0 },
                { "PANELSTATUSBARALTERNATE02", 600, 480, 0, 0x50, 0xB4 } });
            // The archive exists before the base fixture sets up, and the bitmap factory is made
            // after it. TearDown undoes this in reverse.
            CVSRWindowFixture::SetUp();
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The tree's bitmaps go before their factory.
            onUi([this] {
                // A setup that stopped early may have left no window or no root, in which case
                // there is no tree to take down. The drain after it lets queued work finish while
                // the factory still exists.
                if (window != nullptr && window->getRoot() != nullptr)
                    vsr->deinit();
                drain();
                factory.reset();
            });
            CVSRWindowFixture::TearDown();
            faces.reset();
        }
        // Screen 0 at the default tension, twelve patterns in the list.
        void start()
        {
            // These go out before initOnScreen, so the window finds its values when it is built.
            // Tension 5 with offset 0 is what the first test relies on when it expects card 5 of
            // mainTensionDeck.
            publish(ranged(PARI::SEW_THREAD_TENSION, 5.0F, 0.0F, 10.0F, 5.0F));
            publish(ranged(PARI::SEW_THREAD_TENSION_OFFSET, 0.0F, -5.0F, 5.0F, 0.0F));
            publish(ranged(215, 1.0F, 0.1F, 2.0F, 1.0F));
            publish(ranged(216, 1.0F, 0.1F, 2.0F, 1.0F));
            onUi([this] {
                initOnScreen();
                vsr->onStartRunMode(6, 5);
                drain();
                UICSew::CUICSewControl* control = window->getSewControl();
                control->getStitchCategoryModel()->setValue(1);
                control->getSelectionTypeModel()->setValue(1);
                drain();
                // Both ends count: 0 to 11 makes the twelve patterns. The fixture holds the model
                // as a member because the list is handed a plain pointer to it.
                patterns->setMin(0);
                patterns->setMax(11);
                dynamic_cast<UIF::CUIFList*>(built("patternList"))->setValueModel(patterns.get());
                ticks(24);
            });
        }
        // The card is counted from the model's minimum, not given as an absolute value: side(1)
        // selects the width card and side(2) the length card. Call it inside onUi. It ticks but
        // does not paint, so paint before probing pixels.
        void side(float card)
        {
            UIF::CUIFValueModel* model = deck("sideDeck")->getValueModel();
            model->setValue(model->getMin() + card);
            ticks(24);
        }
        // Like side(), but for the whole screen: 0 is the main screen, and the number is again
        // added to the model's minimum.
        void show(int card)
        {
            UIF::CUIFValueModel* model = window->getScreenModel();
            model->setValue(model->getMin() + static_cast<float>(card));
            ticks(30);
        }
        // Paints by itself, so a state change may be followed directly by frame(). The rectangle's
        // corners are inclusive, 0 to 799 by 0 to 479, which is the full 800 by 480 screen. A
        // mismatch is an EXPECT, so the later frames are still compared.
        void frame(const char* reference)
        {
            paint();
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), reference, ZEL_UIMRX_REFERENCE_DIR));
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
        UIF::test::CHeld<UIF::CUIFDefaultValueModel> patterns;
    };

    TEST_F(UIMRXVsrFrames, TheMainScreenShowsTheBarAndThePatternCard)
    {
        start();
        onUi([this] {
            // A failed ASSERT returns from the lambda, not from the test body; here it skips pixel
            // probes that would mean nothing on the wrong card.
            ASSERT_EQ(deck("sideDeck")->getCurrentCard()->getWidget(), built("patternCard"));
            ASSERT_EQ(deck("mainTensionDeck")->getCurrentIndex(), 5);
            paint();
            // The bar's background over the left 80 px, nowhere else.
            EXPECT_EQ(pixel(40, 470), kBar);
            // anyIn takes left, top, width and height, so this covers columns 80 to 799.
            EXPECT_FALSE(anyIn(80, 0, 720, 480, kBar));
            // The default tension's picture inside the tension row.
            const PegRect row = built("mainTensionButton")->outerRect();
            // The row's right and bottom are inclusive. If bottom were 99, the strip below would
            // start at 100 and be 479 - 99 = 380 rows high, ending on the last row, 479.
            EXPECT_TRUE(anyIn(row.left, row.top, row.width(), row.height(), kTension));
            EXPECT_FALSE(anyIn(0, row.bottom + 1, 800, 479 - row.bottom, kTension));
            EXPECT_FALSE(anyIn(row.right + 1, 0, 799 - row.right, 480, kTension));
            frame("vsr_main_patterns");
        });
    }

    TEST_F(UIMRXVsrFrames, TheSizeCardsStandRightAlignedInTheSideDeck)
    {
        start();
        onUi([this] {
            side(1);
            ASSERT_EQ(deck("sideDeck")->getCurrentCard()->getWidget(), built("widthCard"));
            paint();
            // 300 px of face at the deck's right edge, its left 50 px bare.
            EXPECT_EQ(pixel(795, 470), kDialog);
            EXPECT_EQ(pixel(505, 470), kDialog);
            EXPECT_FALSE(anyIn(450, 460, 48, 20, kDialog));
            EXPECT_FALSE(anyIn(0, 0, 450, 480, kDialog));
            frame("vsr_width_card");
        });
        // The regulated measure: the length card's inert scale.
        publish(ranged(227, 6.0F, 0.0F, 10.0F, 6.01F));
        onUi([this] {
            side(2);
            ASSERT_EQ(deck("lsSliderDeck")->getCurrentIndex(), 1);
            paint();
            EXPECT_TRUE(anyIn(450, 0, 350, 480, kScale));
            EXPECT_FALSE(anyIn(0, 0, 450, 480, kScale));
            frame("vsr_length_regulated");
        });
    }

    TEST_F(UIMRXVsrFrames, TheHelpCardAndTheKickStartOverlayCoverTheScreen)
    {
        start();
        onUi([this] {
            UIF::CUIFValueModel* tutorial = window->getSewControl()->getTutorialActiveModel();
            tutorial->setValue(1);
            drain();
            paint();
            // The drain handles the model change but runs no tick, so the hourglass still stands.
            // A single tick must be enough to replace it, so don't raise the count below.
            EXPECT_TRUE(anyIn(0, 0, 800, 480, kHourglass)) << "until the next tick";
            ticks(1);
            paint();
            EXPECT_FALSE(anyIn(0, 0, 800, 480, kHourglass));
            EXPECT_FALSE(anyIn(0, 0, 80, 480, kBar)) << "over the bar";
            frame("vsr_help_card");
            // The help card is closed again so that the overlay is tested on its own.
            tutorial->setValue(tutorial->getMin());
            drain();

            UIF::CUIFValueModel* kick = deck("backKickDeck")->getValueModel();
            kick->setValue(kick->getMin() + 1);
            drain();
            paint();
            // The exit picture centred, its top 100 px below the screen's.
            EXPECT_EQ(pixel(400, 150), kExit);
            // (The faces' two-pixel white border stands inside their size.)
            EXPECT_NE(pixel(400, 99), kExit);
            EXPECT_EQ(pixel(400, 102), kExit);
            // A 100 px picture centred on 800 px covers columns 350 to 449. Less the two-pixel
            // border, its colour runs from 352 to 447, while 349 and 450 lie just outside.
            // Vertically the same sum gives 102 as the first coloured row.
            EXPECT_EQ(pixel(352, 150), kExit);
            EXPECT_NE(pixel(349, 150), kExit);
            EXPECT_EQ(pixel(447, 150), kExit);
            EXPECT_NE(pixel(450, 150), kExit);
            // This spot is far from the exit picture and within the left 80 px, where the bar
            // shows on the main screen, so it also proves that the overlay covers the bar.
            EXPECT_EQ(pixel(20, 470), kStart) << "the standing drive's picture";
            frame("vsr_kickstart");
            kick->setValue(kick->getMin());
            drain();
        });
    }

    TEST_F(UIMRXVsrFrames, TheStatusScreensDrawTheirPages)
    {
        start();
        // Replaces the zero offset published by start(), so the tension pages are drawn with a
        // non-zero one.
        publish(ranged(PARI::SEW_THREAD_TENSION_OFFSET, 0.0F, -5.0F, 5.0F, 0.5F));
        publish(PARI::CParameterPtr(
            new PARI::CParameter(static_cast<PARI::PARAM_ID>(259), new PARI::CVariant(std::string("WRYKO")))));
        // Needles and plates without pictures: their names as text.
        publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(533),
            new PARI::CVariant(std::vector<std::string> { "70", "80", "90", "100", std::string(200, 'W') }))));
        publish(PARI::CParameterPtr(
            new PARI::CParameter(static_cast<PARI::PARAM_ID>(534), new PARI::CVariant(std::string("80")))));
        publish(PARI::CParameterPtr(new PARI::CParameter(
            static_cast<PARI::PARAM_ID>(211), new PARI::CVariant(std::vector<std::string> { "0mm", "5.5mm", "9mm" }))));
        publish(PARI::CParameterPtr(new PARI::CParameter(
            static_cast<PARI::PARAM_ID>(212), new PARI::CVariant(std::vector<std::string> { "Universal", "Jeans" }))));
        // This list holds integers, unlike the needle names above, which are strings.
        publish(PARI::CParameterPtr(new PARI::CParameter(
            static_cast<PARI::PARAM_ID>(379), new PARI::CVariant(std::vector<std::int32_t> { 70, 80, 90 }))));
        onUi([this] {
            show(1);
            paint();
            // The tension's scale at 80 - 10 + 295 ... + 140, 146 ... + 300.
            EXPECT_TRUE(anyIn(365, 146, 140, 300, kTensionScale));
            EXPECT_FALSE(anyIn(0, 0, 365, 480, kTensionScale));
            EXPECT_FALSE(anyIn(505, 0, 295, 480, kTensionScale));
            frame("vsr_tension_page");
            UIF::CUIFValueModel* pages = deck("tensionPageDeck")->getValueModel();
            // Moves to the second page of the same screen; the ticks run before the frame is
            // taken.
            pages->setValue(pages->getMin() + 1);
            ticks(12);
            frame("vsr_tension_offset");
            show(2);
            frame("vsr_pressure");
            show(5);
            EXPECT_TRUE(built("needleItem0")->isVisible());
            EXPECT_TRUE(built("needleItem4")->isVisible());
            EXPECT_FALSE(built("needleItem5")->isVisible());
            frame("vsr_needle_selection");
            UIF::CUIFValueModel* needle = deck("needleDeck")->getValueModel();
            needle->setValue(needle->getMin() + 1);
            ticks(12);
            frame("vsr_needle_reminder");
            show(3);
            paint();
            // The page panel's background at its right edge.
            EXPECT_EQ(pixel(795, 470), kTutorialPanel);
            // The panel is 600 px wide and ends at the right edge, so it starts at column 200.
            // Column 205 is inside it, and the strip from 80 to 197 lies between the bar and the
            // panel.
            EXPECT_EQ(pixel(205, 470), kTutorialPanel);
            EXPECT_FALSE(anyIn(80, 460, 118, 20, kTutorialPanel));
            frame("vsr_tutorial_page");
            // Back to the main screen before the next parameter is published, so screen 6 is
            // entered with the value already true and alarmDeck is expected on card 1.
            show(0);
        });
        publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(344), new PARI::CVariant(true))));
        onUi([this] {
            show(6);
            EXPECT_EQ(deck("alarmDeck")->getCurrentIndex(), 1);
            frame("vsr_alarm_on");
            show(0);
        });
    }

} // namespace
} // namespace UIMRX
