/*
 * Generates a machine network, loads it into an expression namespace, and checks that its
 * simulated motor, encoder, steppers and needle move as the shipped driver records say they
 * should. The fixture rebuilds and links the network for each test; tests that need motion then
 * call initialize() themselves. Input enters by two paths: panel values are sent as messages and
 * need a settle() before they count, while stepper motions go straight to the I/O points. Shaft
 * movement comes from tick(), after which encoder steps and named expressions are read back.
 * Expected numbers are taken from the driver records through record(), field() and window(), so a
 * changed record shifts the expectations with it.
 */
#include "io/iopi/ianaloginput.h"
#include "io/iopi/ianalogoutput.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiicdevice.h"
#include "io/iopi/iuartdevice.h"
#include "io/iopi/imachineposition.h"
#include "io/iopi/istepper.h"
#include "frame/symi/imanagercb.h"
#include "io/iopi/cstepperrampstrategyroot.h"
#include "io/pfe/cexpressionnamespace.h"
#include "io/pfe/cmsgpfetick.h"
#include "io/testing/iopitestsupport.h"
#include "io/testing/pfetestsupport.h"
#include "io/pfei/cmsgpfechangeitemvalue.h"
#include "persistence/fsawin32/cfileaccessfactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace PFE::test {
namespace {

    // The shaft's steps passed, each way.
    class CPassed : public IOPI::IMachinePosition::IPositionCB {
    public:
        // Counts only the direction of each report and ignores the position, so a test can compare
        // the totals with the distance travelled.
        void onPosition(std::int32_t, bool forward) override { forward ? ++forwards : ++backwards; }
        int forwards = 0;
        int backwards = 0;
    };

