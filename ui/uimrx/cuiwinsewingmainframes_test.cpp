// Headless frames of the main sewing screen in single and in combination
// mode: the home menu on the right-hand deck, category 1, and the side bar
// drawn over the centre panel's left edge. Every image a probe looks for is
// a face of its own colour.
#include "ui/uimrx/cuiwinsewing.h"

#include "ui/testing/csewingwindowfixture.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cfacearchive.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace UIMRX {
namespace {

    PARI::CParameterPtr ranged(std::int32_t id, float defaultValue, float min, float max, float value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    template <class T> PARI::CParameterPtr at(std::int32_t id, T value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }

    struct SMode {
        bool combination;
        const char* centreCard;
        const char* reference;
    };
    void PrintTo(const SMode& mode, std::ostream* out) { *out << mode.reference; }

    // The sewing window over an archive of the suite's faces.
    class CMainFramesFixture : public test::CSewingWindowFixture {
    protected:
        virtual std::unique_ptr<UICI::test::CFaceArchive> makeFaces() const = 0;
        void SetUp() override
        {
            faces = makeFaces();
            CSewingWindowFixture::SetUp();
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The tree's bitmaps go before their factory.
            onUi([this] {
                if (window != nullptr && window->getRoot() != nullptr)
                    sewing->deinit();
                drain();
                factory.reset();
            });
            CSewingWindowFixture::TearDown();
            faces.reset();
        }
        bool showing(const char* deckName, const char* card) const
        {
            UIF::CUIFCardDeck* d = deck(deckName);
            return d != nullptr && d->getCurrentCard() != nullptr && d->getCurrentCard()->getWidget() == built(card);
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    class UIMRXSewingMainFrames : public CMainFramesFixture, public ::testing::WithParamInterface<SMode> {
    protected:
        static constexpr std::uint32_t kSideBar = 0x3C3C8C;
        static constexpr std::uint32_t kPlate = 0xC86400;
        static constexpr std::uint32_t kTension = 0x00B4B4;
        static constexpr std::uint32_t kWidth = 0xB400B4;
        static constexpr std::uint32_t kPractical = 0x1E6E1E;
        static constexpr std::uint32_t kNeedleStop = 0xC8C800;
        std::unique_ptr<UICI::test::CFaceArchive> makeFaces() const override
        {
            return std::make_unique<UICI::test::CFaceArchive>(std::initializer_list<UICI::test::CFaceArchive::SFace> {
                { "PANELSTATUSBARBACKGROUNDNOBUTTON", 80, 480, 0x3C, 0x3C, 0x8C },
                { "ICONSTATUSBARSTITCHPLATENORMAL", 32, 32, 0xC8, 0x64, 0 },
                { "ICONSTATUSBARTHREADTENSIONALTERNATE05", 50, 30, 0, 0xB4, 0xB4 },
                { "ICONSAASTITCHWIDTH", 32, 32, 0xB4, 0, 0xB4 },
                { "PANELMAINMENUHOMESEWINGPRACTICALSMALL", 350, 480, 0x1E, 0x6E, 0x1E },
                { "BUTTONSAANEEDLESTOPALTERNATE", 70, 70, 0xC8, 0xC8, 0 },
                { "BUTTONSAANEEDLESTOPNORMAL", 70, 70, 0xC8, 0xC8, 0 } });
        }
        // Screen 0 shown in the mode, at the default tension, category 1.
        void start(bool combination)
        {
            publish(at(PARI::SEW_MODE_IS_COMBINATION, combination));
            publish(ranged(PARI::SEW_THREAD_TENSION, 5.0F, 0.0F, 10.0F, 5.0F));
            publish(ranged(PARI::SEW_THREAD_TENSION_OFFSET, 0.0F, -5.0F, 5.0F, 0.0F));
            publish(ranged(PARI::SEW_PATTERN_OVERALL_WIDTH, 1.0F, 0.0F, 100.0F, 2.25F));
            publish(ranged(PARI::SEW_SCALE_X, 1.0F, 0.0F, 10.0F, 1.0F));
            // The needle-stop switch's parameter.
            publish(ranged(39, 0.0F, 0.0F, 1.0F, 0.0F));
            onUi([this] {
                initOnScreen();
                sewing->onStartRunMode(0, 1);
                // The control takes choices once its main catalogue reports.
                UICSew::CUICSewControl* control = window->getSewControl();
                control->getMainCatalog()->setCatalogCB(control);
                // A touch waits for the home menu to rest, as a user's does.
                ticks(40);
                click("categoryPractical");
                ticks(12);
            });
        }
    };

    TEST_P(UIMRXSewingMainFrames, ScreenZeroShowsTheSideBarCentrePanelAndHomeMenu)
    {
        const SMode mode = GetParam();
        start(mode.combination);
        onUi([&] {
            UIF::CUIFValueModel* screenModel = window->getScreenModel();
            ASSERT_FLOAT_EQ(screenModel->getValue() - screenModel->getMin(), 0.0F);
            ASSERT_TRUE(showing("centreDeck", mode.centreCard));
            ASSERT_TRUE(showing("rightDeck", "homeMenu"));
            ASSERT_TRUE(showing("categoryBackDeck", "categoryBackPractical"));
            ASSERT_TRUE(showing("mainSideTensionDeck", "mainSideTension5"));
            paint();

            // The plate icon inside the side bar's stitch-plate row, nowhere else.
            const PegRect plate = built("mainSidePlateButton")->outerRect();
            EXPECT_TRUE(anyIn(plate.left, plate.top, plate.right - plate.left + 1, plate.bottom - plate.top + 1, kPlate))
                << "the plate icon inside its row";
            EXPECT_FALSE(anyIn(0, 0, plate.left, 480, kPlate));
            EXPECT_FALSE(anyIn(0, 0, 800, plate.top, kPlate));
            EXPECT_FALSE(anyIn(0, plate.bottom + 1, 800, 479 - plate.bottom, kPlate));

            // Tension 5 in its deck at 14 ... 64, 31 ... 61.
            EXPECT_TRUE(anyIn(14, 31, 50, 30, kTension));
            EXPECT_FALSE(anyIn(0, 61, 800, 419, kTension));
            EXPECT_FALSE(anyIn(64, 0, 736, 480, kTension));

            // The stitch-width indicator at 191 ... 293, 8 ... 72.
            EXPECT_TRUE(anyIn(191, 8, 102, 64, kWidth));
            EXPECT_FALSE(anyIn(0, 72, 800, 408, kWidth));
            EXPECT_FALSE(anyIn(0, 0, 191, 480, kWidth));
            EXPECT_FALSE(anyIn(293, 0, 507, 480, kWidth));

            // Category 1's background fills the home menu at 450 ... 800.
            EXPECT_EQ(pixel(600, 300), kPractical);
            EXPECT_EQ(pixel(795, 470), kPractical);
            EXPECT_FALSE(anyIn(0, 0, 450, 480, kPractical));

            // The side bar lies over the centre panel's left 10 px: the needle
            // stop at 75 shows from 80 on only.
            EXPECT_FALSE(anyIn(0, 0, 80, 480, kNeedleStop)) << "under the side bar";
            EXPECT_TRUE(anyIn(80, 5, 10, 70, kNeedleStop));
            EXPECT_TRUE(anyIn(70, 0, 10, 480, kSideBar)) << "the side bar's background at 70 ... 80";
            EXPECT_FALSE(anyIn(80, 0, 720, 480, kSideBar));

            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), mode.reference, ZEL_UIMRX_REFERENCE_DIR));
        });
    }

