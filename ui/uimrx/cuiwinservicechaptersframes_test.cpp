// Headless frames of the display, sensor, embroidery, customer-settings,
// update and script screens: 2e, 2f with lamp 4 held, the sensor menu with
// the sewing controller, the hoop recognition with three hoops (and a touch
// on its items), the axis sensor steps over the module's sensor message, the
// reference point's adjustment panel with hoop 5, the load step failed, 6o
// updating and the run list with a running row. Every image a probe looks
// for is a face of its own colour.

#include "ui/uimrx/cuiwinservice.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/cmsgebymodulesensorsstate.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "peg/PegMessage.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/cservicehoopmodel.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/uici/iuithing.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace UIMRX {
namespace {

    // Waits up to 5 s for "$abort" to be set.
    const char* const kWaitForAbort
        = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"2\">"
          "<Element TYPE=\"CCmdSetVariable\"><Name>\"$abort\"</Name><Value>0</Value></Element>"
          "<Element TYPE=\"CCmdCheckVariable\"><TimeoutMs>5000 </TimeoutMs><Name>\"$abort\"</Name>"
          "<Value>1.000000e+00 </Value></Element>"
          "</Commands></CCmdComposite></OBJECT>";

    // Fixture for frames of the real service window. On top of the base fixture it supplies three
    // single-coloured pictures, a bitmap factory and a hoop model. Anything a screen draws from
    // has to be in place before a test enters the step that shows it.
    class UIMRXServiceChaptersFrames : public test::CServiceWindowFixture {
    protected:
        // The three colours differ, so a probe that finds one of them cannot have met another test
        // picture. They are written without alpha: SetUp adds 0xFF000000 for opaque pictures,
        // while the probes take the bare value.
        static constexpr std::uint32_t kTestPicture = 0x00C8C8;
        static constexpr std::uint32_t kMediumHoop = 0xC800C8;
        static constexpr std::uint32_t kArrowPad = 0x3264C8;
        // The base comes first because the data folder and the UI thread used below are its own.
        // The archive is written before the factory is initialised.
        void SetUp() override
        {
            CServiceWindowFixture::SetUp();
            UICI::test::writeArchive(data.path(), "ui_graphics.zip",
                { UICI::test::pictureMember("SRC_TESTRGB.png", 0xFF000000 | kTestPicture),
                    UICI::test::pictureMember("BUTTONPANELHOOPSELECTIONMEDIUMSELECTED.png", 0xFF000000 | kMediumHoop),
                    UICI::test::pictureMember("ICON_12_055_01NORMAL.png", 0xFF000000 | kArrowPad) });
            // The factory is made on the UI thread, and TearDown releases it there too.
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The tree's bitmaps go before their factory, the frame before
            // the hoop model.
            endService();
            hoops.end();
            onUi([this] { factory.reset(); });
            // The last hoop status is kept by the message class and not by a fixture member, so
            // without this reset a hoop reported in one test could show up in the next.
            EBYI::CMsgEBYHoopStatus::resetLast();
            CServiceWindowFixture::TearDown();
        }
        // Builds the model with the given hoop keys, handing it a way to run its work on the UI
        // thread. The tests call this before they send a hoop status. An empty list is allowed, as
        // when a test has put its own hoop in beforehand.
        void withHoops(std::initializer_list<std::uint16_t> keys)
        {
            hoops.make([this](std::function<void()> work) { onUi(std::move(work)); }, worker.thread.get(), keys);
        }
        // Sends the detected hoop from the peer and then drains the UI queue, so that the screens
        // have handled the status when this returns. The type is copied into the work, which runs
        // elsewhere.
        void hoopStatus(std::uint16_t type)
        {
            runOn(peer, [=] { EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender().send(type, 1, 0, 0); });
            drainOnUi();
        }
        // Enters the main menu's mode first and then moves the deck to the card. The index is a
        // float because the deck's value model holds one. The drain lets the change take effect
        // before a frame or probe.
        void openMain(float cardIndex)
        {
            enter(2, 1);
            onUi([&] {
                deck("mainDeck")->getValueModel()->setValue(cardIndex);
                drain();
            });
        }