    // The emulated machine as the build lays it, from data/pfe.
    class MachineNetworkTest : public PfeTest {
    protected:
        void SetUp() override
        {
            // The base fixture comes up first and the file factory is registered before load(),
            // since the network is read from the directory given to mFiles.
            PfeTest::SetUp();
            FSAI::IAbstractFactory::registerInstance(&mFiles);
            // The output path is in single quotes so that a space in the temporary directory does
            // not split it into two shell arguments.
            const std::string command = std::string(ZEL_PYTHON) + " " + ZEL_PFE_NETWORK_GENERATOR + " "
                + ZEL_PFE_CLASSES + " " + ZEL_PFE_SOURCES + " '" + (mData.path() / "PFE" / "Net1.xml").string() + "'";
            // A failed generator stops here, so the test body is skipped instead of running
            // against an absent network. TearDown still runs then, and resetting the empty mNames
            // does no harm.
            ASSERT_EQ(std::system(command.c_str()), 0);
            onThread([this] {
                mNames = std::make_unique<CExpressionNamespace>();
                // The result is kept in a member and asserted after onThread, because an ASSERT
                // inside the lambda would leave only the lambda and let SetUp carry on.
                mLoaded = mNames->load("Net1.xml", "V:\\PFE");
                mNames->link();
            });
            ASSERT_TRUE(mLoaded);
        }
        void TearDown() override
        {
            // Undoes SetUp in reverse: the namespace goes first, on the same thread helper that
            // built it, while the file factory and the base fixture still exist.
            onThread([this] { mNames.reset(); });
            FSAI::IAbstractFactory::unregisterInstance(&mFiles);
            PfeTest::TearDown();
        }
        void initialize()
        {
            // The token holds the address of this local callback, so settle() has to come before
            // the function returns.
            struct CDone : SYMI::IManagerCB {
                void onDone() override {}
                void onFatalError() override {}
            } callback;
            mNames->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&callback)));
            oxf::test::settle();
        }
        // Tests read positions directly after this call without settling, so they rely on the
        // network having handled the tick when publish() returns.
        static void tick() { CMsgPFETick::channel().publish(CMsgPFETick::create(true)); }
        double value(const std::string& name)
        {
            CExpression* expression = mNames->lookup(name);
            // An unknown name yields a number far outside every expected reading, so a comparison
            // with a real value fails instead of dereferencing null.
            return expression != nullptr ? expression->getValue() : -1e9;
        }
        // Steps of a stepper of the network, as its driver makes them.
        void step(const std::string& name, std::int32_t steps)
        {
            // The sign of steps gives the direction. Callers read the stepper's value right after
            // this, with neither a tick nor a settle between. A failed ASSERT leaves only this
            // helper, and the calling test goes on.
            IOPI::IStepper* stepper = IOPI::asStepper(mPoints->getIOPoint(name));
            ASSERT_NE(stepper, nullptr) << name;
            auto* root = IOPI::CStepperRampStrategyRoot::createCounted();
            IOPI::CStepperRampStrategyRef strategy(root);
            // The ramp needs one entry for each step whatever the direction, hence the absolute
            // value: -178 steps get 178 entries of 500.
            root->addChild(IOPI::test::simpleRamp(std::vector<std::uint16_t>(std::abs(steps), 500)));
            stepper->setMotionStrategy(strategy);
            ASSERT_TRUE(stepper->doPrepareMotion(steps, 1000000));
            stepper->doExecuteMotion(nullptr);
        }
        // The shaft's encoder started, every step of a turn reported to passed.
        void startEncoder(CPassed& passed)
        {
            IOPI::IMachinePosition* encoder = IOPI::asMachinePosition(mPoints->getIOPoint("IO_MachinePosition"));
            encoder->startup();
            encoder->setPositionCB(&passed);
            // A turn has 144 steps of 2.5 degrees, numbered 0 to 143. Each is enabled singly, so a
            // changed resolution must be changed here and in the expected positions too.
            for (std::int32_t p = 0; p < 144; ++p)
                encoder->enablePosition(p);
        }
        std::int32_t encoderPosition()
        {
            // Starts at -1, which is no step of the shaft, so a call that writes nothing cannot
            // pass for position 0.
            std::int32_t position = -1;
            IOPI::asMachinePosition(mPoints->getIOPoint("IO_MachinePosition"))->getPosition(position);
            return position;
        }

        FSAWin32::CFileAccessFactory mFiles { mData.path() };
        std::unique_ptr<CExpressionNamespace> mNames;
        bool mLoaded = false;
    };

    std::string record(const std::string& name)
    {
        // A file that cannot be opened gives an empty string; the failure then shows up in field()
        // or window() as a missing tag or key.
        std::ifstream in(std::string(ZEL_APPDATA_SOURCES) + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The number after <tag> in text, looked for from the offset.
    double field(const std::string& text, const std::string& tag, std::size_t from = 0)
    {
        const std::size_t at = text.find("<" + tag + ">", from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no " << tag;
            return 0.0;
        }
        // The 2 skips the angle brackets around the tag name. stod stops at the first character
        // that is not part of a number, so the closing tag needs no trimming, but it throws if no
        // number follows.
        return std::stod(text.substr(at + tag.size() + 2));
    }

    // The encoder steps [start, stop] of a window of the main shaft's record.
    std::pair<std::int32_t, std::int32_t> window(const std::string& name)
    {
        const std::string text = record("UMS_WindowEncoderManager1.xml");
        // The name is matched with its quotes and the whole Key element, so a longer name
        // containing it is not taken. Start and Stop are then the first such tags after the key,
        // which relies on them following it within the entry.
        const std::size_t key = text.find("<Key>\"" + name + "\"</Key>");
        if (key == std::string::npos) {
            ADD_FAILURE() << "no window " << name;
            return { 0, -1 };
        }
        return { static_cast<std::int32_t>(field(text, "Start", key)),
            static_cast<std::int32_t>(field(text, "Stop", key)) };
    }

    bool inside(std::pair<std::int32_t, std::int32_t> window, std::int32_t step)
    {
        const auto [start, stop] = window;
        // A window with start above stop runs through step 0. From 130 to 10, steps 140 and 5 are
        // inside and 60 is not. Both ends belong to the window.
        return start <= stop ? start <= step && step <= stop : step >= start || step <= stop;
    }

    // Needs only the loaded and linked network, so initialize() is not called. Each cast must give
    // a non-null interface, which checks the kind of the point as well as its name.
    TEST_F(MachineNetworkTest, EveryPointIsThereAsItsKind)
    {
        for (const char* name : { "aiMainMotorCurrent", "aiSsuSlider" })
            EXPECT_NE(IOPI::asAnalogInput(mPoints->getIOPoint(name)), nullptr) << name;
        for (const char* name : { "aoMainMotor", "aoLmsChannelA", "aoLmsChannelB" })
            EXPECT_NE(IOPI::asAnalogOutput(mPoints->getIOPoint(name)), nullptr) << name;
        for (const char* name : { "diSpeed2", "diSyncState", "diUmsAbDirection", "diScActivationMainMotor",
                 "diLtoAbCounter", "diRtcHour", "eDI_AbsoluteMachinePosition", "diUFUABCountFPGA1" })
            EXPECT_NE(IOPI::asDigitalInput(mPoints->getIOPoint(name)), nullptr) << name;
        for (const char* name : { "doMainMotorBrake", "doApparatusSetpoint", "doScFlipflopClock", "doRtcMinute",
                 "doUFUABCountFPGAFreeze", "doPWMHammerWeightL" })
            EXPECT_NE(IOPI::asDigitalOutput(mPoints->getIOPoint(name)), nullptr) << name;
        for (const char* name : { "stFabricFeedY", "stNeedlePositionX", "stPresserFoot", "stThreadTension" })
            EXPECT_NE(IOPI::asStepper(mPoints->getIOPoint(name)), nullptr) << name;
        EXPECT_NE(IOPI::asMachinePosition(mPoints->getIOPoint("IO_MachinePosition")), nullptr);
        for (const char* name : { "uartVsr", "uartEmbroidery", "uartApparatus" })
            EXPECT_NE(IOPI::asUartDevice(mPoints->getIOPoint(name)), nullptr) << name;
        EXPECT_NE(IOPI::asIicDevice(mPoints->getIOPoint("iicLowerThreadController")), nullptr);
        EXPECT_TRUE(takeAssertions().empty());
        EXPECT_EQ(mNames->getFaultCount(), 0u) << "the shipped network must let the boot go on";
    }

    TEST_F(MachineNetworkTest, TheMotorItemTurnsTheShaftAndTheEncoderFollows)
    {
        initialize();
        CPassed passed;
        startEncoder(passed);
        // With no speed set yet, a tick must leave the shaft at step 0, the base for the counts
        // below.
        tick();
        EXPECT_EQ(encoderPosition(), 0);

        // 600 rpm from the panel: a tenth of a revolution a tick.
        PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
        panel.send(std::string("MainMotor"), 600.0);
        oxf::test::settle();
        tick();
        // A tenth of 144 steps is 14.4, read as 14; the second tick brings 28.8, read as 28.
        EXPECT_EQ(encoderPosition(), 14);
        tick();
        EXPECT_EQ(encoderPosition(), 28);
        // The position is read only at 14 and 28, yet every step crossed on the way has to be
        // reported.
        EXPECT_EQ(passed.forwards, 28);
        std::int32_t speed = 0;
        IOPI::asDigitalInput(mPoints->getIOPoint("diSpeed2"))->getValue(speed);
        EXPECT_EQ(speed, 600);

        // The control software's command adds to it; backwards the encoder
        // counts back.
        IOPI::asAnalogOutput(mPoints->getIOPoint("aoMainMotor"))->setValue(0);
        panel.send(std::string("MainMotor"), -300.0);
        oxf::test::settle();
        tick();
        // Half the speed backwards is 7.2 steps: 28.8 - 7.2 = 21.6, read as 21. The fraction must
        // survive between ticks, since counting from the whole step 28 would give 20.8 and read
        // 20.
        EXPECT_EQ(encoderPosition(), 21);
        EXPECT_EQ(passed.backwards, 7);
        std::int32_t direction = -1;
        IOPI::asDigitalInput(mPoints->getIOPoint("diUmsAbDirection"))->getValue(direction);
        EXPECT_EQ(direction, 0);
        EXPECT_TRUE(takeAssertions().empty());
    }

    // The needle and the feed steppers stop at their reference run's end,
    // which their drivers call StepPositionAfterCalibration, and drive to
    // their origin: the panel's readouts of them are then at 0 mm and follow
    // the drivers' own step/mm mapping.
    TEST_F(MachineNetworkTest, TheNeedleAndFeedSteppersReadInMmFromTheirDriversReferenceStop)
    {
        initialize();
        for (const auto& [point, driver] : { std::pair { "stNeedlePositionX", "NPXOM2_CNPXHandler1.xml" },
                 std::pair { "stFabricFeedY", "FFYOM2_CFFYHandler1.xml" } }) {
            SCOPED_TRACE(point);
            const std::string text = record(driver);
            // The slope of the driver's linear mapping: the width of its mm range divided by the
            // width of its step range.
            const double mmPerStep = (field(text, "LogicalUnitRangeMax") - field(text, "LogicalUnitRangeMin"))
                / (field(text, "DeviceUnitRangeMax") - field(text, "DeviceUnitRangeMin"));
            const auto origin = static_cast<std::int32_t>(field(text, "DeviceUnitMappingOrigin"));
            const auto stop = static_cast<std::int32_t>(field(text, "StepPositionAfterCalibration"));
            step(point, static_cast<std::int32_t>(field(text, "CalibrationSteps")));
            // After the calibration run the driver takes its position to be stop, so the way to
            // the origin is the difference. With a stop of 10 and an origin of 200, that would be
            // 190 steps.
            step(point, origin - stop);
            EXPECT_NEAR(value(point), field(text, "LogicalUnitMappingOrigin"), 1e-9);
            step(point, 89);
            // The logical origin is not added here or below, so both checks hold only while the
            // record has it at 0.
            EXPECT_NEAR(value(point), 89 * mmPerStep, 1e-9);
            // Twice 89 back from +89 ends at -89, which tests the mapping on the other side of the
            // origin.
            step(point, -178);
            EXPECT_NEAR(value(point), -89 * mmPerStep, 1e-9);
        }
        EXPECT_DOUBLE_EQ(value("showNeedlePosition"), value("stNeedlePositionX"));
    }

    // A turn of the shaft as a machine makes it: the needle at its top at
    // 0 degrees, out of the fabric wherever the needle position and the
    // feed move, the feed dog up while the feed moves and down while the
    // needle is in the fabric; the feed dog strokes the fabric forward by
    // the feed stepper's setting while it is up, and the fabric's own
    // position, which the panel's fabric view drags, stays where it is.
    TEST_F(MachineNetworkTest, ATurnKeepsTheNeedleOutOfTheFabricWhileTheNeedleAndTheFeedMove)
    {
        initialize();
        CPassed passed;
        startEncoder(passed);
        // Both windows are in encoder steps, the unit encoderPosition() returns, so they can be
        // compared directly in the loop.
        const std::pair<std::int32_t, std::int32_t> needleMoves = window("NPX_Enable");
        const std::pair<std::int32_t, std::int32_t> feedMoves = window("FFY_Enable");
        const std::string feed = record("FFYOM2_CFFYHandler1.xml");
        step("stFabricFeedY", static_cast<std::int32_t>(field(feed, "CalibrationSteps")));
        step("stFabricFeedY",
            static_cast<std::int32_t>(
                field(feed, "DeviceUnitMappingOrigin") - field(feed, "StepPositionAfterCalibration")));
        // Moves the feed off its origin, as a setting near 0 would give no stroke to measure; the
        // assertion below guards this.
        step("stFabricFeedY", 40);
        const double setting = value("stFabricFeedY");
        ASSERT_GT(setting, 0.5);
        tick();
        EXPECT_NEAR(value("showNeedleBar"), 1.0, 1e-9) << "the needle at its top";

        // 60 rpm: 3.6 degrees a tick.
        PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
        panel.send(std::string("MainMotor"), 60.0);
        oxf::test::settle();
        int inFabric = 0;
        // The first sample with the feed dog up replaces both extremes. If it were never up, the
        // difference would be hugely negative and the stroke check would fail.
        double lowestUp = 1e9;
        double highestUp = -1e9;
        // 100 ticks of 3.6 degrees make exactly one turn. A tick is 1.44 encoder steps, so the
        // samples fall on steps 1, 2, 4 and so on, and some steps are passed over.
        for (int t = 0; t < 100; ++t) {
            tick();
            const std::int32_t at = encoderPosition();
            const bool out = value("showNeedleBar") > 0.5;
            const bool up = value("showFeedDogZPosition") >= 0.0;
            inFabric += out ? 0 : 1;
            if (inside(needleMoves, at) || inside(feedMoves, at)) {
                EXPECT_TRUE(out) << "the needle in the fabric at step " << at;
            }
            if (inside(feedMoves, at)) {
                EXPECT_TRUE(up) << "the feed dog down at step " << at;
            }
            if (!out) {
                EXPECT_FALSE(up) << "the feed dog up with the needle in the fabric at step " << at;
            }
            // The stroke is measured only while the dog is up, because its return while down does
            // not move the fabric and is no part of the comparison.
            if (up) {
                lowestUp = std::min(lowestUp, value("showFeedDogYPosition"));
                highestUp = std::max(highestUp, value("showFeedDogYPosition"));
            }
            EXPECT_EQ(value("showFabricPositionY"), 0.0);
        }
        // Each sample is a hundredth of a turn, so the two bounds allow 36 to 54 ticks, about 130
        // to 194 degrees.
        EXPECT_GT(inFabric, 35) << "the needle goes into the fabric for about half a turn";
        EXPECT_LT(inFabric, 55);
        EXPECT_NEAR(highestUp - lowestUp, setting, 0.01);

        // The fabric view's drag moves the fabric alone.
        panel.send(std::string("FabricPositionY"), 0.002);
        oxf::test::settle();
        // No tick follows the send, so the readout must take the new position from the message
        // alone, and the feed setting must not change with it.
        EXPECT_DOUBLE_EQ(value("showFabricPositionY"), 0.002);
        EXPECT_DOUBLE_EQ(value("stFabricFeedY"), setting);
        EXPECT_TRUE(takeAssertions().empty());
    }

} // namespace
} // namespace PFE::test