    // The length-control deck of the single card in each mode: which faces
    // show and where the model's text stands. Its 84 x 80 cards lie at 68,
    // 92 on the screen, the side bar over their left 12 px.
    class UIMRXSewingLengthControlFrames : public CMainFramesFixture {
    protected:
        static constexpr std::uint32_t kAuto = 0xB45000;
        static constexpr std::uint32_t kHeight = 0x0050B4;
        static constexpr std::uint32_t kRec = 0x50B400;
        static constexpr std::uint32_t kRec123 = 0x8C2864;
        static constexpr std::uint32_t kText = 0xFFFFFF;
        // A length that differs from its default shows selected.
        static constexpr std::uint32_t kSelectedText = 0xFFFF00;
        static constexpr int kLeft = 80;
        static constexpr int kTop = 92;
        static constexpr int kWidth = 72;
        static constexpr int kHeightPx = 80;
        std::unique_ptr<UICI::test::CFaceArchive> makeFaces() const override
        {
            return std::make_unique<UICI::test::CFaceArchive>(std::initializer_list<UICI::test::CFaceArchive::SFace> {
                { "ICONSAASTITCHHEIGHTAUTO", 84, 80, 0xB4, 0x50, 0 }, { "ICONSAASTITCHHEIGHT", 84, 80, 0, 0x50, 0xB4 },
                { "ICONSAASTATUSREC", 84, 80, 0x50, 0xB4, 0 }, { "ICONSAASTATUSREC123", 84, 80, 0x8C, 0x28, 0x64 },
                { "BUTTONPANELEMBOSSSTATUS", 84, 80, 0x64, 0x64, 0x64 }, { "LOCK", 20, 20, 0xC8, 0, 0 } });
        }
        // The first row of the card that holds a text pixel, -1 for none;
        // looked for inside the faces' white borders.
        int firstTextRow()
        {
            for (int y = kTop + 4; y < kTop + kHeightPx - 4; ++y)
                if (anyIn(kLeft + 4, y, kWidth - 20, 1, kText) || anyIn(kLeft + 4, y, kWidth - 20, 1, kSelectedText))
                    return y - kTop;
            return -1;
        }
    };

