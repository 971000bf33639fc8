// Headless frames of the calibration, reset and thread steps: 6b, empty and
// with six patterns, 6c after a failed calibration, 6s on a control timeout,
// 6f on its question and 1k.
// Every image a probe looks for is a face of its own colour.

#include "ui/uimrx/cuiwinservice.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/clisteddevice.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace UIMRX {
namespace {

    template <class T> PARI::CParameterPtr parameter(std::int32_t id, T value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }

    class UIMRXServiceCalibFrames : public test::CServiceWindowFixture {
    protected:
        static constexpr std::uint32_t kKnob = 0x00C800;
        static constexpr std::uint32_t kReset = 0xC80000;
        static constexpr std::uint32_t kStartStop = 0x0000C8;
        void SetUp() override
        {
            CServiceWindowFixture::SetUp();
            UICI::test::writeArchive(data.path(), "ui_graphics.zip",
                { UICI::test::pictureMember("KNOBSTITCHWIDTH.png", 0xFF00C800),
                    UICI::test::pictureMember("RESET.png", 0xFFC80000),
                    UICI::test::pictureMember("STARTSTOPBUTTON.png", 0xFF0000C8) });
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        // The balance step's patterns come from this device.
        void beforeService() override
        {
            listed = std::make_unique<UICI::test::CListedDevice>("SrcFeedDogBalanceStitches");
        }
        void TearDown() override
        {
            // The tree's bitmaps go before their factory.
            endService();
            onUi([this] { factory.reset(); });
            listed.reset();
            CServiceWindowFixture::TearDown();
        }

        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
        std::unique_ptr<UICI::test::CListedDevice> listed;
    };

    TEST_F(UIMRXServiceCalibFrames, BalanceAdjustment)
    {
        // Off its default, so that reset is enabled.
        PARI::CParameterPtr balance(new PARI::CParameter(161, new PARI::CVariant(std::int32_t { 0 }),
            new PARI::CVariant(std::int32_t { -5 }), new PARI::CVariant(std::int32_t { 5 })));
        balance->setTempValue(new PARI::CVariant(std::int32_t { 2 }));
        publish(balance);
        publish(parameter(226, true));
        enter(2, 109);
        EXPECT_TRUE(inside(458, 101, 73, 68, kKnob));
        EXPECT_TRUE(inside(643, 101, 138, 66, kReset));
        frame("service_step_6b");
    }

    TEST_F(UIMRXServiceCalibFrames, BalanceAdjustmentWithSixPatterns)
    {
        // Outside names: one far longer than its item, one with control
        // characters; the third is selected.
        std::int32_t number = 0;
        for (const std::string& label : { std::string("1"), std::string(200, 'W'), std::string("Tab\tBell\a"),
                 std::string("4"), std::string("5"), std::string("6"), std::string("7") })
            listed->device().addEntry("P" + std::to_string(++number))
                ->setProperty(PARI::CParameterPtr(
                    new PARI::CParameter(PARI::SEW_COMBINATION_NUMBER, new PARI::CVariant(label.c_str())))
                        .get());
        enter(2, 109);
        oxf::test::settle();
        onUi([this] {
            drain();
            press("step109Pattern2");
        });
        oxf::test::settle();
        drainOnUi();
        frame("service_step_6b_patterns");
    }

    TEST_F(UIMRXServiceCalibFrames, ButtonholeCalibrationFailed)
    {
        publish(parameter(189, true));
        publish(parameter(190, false));
        publish(parameter(268, std::int32_t { 12 }));
        publish(parameter(269, std::int32_t { 15 }));
        enter(2, 110);
        respond(4);
        drainOnUi();
        EXPECT_TRUE(inside(330, 267, 138, 103, kStartStop));
        frame("service_step_6c_failed");
    }

    TEST_F(UIMRXServiceCalibFrames, ThreadTensionCalibrationTimedOut)
    {
        // The inner panel shows with its parameter 429.
        publish(parameter(429, false));
        for (std::int32_t id : { 427, 428, 631 })
            publish(parameter(id, std::int32_t { 40 }));
        for (std::int32_t id : { 175, 671, 673, 674, 675 })
            publish(parameter(id, 25.5F));
        enter(2, 127);
        publish(parameter(506, std::int32_t { 3 }));
        frame("service_step_6s_timeout");
    }

    TEST_F(UIMRXServiceCalibFrames, ResetThreadTensionsQuestion)
    {
        enter(2, 116);
        onUi([this] { press("step116Ask0Ok"); });
        frame("service_step_6f_question");
    }

    TEST_F(UIMRXServiceCalibFrames, ThreadCutterCounter)
    {
        publish(parameter(839, std::int32_t { 5 }));
        enter(2, 27);
        frame("service_step_1k");
    }

} // namespace
} // namespace UIMRX
