#include "ui/uimrx/cuiwinsewing.h"

#include "ui/testing/csewingwindowfixture.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cfacearchive.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace UIMRX {
namespace {

    // The stitch-settings dialog drawn with solid faces of a fixture archive
    // (white border of two pixels), the kit host's screen read back.
    class UIMRXSewingSettingsFrames : public test::CSewingWindowFixture {
    protected:
        static constexpr std::uint32_t kPanel = 0x0000C8u;
        static constexpr std::uint32_t kIcon = 0xC80000u;
        static constexpr std::uint32_t kHandle = 0x00C800u;
        static constexpr std::uint32_t kBalance = 0xA0A000u;
        static constexpr std::uint32_t kMinus = 0xA000A0u;
        static constexpr std::uint32_t kRegularOff = 0x00A0A0u;
        static constexpr std::uint32_t kOffIcon = 0x6060E0u;
        static constexpr std::uint32_t kKey = 0xE06060u;
        static constexpr std::uint32_t kVerticalDial = 0x60E060u;
        void SetUp() override
        {
            UICSew::CUICSewControl::setPartsFactory(&UICSew::CUICSewStitchSnapshotPartsFactory::getInstance());
            CSewingWindowFixture::SetUp();
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::initializer_list<UICI::test::CFaceArchive::SFace> { { "PANELIDIALOGNORMAL", 350, 480, 0, 0, 200 },
                    { "ICON_06_006_01NORMAL", 40, 40, 200, 0, 0 }, { "BUTTONIDIALOGSLIDERHANDLE", 60, 60, 0, 200, 0 },
                    { "BALANCEBACKGROUND", 280, 220, 160, 160, 0 },
                    { "BUTTONIDIALOGVALUEEDITTOGGLENORMALMINUS", 70, 70, 160, 0, 160 },
                    { "BUTTONIDIALOGREGULARDISABLED", 70, 70, 0, 160, 160 },
                    { "ICON_06_001_01DISABLED", 40, 40, 96, 96, 224 },
                    { "BUTTONPANELKEYBOARD5NORMAL", 70, 60, 224, 96, 96 },
                    { "BUTTONIDIALOGVALUEEDITDIALNORMALVERTBOTH", 80, 170, 96, 224, 96 } });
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
            UICSew::CUICSewControl::setPartsFactory(nullptr);
        }
        // Published as the parameter's owner would, then taken in.
        void publish(std::int32_t id, PARI::CVariant* value, PARI::CVariant* min = nullptr,
            PARI::CVariant* max = nullptr)
        {
            PARI::CParameterPtr parameter(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value, min, max));
            runOn(peer, [&] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                sender.send(parameter);
            });
            oxf::test::settle();
            drainOnUi();
        }
        void publishFloat(std::int32_t id, float value, float min, float max)
        {
            publish(id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max));
        }
        // The sewing screens up and shown, the dialog open on its main page.
        void open()
        {
            initOnScreen();
            sewing->onStartRunMode(0, 1);
            drain();
            select("rightDeck", 1);
        }
        // Card k of the deck, after any slide-out, the slides in and the
        // animations have run out on the kit's clock; then drawn.
        void select(const char* deckName, float k)
        {
            UIF::CUIFValueModel* model = deck(deckName)->getValueModel();
            model->setValue(model->getMin() + k);
            drain();
            ticks(24);
            paint();
        }
        bool shown(const char* name) { return built(name)->isShown(); }
        void frame(const char* reference)
        {
            paint();
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), reference, ZEL_UIMRX_REFERENCE_DIR));
        }
        // The dialog stands in the right-hand deck at x 450.
        static constexpr int kLeft = 450;
        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    TEST_F(UIMRXSewingSettingsFrames, ThePagesOfTheDialogDrawTheirFaces)
    {
        publish(81, new PARI::CVariant(false));
        publishFloat(23, 1.0F, 1.0F, 9.0F);
        publishFloat(167, 12.3F, 4.0F, 40.0F);
        publishFloat(12, 0.0F, -1.0F, 1.0F);
        publishFloat(13, 0.0F, -1.0F, 1.0F);
        onUi([this] {
            open();
            // The main page's probes stand with the dialog's own tests.
            frame("sewing_settings_main");

            // Page 1: the balance preview at 482, 80 over the page's panel,
            // the minus buttons under it.
            select("stPageDeck", 1);
            EXPECT_TRUE(shown("stPreviewCard"));
            EXPECT_EQ(pixel(kLeft + 25 + 7 + 2, 80 + 2), kBalance) << "the preview's top left";
            EXPECT_EQ(pixel(kLeft + 25 + 7 + 277, 80 + 217), kBalance) << "its bottom right";
            EXPECT_EQ(pixel(kLeft + 25 + 10 + 35, 80 + 220 + 4), kMinus) << "the X minus";
            EXPECT_EQ(pixel(kLeft + 25 + 10 + 35, 80 + 290 + 4), kMinus) << "the Y minus";
            EXPECT_EQ(pixel(kLeft + 340, 470), kPanel) << "the page's panel behind";
            frame("sewing_settings_balance");

            // Page 3, the buttonhole, once its placement animation has stopped
            // on the ellipse.
            select("stPageDeck", 3);
            EXPECT_TRUE(shown("stHoleEllipse"));
            frame("sewing_settings_buttonhole");
            select("stPageDeck", 0);
            sewing->deinit();
        });
    }

    TEST_F(UIMRXSewingSettingsFrames, TheCombinationPageDrawsItsSelectAllGrid)
    {
        publish(81, new PARI::CVariant(true));
        onUi([this] {
            open();
            select("stPageDeck", 8);
            ASSERT_TRUE(shown("stCombiAll"));
            // The cells without a function of all patterns show their
            // disabled faces: the first at 80, 216 of the body at 25, 65.
            const int cellLeft = kLeft + 25 + 80;
            const int cellTop = 65 + 216;
            EXPECT_EQ(pixel(cellLeft + 3, cellTop + 3), kRegularOff) << "the cell's face";
            EXPECT_TRUE(anyIn(cellLeft, cellTop, 70, 70, kOffIcon)) << "its icon over the face";
            EXPECT_EQ(pixel(kLeft + 340, 470), kPanel) << "the page's panel";
            frame("sewing_settings_combination");
            select("stPageDeck", 0);
            sewing->deinit();
        });
    }

    TEST_F(UIMRXSewingSettingsFrames, TheKeypadDrawsOverThePages)
    {
        onUi([this] {
            open();
            select("stEntryDeck", 1);
            ASSERT_TRUE(shown("stNumberPad"));
            // Key 5 at 70, 121 of the pad at 73, 79.
            EXPECT_EQ(pixel(kLeft + 73 + 70 + 35, 79 + 121 + 5), kKey) << "key 5";
            EXPECT_FALSE(anyIn(kLeft, 0, 350, 480, kIcon)) << "the main page's grid is covered";
            EXPECT_EQ(pixel(kLeft + 340, 470), kPanel) << "the keypad card's panel";
            frame("sewing_settings_keypad");
            select("stEntryDeck", 0);
            sewing->deinit();
        });
    }

    // Card 2 pinned (its handle is probed with the dialog's own tests); card
    // 3's resize column shown from a stitch length of 1.0 and gone below.
    TEST_F(UIMRXSewingSettingsFrames, TheSizeDialogsDrawTheirSlidersAndColumns)
    {
        publishFloat(215, 0.6F, 0.2F, 1.0F);
        publishFloat(196, 1.0F, 0.0F, 2.75F);
        publishFloat(776, 100.0F, 0.0F, 400.0F);
        onUi([this] {
            open();
            select("rightDeck", 2);
            EXPECT_TRUE(shown("swNarrow"));
            frame("sewing_settings_width");
            select("rightDeck", 3);
        });
        publishFloat(216, 1.0F, 0.2F, 2.0F);
        onUi([this] {
            ticks(2);
            paint();
            ASSERT_TRUE(shown("lengthDialog"));
            // The dial of the column at 0, 70 of the column at 220, 90 of
            // the body at 25, 66.
            const int dialLeft = kLeft + 25 + 220;
            const int dialTop = 66 + 90 + 70;
            EXPECT_EQ(pixel(dialLeft + 3, dialTop + 3), kVerticalDial) << "the resize column at 1.0";
            EXPECT_TRUE(anyIn(kLeft + 25 + 80, 66 + 89, 140, 300, kHandle)) << "the length slider's handle";
            frame("sewing_settings_length");
        });
        publishFloat(216, 0.99F, 0.2F, 2.0F);
        onUi([this] {
            ticks(2);
            paint();
            EXPECT_FALSE(anyIn(kLeft + 25 + 220, 66 + 90, 80, 310, kVerticalDial)) << "no column below 1.0";
            select("rightDeck", 0);
            sewing->deinit();
        });
    }

} // namespace
} // namespace UIMRX