    TEST_F(UIMRXSewingLengthControlFrames, EachModeShowsItsFacesAndItsLength)
    {
        publish(at(PARI::SEW_MODE_IS_COMBINATION, false));
        publish(ranged(PARI::SEW_SHOW_LENGTH_TYPE, 2.0F, 0.0F, 2.0F, 2.0F));
        for (const PARI::PARAM_ID id : { PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, PARI::SEW_PATTERN_OVERALL_LENGTH,
                 PARI::SEW_PATTERN_TAPERING_LENGTH, PARI::SEW_PATTERN_DARNING_LENGTH })
            publish(ranged(id, 1.0F, 0.0F, 100.0F, 12.5F));
        onUi([this] {
            initOnScreen();
            sewing->onStartRunMode(0, 1);
            ticks(4);
        });
        struct SCase {
            float mode;
            const char* card;
            bool autoFace, heightFace, rec, rec123, text;
        };
        const SCase cases[] = {
            // The cutting-space, overall and tapering lengths over their icon.
            { 1, "lengthControl1", true, false, false, false, true },
            { 3, "lengthControl3", true, false, false, false, true },
            { 7, "lengthControl7", true, false, false, false, true },
            // Recording: the status icon alone, the buttons' normal faces empty.
            { 5, "lengthControl5", false, false, true, false, false },
            { 2, "lengthControl2", false, false, false, true, false },
            { 0, "lengthControl200", false, true, false, false, true },
        };
        std::map<float, int> rows;
        for (const SCase& c : cases) {
            publish(ranged(PARI::SEW_LENGTH_CONTROL_MODE, 0.0F, 0.0F, 200.0F, c.mode));
            onUi([&] {
                SCOPED_TRACE(c.card);
                ticks(2);
                ASSERT_TRUE(showing("lengthControlDeck", c.card));
                paint();
                EXPECT_EQ(anyIn(kLeft, kTop, kWidth, kHeightPx, kAuto), c.autoFace);
                EXPECT_EQ(anyIn(kLeft, kTop, kWidth, kHeightPx, kHeight), c.heightFace);
                EXPECT_EQ(anyIn(kLeft, kTop, kWidth, kHeightPx, kRec), c.rec);
                EXPECT_EQ(anyIn(kLeft, kTop, kWidth, kHeightPx, kRec123), c.rec123);
                rows[c.mode] = firstTextRow();
                EXPECT_EQ(rows[c.mode] >= 0, c.text);
            });
        }
        EXPECT_EQ(rows[1], rows[7]) << "both 19 px from the top";
        EXPECT_EQ(rows[3], rows[1] - 1) << "18 px from the top";
        EXPECT_GT(rows[0], rows[1]) << "centred";

        // Mode 6: the white normal face over the status icon.
        publish(ranged(PARI::SEW_LENGTH_CONTROL_MODE, 0.0F, 0.0F, 200.0F, 6.0F));
        onUi([&] {
            ticks(2);
            ASSERT_TRUE(showing("lengthControlDeck", "lengthControl6"));
            paint();
            EXPECT_EQ(pixel(kLeft + kWidth / 2, kTop + kHeightPx / 2), kText);
            EXPECT_FALSE(anyIn(kLeft, kTop, kWidth, kHeightPx, kAuto));
            EXPECT_FALSE(anyIn(kLeft, kTop, kWidth, kHeightPx, kRec));
        });
    }

    INSTANTIATE_TEST_SUITE_P(Modes, UIMRXSewingMainFrames,
        ::testing::Values(SMode { false, "singleCard", "sewing_main_single" },
            SMode { true, "combiCard", "sewing_main_combination" }),
        [](const ::testing::TestParamInfo<SMode>& info) {
            return std::string(info.param.combination ? "Combination" : "Single");
        });

} // namespace
} // namespace UIMRX