        UICI::test::CServiceHoopModel hoops;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    TEST_F(UIMRXServiceChaptersFrames, TheTestPictureStep)
    {
        enter(2, 35);
        // The probe takes x, y, width, height and a colour, and is true when that colour appears
        // in the rectangle. Here it covers the full 800 pixels of width.
        EXPECT_TRUE(inside(0, 80, 800, 314, kTestPicture));
        frame("service_step_2e");
    }

    TEST_F(UIMRXServiceChaptersFrames, TheKeyLightsWithLampFourHeld)
    {
        enter(2, 34);
        // There is a pointer down and no pointer up, so the lamp is still held when the frame is
        // taken.
        onUi([this] { touch("step34Lamp4", PegMessage::pointerDown); });
        frame("service_step_2f_held");
    }

    TEST_F(UIMRXServiceChaptersFrames, TheSensorMenuWithTheSewingController)
    {
        // The component is registered before the menu opens, so the menu comes up in its form for
        // the sewing controller.
        system->add("SWC");
        openMain(8);
        frame("service_sensor_menu_swc");
    }

    TEST_F(UIMRXServiceChaptersFrames, TheHoopRecognitionWithThreeHoops)
    {
        withHoops({ 2, 5, 9 });
        hoopStatus(5);
        openMain(1);
        onUi([this] {
            // The hoop screen is a deck inside the main deck: openMain(1) picks the outer card and
            // this picks the inner one.
            deck("ebyDeck")->getValueModel()->setValue(1.0F);
            drain();
        });
        frame("service_hoops_7k");
    }

    TEST_F(UIMRXServiceChaptersFrames, ATouchOnAHoopItemSelectsThatHoop)
    {
        withHoops({ 2, 5, 9 });
        hoopStatus(5);
        openMain(1);
        // The rest of the test sits in this one call, so a failed ASSERT, which leaves just the
        // lambda, still skips the touches that would need the list.
        onUi([this] {
            deck("ebyDeck")->getValueModel()->setValue(1.0F);
            drain();
            auto* list = dynamic_cast<UIF::CUIFList*>(built("hoopList"));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->getItemCount(), 3);
            // Items of 85 one pixel apart from the list's corner (11, 179);
            // a touch goes to what is front-most at its point.
            for (const int item : { 2, 1 }) {
                // Item 2 is touched at x = 11 + 2 * 86 + 42 = 225 and item 1 at 139, each near the
                // middle of its 85 pixels. Item 2 goes first, so the second touch has to move the
                // selection back.
                const PegPoint at { static_cast<std::int16_t>(11 + item * 86 + 42), 249 };
                touchAt(at, PegMessage::pointerDown);
                touchAt(at, PegMessage::pointerUp);
                EXPECT_EQ(list->getValueModel()->getValue(), static_cast<float>(item)) << "item " << item;
            }
        });
    }

    TEST_F(UIMRXServiceChaptersFrames, TheAxisSensorStepsFollowTheModulesSensorMessage)
    {
        withHoops({ 5 });
        // Sends both sensor states in one message and waits until the UI has handled it.
        const auto sensors = [this](bool xOk, bool yOk) {
            runOn(peer, [=] { EBYI::CMsgEBYModuleSensorsState::CMsgEBYModuleSensorsStateSender().send(xOk, yOk); });
            drainOnUi();
        };
        const struct {
            bool xOk;
            bool yOk;
        } cases[] = { { true, true }, { false, true }, { true, false }, { false, false } };
        for (const auto& c : cases) {
            sensors(c.xOk, c.yOk);
            // The message was sent before the step is entered, so this checks that a step shows a
            // state it was not on view to receive.
            enter(2, 146);
            onUi([&] {
                // The X picture disappears when its sensor is out of order, while the Y picture
                // stays and changes its selection. The two steps therefore need different checks.
                EXPECT_EQ(onScreen("step146Sensor"), c.xOk) << "X shown only while in order: " << c.xOk;
                EXPECT_EQ(built("step146Sensor")->getPresentationModel()->isSelected(), c.xOk);
            });
            enter(2, 147);
            onUi([&] {
                EXPECT_TRUE(onScreen("step147Sensor")) << "Y always in view";
                EXPECT_EQ(built("step147Sensor")->getPresentationModel()->isSelected(), c.yOk) << c.yOk;
            });
            // Followed while the step is on view, with no test running.
            sensors(c.xOk, !c.yOk);
            // X is sent unchanged and Y inverted: in the case true, true the step on view must go
            // from selected to not selected without being entered again.
            onUi([&] { EXPECT_EQ(built("step147Sensor")->getPresentationModel()->isSelected(), !c.yOk); });
        }
    }

