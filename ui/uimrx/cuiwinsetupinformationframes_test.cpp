// Headless frames of the machine information and the service pages of the
// setup over placeholder faces: the software version page, the trace log's
// debug view, the service menu, the upload page before and after a failure,
// the restore page, the buttonhole calibration passed, the oiling page
// with and without its guide, a long guide under the knobs, a guide naming a
// missing picture and the clock page in 24 h. Every image a probe looks for
// is a face of its own colour.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupframesfixture.h"

#include "links/srci/cmsgsrctestresponse.h"
#include "parameters/pari/cvariant.h"
#include "platform/os/Time.h"
#include "trace/testing/csnapshottracecontroller.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    constexpr int kMachineSettings = 4;

    PARI::CParameterPtr parameter(std::int32_t id, PARI::CVariant* value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value));
    }

    class UIMRXSetupInformationFrames : public test::CSetupFramesFixture {
    protected:
        static constexpr std::uint32_t kAlert = 0xC80000;
        static constexpr std::uint32_t kWhite = 0xFFFFFF;
        static constexpr std::uint32_t kRed = 0xFF0000;
        std::vector<UICI::test::CFaceArchive::SFace> faceList() const override
        {
            return { { "PANELMAINMENUSETUPNORMAL", 800, 480, 0x50, 0x50, 0x50 },
                { "ICONBANDEROLERIGHTALERT", 100, 50, 0xC8, 0, 0 },
                { "ICON_07_017_01NORMAL", 100, 50, 0, 0xC8, 0 }, { "BUTTONPANELMORENORMAL", 60, 40, 0, 0, 0xC8 } };
        }
        void SetUp() override
        {
            CSetupFramesFixture::SetUp();
            SRCI::CMsgSRCTestResponse::resetLastResponse();
        }
        void TearDown() override
        {
            CSetupFramesFixture::TearDown();
            SRCI::CMsgSRCTestResponse::resetLastResponse();
        }
        // The machine-settings card and its deck's card k shown. UI thread.
        void open(int card, const char* deckName, int k)
        {
            select("setupDeck", kMachineSettings);
            select("machineDeck", card);
            ticks(11);
            select(deckName, k);
            ticks(11);
        }
        void respond(std::int32_t response)
        {
            runOn(peer, [response] { SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender().send(response); });
            onUi([this] { drain(); });
        }
    };

    TEST_F(UIMRXSetupInformationFrames, TheVersionPageWithItsSizes)
    {
        publish(parameter(454, new PARI::CVariant("1.2.3")));
        publish(parameter(457, new PARI::CVariant(524288.0F)));
        publish(parameter(819, new PARI::CVariant("SN 4711")));
        publish(parameter(513, new PARI::CVariant(1024.0F)));
        publish(parameter(456, new PARI::CVariant(4096.0F)));
        start();
        onUi([this] {
            open(3, "infoDeck", 1);
            paint();
            // "524288 KB" begins 10 px into its cell (a glyph's bearing at most
            // a pixel more).
            const PegRect text = boxOf(kWhite, PegRect(280, 185, 659, 214));
            EXPECT_GE(text.left, 290);
            EXPECT_LE(text.left, 292);
            EXPECT_LE(text.right, 280 + 379);
            frame("setup_version");
        });
    }

    TEST_F(UIMRXSetupInformationFrames, TheDebugViewWithAnErrorAndAWarning)
    {
        TCSI::CSnapshotTraceController controller;
        controller.connected = true;
        controller.kept = { TCSI::snapshotRecord(TCSI::eTraceError, "motor stalled", "UMS", "PFE"),
            TCSI::snapshotRecord(TCSI::eTraceWarning, "slow answer", "UIC", "UI") };
        publish(parameter(259, new PARI::CVariant("KARPO")));
        start();
        onUi([this] {
            open(3, "infoDeck", 3);
            paint();
            // Row 0 red across its width inside its black frame, row 1 not
            // (the crosses of missing faces are red too: the list only).
            const PegRect red = boxOf(kRed, PegRect(43, 75, 762, 384));
            EXPECT_LE(red.left, 44);
            EXPECT_GE(red.right, 43 + 718);
            EXPECT_GE(red.top, 75);
            EXPECT_LE(red.bottom, 75 + 29);
            EXPECT_EQ(pixel(43, 75), 0U) << "the frame";
            frame("setup_trace_debug");
        });
    }

    TEST_F(UIMRXSetupInformationFrames, TheServiceMenuWithSixCellsWithoutTheSensor)
    {
        registered({ "SWC" });
        start();
        onUi([this] {
            open(4, "serviceDeck", 0);
            frame("setup_service_six");
        });
    }

    TEST_F(UIMRXSetupInformationFrames, TheUploadPageWaitingAndFailed)
    {
        start();
        onUi([this] {
            open(4, "serviceDeck", 6);
            paint();
            EXPECT_EQ(boxOf(kAlert).right, -1) << "no banner while waiting";
            frame("setup_upload_waiting");
        });
        respond(4);
        onUi([this] {
            ticks(1);
            paint();
            const PegRect alert = boxOf(kAlert);
            EXPECT_GE(alert.left, 268);
            EXPECT_GE(alert.top, 286);
            EXPECT_LE(alert.right, 268 + 129);
            EXPECT_LE(alert.bottom, 286 + 67);
            frame("setup_upload_failed");
        });
    }

    TEST_F(UIMRXSetupInformationFrames, TheRestorePageBusy)
    {
        start();
        onUi([this] { open(4, "serviceDeck", 8); });
        respond(1);
        onUi([this] {
            ticks(1);
            frame("setup_restore");
        });
    }

    TEST_F(UIMRXSetupInformationFrames, TheButtonholePagePassed)
    {
        registered({ "SWC", "LMS" });
        publish(parameter(268, new PARI::CVariant(std::int32_t { 12 })));
        publish(parameter(269, new PARI::CVariant(std::int32_t { 15 })));
        start();
        onUi([this] { open(4, "serviceDeck", 2); });
        respond(3);
        onUi([this] {
            ticks(1);
            paint();
            const PegRect field(585, 132, 696, 191);
            EXPECT_NE(boxOf(kWhite, field).right, -1) << "the ok text is drawn in its field";
            // The green of the field stays inside it.
            const std::uint32_t green = pixel(590, 140);
            EXPECT_GT((green >> 8) & 0xFF, (green >> 16) & 0xFF) << std::hex << green;
            const PegRect box = boxOf(green);
            EXPECT_TRUE(box.left >= field.left && box.right <= field.right && box.top >= field.top
                && box.bottom <= field.bottom);
            frame("setup_service_buttonhole_ok");
        });
    }

    // The oiling page with its guide in the language archive.
    class UIMRXSetupOilingFrames : public UIMRXSetupInformationFrames {
    protected:
        std::string moreArchives() const override
        {
            return "with zipfile.ZipFile('ui_language_english.zip', 'w') as z:\n"
                   "    z.writestr('t164.htm', '<body><b>Hook oiling</b><p>One drop of oil on the hook.</body>')\n";
        }
    };

    TEST_F(UIMRXSetupOilingFrames, TheOilingPageOnItsHelpPage)
    {
        registered({ "SWC" });
        start();
        onUi([this] {
            open(4, "serviceDeck", 4);
            paint();
            EXPECT_EQ(boxOf(kRed, PegRect(25, 70, 360, 130)).right, -1) << "the guide is found";
            frame("setup_service_oiling");
        });
    }

    // A guide longer than its panel: the knobs scroll it, a full turn
    // through half its range.
    class UIMRXSetupLongGuideFrames : public UIMRXSetupInformationFrames {
    protected:
        std::string moreArchives() const override
        {
            return "with zipfile.ZipFile('ui_language_english.zip', 'w') as z:\n"
                   "    z.writestr('t164.htm', '<body><b>Hook oiling</b>' + '<p>One drop of oil on the hook.' * 80 + "
                   "'</body>')\n";
        }
    };

    TEST_F(UIMRXSetupLongGuideFrames, AFullTurnOfEitherKnobScrollsTheGuideThroughHalfItsRange)
    {
        registered({ "SWC" });
        start();
        UIF::CUIFValueModel* scroll = nullptr;
        float min = 0.0F;
        float max = 0.0F;
        onUi([&] {
            knobs.start(worker.thread.get());
            open(4, "serviceDeck", 4);
            paint();
            scroll = dynamic_cast<UIF::CUIFPanel*>(built("oilingHelp"))->getContentScrollModel();
            ASSERT_NE(scroll, nullptr);
            min = scroll->getMin();
            max = scroll->getMax();
            EXPECT_GT(max - min, 100.0F) << "a long page";
            EXPECT_FLOAT_EQ(scroll->getValue(), min) << "from the top";
        });
        ASSERT_NE(scroll, nullptr);
        knobs.turn(1, 96);
        onUi([&] { EXPECT_NEAR(scroll->getValue(), min + (max - min) / 2.0F, 1.0F) << "knob 1"; });
        knobs.turn(2, 96);
        onUi([&] { EXPECT_NEAR(scroll->getValue(), max, 1.0F) << "knob 2"; });
        knobs.turn(1, -48);
        onUi([&] { EXPECT_NEAR(scroll->getValue(), max - (max - min) / 4.0F, 1.0F) << "back a half turn"; });
    }

    // A guide naming a picture the archive lacks draws its text without it.
    class UIMRXSetupGuideWithoutPictureFrames : public UIMRXSetupInformationFrames {
    protected:
        std::string moreArchives() const override
        {
            return "with zipfile.ZipFile('ui_language_english.zip', 'w') as z:\n"
                   "    z.writestr('t145.htm', '<body><img src=\"pics/missing.png\"><p><b>Packing</b></body>')\n";
        }
    };

    TEST_F(UIMRXSetupGuideWithoutPictureFrames, ThePackingGuideDrawsWithoutItsMissingPicture)
    {
        registered({ "SWC" });
        start();
        onUi([this] {
            open(4, "serviceDeck", 5);
            paint();
            // The page's black text, not the red not-found one, below the
            // kit's placeholder of the missing picture.
            const PegRect text = boxOf(0x000000, PegRect(25, 70, 699, 454));
            EXPECT_NE(text.right, -1) << "the text is drawn";
            EXPECT_GE(text.top, 100);
            EXPECT_LT(text.bottom, 150);
        });
    }

    // Without its guide the oiling page shows the panel's own "not found"
    // text and still lends both knobs to the guide and gives them back.
    TEST_F(UIMRXSetupInformationFrames, AMissingGuideShowsNotFoundAndTheKnobsStillBindAndPop)
    {
        registered({ "SWC" });
        start();
        onUi([this] {
            open(4, "serviceDeck", 0);
            const std::vector<std::size_t> before = knobs.bindings();
            select("serviceDeck", 4);
            ticks(11);
            paint();
            EXPECT_NE(boxOf(kRed, PegRect(25, 70, 360, 130)).right, -1) << "the not-found text";
            EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { before[0] + 1, before[1] + 1 }));
            click("oilingService");
            ticks(11);
            EXPECT_EQ(knobs.bindings(), before);
        });
    }

    // The clock page over the clock's own models, the process's time of day
    // set to 14:05 (the host's clock untouched, the offset dropped after).
    class UIMRXSetupClockFrames : public UIMRXSetupInformationFrames {
    protected:
        static constexpr std::uint32_t kDial = 0xB4B4B4;
        static constexpr std::uint32_t kBlack = 0x000000;
        std::vector<UICI::test::CFaceArchive::SFace> faceList() const override
        {
            return { { "PANELMAINMENUSETUPNORMAL", 800, 480, 0x50, 0x50, 0x50 },
                { "BUTTONIDIALOGVALUEEDITDIALNORMALTOP", 140, 70, 0xB4, 0xB4, 0xB4 },
                { "BUTTONIDIALOGVALUEEDITDIALNORMALBOTTOM", 140, 70, 0xB4, 0xB4, 0xB4 } };
        }
        void SetUp() override
        {
            UIMRXSetupInformationFrames::SetUp();
            onUi([this] { clock = std::make_unique<UICUtil::CUIClock>(); });
        }
        void TearDown() override
        {
            // The page's hide sets the time on the clock: it goes first.
            onUi([this] {
                if (window != nullptr && window->getRoot() != nullptr)
                    window->close();
                drain();
                clock.reset();
            });
            UIMRXSetupInformationFrames::TearDown();
            platform::os::resetLocalTimeOffset();
        }
        std::unique_ptr<UICUtil::CUIClock> clock;
    };

    TEST_F(UIMRXSetupClockFrames, TheClockPageIn24Hours)
    {
        registered({ "SWC" });
        publish(PARI::CParameterPtr(new PARI::CParameter(
            static_cast<PARI::PARAM_ID>(343), new PARI::CVariant(0), new PARI::CVariant(0), new PARI::CVariant(1))));
        start();
        onUi([this] {
            platform::os::LocalTime time = platform::os::getLocalTime();
            time.hour = 14;
            time.minute = 5;
            time.second = 0;
            ASSERT_TRUE(platform::os::setLocalTime(time));
            open(4, "serviceDeck", 10);
            paint();
            // The digits stand in black on their dials, inside the text
            // fields; the hour's and the minute's apart.
            for (const PegRect field : { PegRect(350, 200, 408, 250), PegRect(510, 200, 568, 250) }) {
                const PegRect digits = boxOf(kBlack, field);
                EXPECT_NE(digits.right, -1) << field.left;
                EXPECT_EQ(boxOf(kBlack, PegRect(field.left - 60, 190, field.left + 79, 259)), digits) << field.left;
                EXPECT_EQ(pixel(field.left - 50, 200), kDial) << field.left;
            }
            // In 24 h the AM and PM buttons are not drawn.
            const PegRect halves(610, 265, 739, 325);
            for (const std::uint32_t colour : { kWhite, kRed, kDial })
                EXPECT_EQ(boxOf(colour, halves).right, -1) << std::hex << colour;
            frame("setup_service_clock_24h");
        });
    }

} // namespace
} // namespace UIMRX
