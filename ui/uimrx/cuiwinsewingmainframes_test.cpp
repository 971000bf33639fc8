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

    class UIMRXSewingMainFrames : public test::CSewingWindowFixture, public ::testing::WithParamInterface<SMode> {
    protected:
        static constexpr std::uint32_t kSideBar = 0x3C3C8C;
        static constexpr std::uint32_t kPlate = 0xC86400;
        static constexpr std::uint32_t kTension = 0x00B4B4;
        static constexpr std::uint32_t kWidth = 0xB400B4;
        static constexpr std::uint32_t kPractical = 0x1E6E1E;
        static constexpr std::uint32_t kNeedleStop = 0xC8C800;
        void SetUp() override
        {
            faces = std::make_unique<UICI::test::CFaceArchive>(std::initializer_list<UICI::test::CFaceArchive::SFace> {
                { "PANELSTATUSBARBACKGROUNDNOBUTTON", 80, 480, 0x3C, 0x3C, 0x8C },
                { "ICONSTATUSBARSTITCHPLATENORMAL", 32, 32, 0xC8, 0x64, 0 },
                { "ICONSTATUSBARTHREADTENSIONALTERNATE05", 50, 30, 0, 0xB4, 0xB4 },
                { "ICONSAASTITCHWIDTH", 32, 32, 0xB4, 0, 0xB4 },
                { "PANELMAINMENUHOMESEWINGPRACTICALSMALL", 350, 480, 0x1E, 0x6E, 0x1E },
                { "BUTTONSAANEEDLESTOPALTERNATE", 70, 70, 0xC8, 0xC8, 0 },
                { "BUTTONSAANEEDLESTOPNORMAL", 70, 70, 0xC8, 0xC8, 0 } });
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
                auto* practical = dynamic_cast<UIF::CUIFClickable*>(built("categoryPractical"));
                ASSERT_NE(practical, nullptr);
                practical->fireAction(0);
                ticks(12);
            });
        }
        bool showing(const char* deckName, const char* card) const
        {
            UIF::CUIFCardDeck* d = deck(deckName);
            return d != nullptr && d->getCurrentCard() != nullptr && d->getCurrentCard()->getWidget() == built(card);
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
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

    INSTANTIATE_TEST_SUITE_P(Modes, UIMRXSewingMainFrames,
        ::testing::Values(SMode { false, "singleCard", "sewing_main_single" },
            SMode { true, "combiCard", "sewing_main_combination" }),
        [](const ::testing::TestParamInfo<SMode>& info) {
            return std::string(info.param.combination ? "Combination" : "Single");
        });

} // namespace
} // namespace UIMRX