    TEST_F(UIMRXServiceChaptersFrames, ALongHoopNameIsDrawnInsideItsItem)
    {
        // The hoop is put in before the model is made, and the key list is left empty, so the list
        // holds this one item. 200 wide letters are far more than 85 pixels can take.
        hoops.put(5, std::string(200, 'W'));
        withHoops({});
        hoopStatus(5);
        openMain(1);
        onUi([this] {
            deck("ebyDeck")->getValueModel()->setValue(1.0F);
            drain();
        });
        // The one item at (11, 179), 85 wide: its text, black, stays in it.
        EXPECT_TRUE(inside(11, 179, 85, 140, 0x000000));
        // The item covers x 11 to 95, so this probe starts right of it and the next one covers
        // columns 0 to 9 on its left. Black in either would be text that ran out of the item.
        EXPECT_FALSE(inside(97, 179, 690, 288, 0x000000));
        EXPECT_FALSE(inside(0, 179, 10, 288, 0x000000));
    }

    TEST_F(UIMRXServiceChaptersFrames, TheReferencePointWithHoopFive)
    {
        withHoops({ 5 });
        enter(2, 1);
        // The calibration is started by hand through its behaviour interface, before its step is
        // entered.
        onUi([this] { dynamic_cast<UICI::IUIBehavior*>(window->getReferencePointCalibration())->start(); });
        enter(2, 152);
        publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(369), new PARI::CVariant(false))));
        hoopStatus(5);
        // The phase deck has to reach card 1 through the hoop status just sent; the probes below
        // rely on that card.
        onUi([this] { EXPECT_EQ(shownCard("step152Phase"), 1); });
        EXPECT_TRUE(inside(146, 92, 100, 140, kMediumHoop)) << "the detected hoop";
        EXPECT_TRUE(inside(229, 59, 353, 302, kArrowPad));
        // The strip left of x = 146, over the full height, must stay free of the hoop's colour:
        // the picture belongs to the panel and is not drawn elsewhere on that side.
        EXPECT_FALSE(inside(0, 0, 146, 480, kMediumHoop));
        frame("service_step_ref_point");
    }

    TEST_F(UIMRXServiceChaptersFrames, TheLoadStepFailed)
    {
        enter(2, 21);
        // Response 4 reports a failed run. It is sent by hand, so the frame does not depend on a
        // real load.
        respond(4);
        drainOnUi();
        frame("service_step_1g_load_failed");
    }

    TEST_F(UIMRXServiceChaptersFrames, TheFirmwareUpdateUpdating)
    {
        enter(2, 120);
        // Response 1 reports a run in progress, and no later response follows, so the step stays
        // in its updating state for the frame.
        respond(1);
        drainOnUi();
        frame("service_step_6o_updating");
    }

    TEST_F(UIMRXServiceChaptersFrames, TheRunListWithARunningRow)
    {
        // Both scripts wait for a variable that nothing sets by itself, so the row is sure to be
        // still running when the frame is taken. The archive is written before the list's card
        // opens.
        UICI::test::writeArchive(data.path(), "servicescripts.zip",
            { UICI::test::textMember("a.xml", kWaitForAbort), UICI::test::textMember("b.xml", kWaitForAbort) });
        openMain(6);
        onUi([this] { press("runRow1"); });
        frame("service_run_list_running");
        // The row is pressed a second time once the frame is taken; a script that is not aborted
        // would go on waiting for up to 5 s.
        onUi([this] { press("runRow1"); });
    }

} // namespace
} // namespace UIMRX
