// Headless frames of the enlarged home menu and its save screens, over faces
// of one colour each: where the home panels, the saved card's badge and the
// free-space gauge's fill stand.
#include "ui/uimrx/cuiwinsewing.h"

#include "ui/testing/csewingwindowfixture.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/ccombinationpreviewparts.h"
#include "ui/testing/cfacearchive.h"
#include "persistence/testing/cnameddevice.h"
#include "ui/testing/stitchsnapshottestsupport.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicutil/catalogmodels.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <memory>

namespace UIMRX {
namespace {

    class UIMRXSewingHomeBigFrames : public test::CSewingWindowFixture {
    protected:
        static constexpr std::uint32_t kHome = 0xA00000;
        static constexpr std::uint32_t kHomeCombi = 0x00A000;
        static constexpr std::uint32_t kBadge = 0xF0A000;
        static constexpr std::uint32_t kGauge = 0x0000A0;
        static constexpr std::uint32_t kStripItem = 0xA000A0;
        void SetUp() override
        {
            faces = std::make_unique<UICI::test::CFaceArchive>(std::initializer_list<UICI::test::CFaceArchive::SFace> {
                { "PANELMAINMENUHOMESEWINGBIG", 84, 480, 0xA0, 0, 0 },
                { "PANELMAINMENUHOMESEWINGBIGCOMBI", 84, 480, 0, 0xA0, 0 },
                { "ICONBANDEROLERIGHTCONFIRM", 40, 40, 0xF0, 0xA0, 0 },
                { "PROGRESSBARDISKSPACE", 98, 28, 0, 0, 0xA0 },
                { "BUTTONSAAACTIONWINDOWBUTTONBG", 62, 62, 0xA0, 0, 0xA0 } });
            UICSew::CUICSewControl::setPartsFactory(&parts);
            CSewingWindowFixture::SetUp();
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
                // Built anew under the kit's root, so that shown cards run
                // their show callbacks.
                sewing->init();
                window->close();
                window->buildLayout(root);
                sewing->onStartRunMode(0, 1);
                drain();
                setCombinationMode(0);
            });
        }
        void TearDown() override
        {
            // The tree's bitmaps go before their factory.
            onUi([this] {
                sewing->deinit();
                drain();
                factory.reset();
            });
            CSewingWindowFixture::TearDown();
            UICSew::CUICSewControl::setPartsFactory(nullptr);
            faces.reset();
        }
        void setCombinationMode(int on)
        {
            window->getParamAdapter(PARI::SEW_MODE_IS_COMBINATION)
                ->onParameter(PARI::CParameterPtr(new PARI::CParameter(
                    PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(static_cast<std::int32_t>(on)))));
            drain();
        }
        // Screen k once its slide-in has ended.
        void showScreen(int k)
        {
            UIF::CUIFValueModel* model = window->getScreenModel();
            model->setValue(model->getMin() + static_cast<float>(k));
            ticks(20);
        }
        void frame(const char* reference)
        {
            drain();
            paint();
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), reference, ZEL_UIMRX_REFERENCE_DIR));
        }
        // The saved card of a save screen's new-entry slot, painted before
        // it clicks itself.
        void showSaved()
        {
            UIF::CUIFDefaultValueModel* progress = window->getSewControl()->getSaveProgressModel();
            progress->setValue(progress->getMin() + 2);
            drain();
        }

        // A catalogue's free-space model over the test's device, half full.
        void halfFree(UICUtil::CUIStorageDeviceCatalog* catalog)
        {
            ASSERT_NE(catalog, nullptr);
            device.mFree = 50;
            device.mTotal = 100;
            catalog->getFreeSpaceModel()->setDevice(&device, true);
            catalog->getFreeSpaceModel()->invalidate();
            drain();
        }

        // The gauge's bar at 506,22 (98x28) filled to its middle.
        void expectHalfGauge()
        {
            EXPECT_EQ(pixel(507, 25), kGauge);
            EXPECT_EQ(pixel(552, 46), kGauge);
            EXPECT_FALSE(anyIn(556, 0, 244, 480, kGauge)) << "the rest of the bar is empty";
            EXPECT_FALSE(anyIn(0, 0, 506, 480, kGauge));
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
        SDDI::test::CNamedDevice device { "test" };
        UICSew::test::CCombinationPreviewParts parts;
    };

    // The home panel's image stands with its right edge 84 px in from the
    // screen's right edge, the combination card's own in its place, with a
    // combination of three patterns in its strip.
    TEST_F(UIMRXSewingHomeBigFrames, TheHomeCardsShowTheirPanelLeftOfTheColumn)
    {
        onUi([this] {
            showScreen(1);
            paint();
            EXPECT_EQ(pixel(713, 240), kHome) << "the panel's last column";
            EXPECT_EQ(pixel(634, 2), kHome);
            EXPECT_FALSE(anyIn(716, 0, 84, 480, kHome)) << "nothing of it in the last 84 px";
            EXPECT_FALSE(anyIn(0, 0, 800, 480, kHomeCombi));
            frame("sewing_home_big_single");

            setCombinationMode(1);
            ASSERT_NE(parts.preview, nullptr);
            const std::vector<UICSew::test::Step> stitch { { 0, 10 } };
            parts.preview->setCombinationStitches(UICSew::test::makeStitches({ { .index = 0, .segments = { stitch } },
                                                      { .index = 1, .segments = { stitch } },
                                                      { .index = 2, .segments = { stitch } } }),
                true);
            ticks(20);
            paint();
            // One strip item for each pattern from the strip's first, 62 px
            // apart, and none after.
            for (int x : { 138, 200, 262 })
                EXPECT_EQ(pixel(x, 100), kStripItem) << x;
            EXPECT_FALSE(anyIn(298, 60, 202, 80, kStripItem));
            EXPECT_EQ(pixel(713, 240), kHomeCombi);
            EXPECT_FALSE(anyIn(716, 0, 84, 480, kHomeCombi));
            EXPECT_FALSE(anyIn(0, 0, 800, 480, kHome)) << "the single card's panel is gone";
            frame("sewing_home_big_combination");
            setCombinationMode(0);
            showScreen(0);
        });
    }

    // The saved card of both save screens carries the confirm badge at its
    // upper right, inside the first cell of the list; the free-space gauge
    // fills as far as the device is free.
    TEST_F(UIMRXSewingHomeBigFrames, TheSavedCardsShowTheConfirmBadgeAndTheGaugeItsFreeSpace)
    {
        onUi([this] {
            halfFree(window->getSewControl()->getPersonalCatalog());
            showScreen(3);
            paint();
            EXPECT_FALSE(anyIn(0, 0, 800, 480, kBadge)) << "ready: no badge";
            expectHalfGauge();
            showSaved();
            paint();
            // Content 52,64, holder 2,8, list 11,8, badge 72,8: 137,88 with
            // the face's border of two.
            EXPECT_EQ(pixel(139, 90), kBadge);
            EXPECT_EQ(pixel(174, 125), kBadge);
            EXPECT_FALSE(anyIn(175, 0, 625, 480, kBadge)) << "one badge";
            EXPECT_EQ(pixel(713, 240), kHome);
            frame("sewing_personal_save_saved");
            showScreen(0);

            window->getSewControl()->getSaveProgressModel()->setValue(0);
            halfFree(window->getSewControl()->getCombinationCatalog());
            showScreen(5);
            showSaved();
            paint();
            expectHalfGauge();
            // List 65,80, badge 282,7: 347,87.
            EXPECT_EQ(pixel(349, 89), kBadge);
            EXPECT_EQ(pixel(384, 124), kBadge);
            EXPECT_FALSE(anyIn(0, 0, 340, 480, kBadge));
            EXPECT_EQ(pixel(713, 240), kHome);
            frame("sewing_combination_save_saved");
            showScreen(0);
        });
    }

} // namespace
} // namespace UIMRX
