/*
 * Runs the drive against simulated I/O points and a test clock, and checks what it writes, when,
 * and in which state it ends. The fixture registers the points, boots a drive on its thread and
 * keeps three witnesses: the log of writes, the last value of each output and the reference speeds
 * published. A typical test boots, requests a speed, advances the clock and compares. Tests that
 * remove a point or the power-down observer do so before the boot, whose checks depend on it.
 */
#include "drive/ums/cdrive.h"

#include "drive/testing/umstestsupport.h"
#include "drive/ums/cbrakeobserver.h"
#include "drive/ums/chammerobserver.h"
#include "drive/ums/chammerpulsers.h"
#include "drive/ums/cspeedramp.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using UMS::test::fromXml;
using UMS::test::toXml;
using namespace UMS;
using Strings = std::vector<std::string>;

// Keeps the published reference speeds.
class CReferenceSpeeds : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    CReferenceSpeeds() { listenToParameter(PARI::ZEL_REFERENCE_SPEED, true); }
    void onMessage(const PARI::CMsgPARParameterChanged& message) override
    {
        // A message may come without a parameter, so the pointer is tested before the id.
        if (message.getParameter() && message.getParameter()->getId() == PARI::ZEL_REFERENCE_SPEED)
            values.push_back(message.getParameter()->getValue(2)->getInt());
    }
    std::vector<std::int32_t> values;
};

// The drive on the points of the main motor. The set-point is in rpm (the
// simulator's calibration): what aoMainMotor gets is the speed.
class DriveTest : public UMS::test::CDriveTest {
protected:
    void SetUp() override
    {
        CDriveTest::SetUp();
        // 1200 is the output's full scale, so with the rpm calibration no set-point above 1200 can
        // be written; the tests on limits rely on it.
        mMotor = &addOutput("aoMainMotor", 1200);
        for (const char* name : { "doMainMotorBrake", "doMainMotorDirection", "doMainMotorSpeedLow",
                 "doLowSpeedHighCurrent", "doMainMotorHighCurrent" })
            addOutput(name);
        // The measured speed the drive reads; a test sets mSpeed.value to make the motor seem to
        // run that fast.
        addPoint("diSpeed2", &mSpeed);
    }
    void TearDown() override
    {
        // The drive goes first and on its own thread, while the points and the base fixture still
        // exist.
        onThread([this] {
            mDrive.reset();
            mReference.reset();
        });
        CDriveTest::TearDown();
    }

    // Builds and boots the drive; the configuration may be changed first.
    void boot(const std::function<void(CDrive&)>& configure = {})
    {
        onThread([&] {
            // Listening starts before the drive exists, so speeds published from its construction
            // on are kept.
            mReference = std::make_unique<CReferenceSpeeds>();
            mDrive = std::make_unique<CDrive>(thread());
            UMS::test::useRpmCalibration(*mDrive);
            mDrive->createObservers();
            // The change comes after the calibration and the observers, so it can override the one
            // and reach the other, and before initialize, so the boot's checks see it: a mMaxSpeed
            // of 5000 set here is brought down to 1200 there.
            if (configure)
                configure(*mDrive);
            mDrive->initialize(SYMI::CConfirmationTokenPtr());
        });
        // Drops the writes of the boot, so a test's log begins with its own request.
        mLog.take();
    }
    void setSpeed(std::int32_t speed, std::int32_t step)
    {
        onThread([&] { mDrive->setSpeed(speed, step); });
    }
    // The writes of one output, without its name.
    Strings writesOf(const std::string& name)
    {
        Strings out;
        for (const std::string& entry : mLog.take()) {
            // An entry reads time, name, value. Comparing the name with its trailing space keeps a
            // longer name that begins alike from matching. "140 aoMainMotor 500" gives "140 500":
            // the rest starts at 3 + 11 + 2 = 16, behind the name and the spaces around it.
            const auto space = entry.find(' ');
            if (entry.compare(space + 1, name.size() + 1, name + " ") == 0)
                out.push_back(entry.substr(0, space) + " " + entry.substr(space + name.size() + 2));
        }
        return out;
    }
    std::string state()
    {
        std::string name;
        // Read on the drive's thread, so the state is not sampled in the middle of a transition.
        onThread([&] { name = mDrive->getStateName(); });
        return name;
    }

    UMS::test::COutputPoint* mMotor = nullptr;
    UMS::test::CInputPoint mSpeed;
    std::unique_ptr<CDrive> mDrive;
    std::unique_ptr<CReferenceSpeeds> mReference;
};

TEST_F(DriveTest, TheDefaultCalibrationMapsSpeedsToTheDac)
{
    onThread([this] {
        CDrive drive(thread());
        const std::pair<std::uint32_t, std::int32_t> cases[]
            = { { 0, 0 }, { 55, 3070 }, { 99, 3072 }, { 100, 5500 }, { 1000, 52750 } };
        for (const auto& [rpm, dac] : cases)
            EXPECT_EQ(drive.speedToDac(rpm), dac) << rpm;
        // Without a stored MaxSpeed the limit is the speed at a 16-bit full
        // scale, and no request passes it.
        EXPECT_EQ(drive.mMaxSpeed, 1243);
        EXPECT_LE(drive.speedToDac(5000), 0xFFFF);
        EXPECT_EQ(drive.speedToDac(5000), drive.speedToDac(1243));
    });
}

TEST_F(DriveTest, AStoredMaxSpeedBeyondTheOutputsFullScaleIsBroughtDownWithAnError)
{
    boot([](CDrive& drive) { drive.mMaxSpeed = 5000; });
    onThread([this] { EXPECT_EQ(mDrive->mMaxSpeed, 1200); });
    EXPECT_EQ(takeLines("UMS_CDrive").front(), "2 MaxSpeed 5000 beyond the full scale of aoMainMotor, 1200 taken");
}

TEST_F(DriveTest, TheFirstRequestRunsTheDirectionChange)
{
    boot([](CDrive& drive) { drive.mUseBrakeAtDirChange = true; });
    // Log times are absolute; subtracting this moment lets the expected list count milliseconds
    // from the request.
    const auto start = oxf::test::now().count();
    setSpeed(300, 0);
    oxf::test::advance(std::chrono::milliseconds(400));
    Strings timeline;
    for (const std::string& entry : mLog.take()) {
        const auto space = entry.find(' ');
        const std::string rest = entry.substr(space + 1);
        if (rest.rfind("aoMainMotor", 0) == 0 || rest.rfind("doMainMotorBrake", 0) == 0
            || rest.rfind("doMainMotorDirection", 0) == 0)
            timeline.push_back(std::to_string(std::stoll(entry.substr(0, space)) - start) + " " + rest);
    }
    // The brake goes on with the set-point at zero, the direction changes at 100 ms, the brake
    // opens at 250 ms and the speed follows 50 ms later. A first request thus needs 300 ms to
    // reach the motor, so tests that need a running motor advance 400 ms first.
    EXPECT_EQ(timeline,
        (Strings { "0 doMainMotorBrake 1", "0 aoMainMotor 0", "100 doMainMotorDirection 1", "100 doMainMotorBrake 1",
            "250 doMainMotorBrake 0", "250 aoMainMotor 0", "300 doMainMotorBrake 0", "300 aoMainMotor 300" }));
    EXPECT_EQ(state(), "noHammer");
    EXPECT_EQ(mReference->values, (std::vector<std::int32_t> { 0, 300 }));
}

TEST_F(DriveTest, ARequestDuringTheDirectionChangeDecidesWhereItEnds)
{
    // The second request comes at 120 ms, after the direction was switched at 100 ms and before
    // the brake opens at 250 ms. Seen 320 ms after the first request, 0 has ended in a stop, 200
    // has let the change finish, and -200 has begun another one.
    const std::pair<std::int32_t, const char*> cases[]
        = { { 0, "stopped" }, { 200, "noHammer" }, { -200, "preChangeDir" } };
    for (const auto& [second, end] : cases) {
        SCOPED_TRACE(second);
        // boot constructs the new drive before its assignment deletes the old one; the reset keeps
        // two drives from existing at once.
        onThread([this] { mDrive.reset(); });
        boot();
        setSpeed(300, 0);
        oxf::test::advance(std::chrono::milliseconds(120));
        setSpeed(second, 0);
        oxf::test::advance(std::chrono::milliseconds(200));
        EXPECT_EQ(state(), end);
    }
}

TEST_F(DriveTest, TheReferenceSpeedCarriesTheRequestWhileTheSetPointIsLimited)
{
    boot([](CDrive& drive) { drive.mMaxSpeed = 500; });
    setSpeed(300, 0);
    oxf::test::advance(std::chrono::milliseconds(400));
    mLog.take();
    // 920 is over the limit of 500: the output gets 500 while listeners are told 920. The clock
    // need not advance, as a new speed in the same direction needs no direction change.
    setSpeed(920, 0);
    EXPECT_EQ(mMotor->value(), 500);
    EXPECT_EQ(mReference->values.back(), 920);
}

TEST_F(DriveTest, ACalibrationBeyondTheOutputsFullScaleWritesZeroWithAnError)
{
    boot();
    setSpeed(300, 0);
    oxf::test::advance(std::chrono::milliseconds(400));
    EXPECT_EQ(mMotor->value(), 300);
    // A calibration changed after the boot (the calibration commands
    // change it) that puts 400 rpm beyond the output's 1200.
    onThread([this] { mDrive->mSpeedFactor = 10; });
    // Drops earlier trace lines, so the error expected below must come from the next request.
    takeLines("UMS_CDrive");
    // 3100 is 100 + (400 - 100) * 10. The result is not cut to 1200: zero is written, so a value
    // the output cannot take never turns into full speed.
    setSpeed(400, 0);
    EXPECT_EQ(mMotor->value(), 0);
    EXPECT_THAT(takeLines("UMS_CDrive"), ::testing::Contains("2 Calculation Error valueDAC 3100 beyond 1200"));
    EXPECT_TRUE(takeAssertions().empty());
}

TEST_F(DriveTest, TheSameSpeedBrakesWhileTheMotorRunsTooFast)
{
    // The usable brake is tried first, since the point removed for the second round is not put
    // back.
    for (const bool brakeUsable : { true, false }) {
        SCOPED_TRACE(brakeUsable);
        onThread([this] { mDrive.reset(); });
        if (!brakeUsable)
            mPoints->unregisterIOPoint("doMainMotorBrake");
        boot();
        setSpeed(300, 0);
        oxf::test::advance(std::chrono::milliseconds(400));
        // Within 10 %: nothing.
        mSpeed.value = 330;
        setSpeed(300, 0);
        EXPECT_EQ(state(), "noHammer");
        // 10 % over 300 is 330, which is still tolerated; 331 is the first value that brakes.
        // Without the brake output the drive stays in noHammer.
        mSpeed.value = 331;
        setSpeed(300, 0);
        EXPECT_EQ(state(), brakeUsable ? "braking" : "noHammer");
        if (brakeUsable) {
            EXPECT_EQ(mOutputs["doMainMotorBrake"]->value(), 1);
            // Once the measured speed is back at 300, 20 ms are enough for the brake to open, and
            // the motor keeps its set-point without a new request.
            mSpeed.value = 300;
            oxf::test::advance(std::chrono::milliseconds(20));
            EXPECT_EQ(state(), "noHammer");
            EXPECT_EQ(mOutputs["doMainMotorBrake"]->value(), 0);
            EXPECT_EQ(mMotor->value(), 300);
        }
        // Back to standstill, so a following round does not boot with 331 measured.
        mSpeed.value = 0;
    }
}

TEST_F(DriveTest, AStopWritesZeroAndBrakes)
{
    boot();
    setSpeed(300, 0);
    oxf::test::advance(std::chrono::milliseconds(400));
    // A stop acts within the request itself: the clock is not advanced before the checks.
    setSpeed(0, 0);
    EXPECT_EQ(state(), "stopped");
    EXPECT_EQ(mMotor->value(), 0);
    EXPECT_EQ(mOutputs["doMainMotorBrake"]->value(), 1);
}

TEST_F(DriveTest, ThePowerDownNoticeZeroesTheSetPointFromAnyThread)
{
    boot();
    setSpeed(300, 0);
    oxf::test::advance(std::chrono::milliseconds(400));
    EXPECT_EQ(mDrive->getPriority(), 5);
    EXPECT_EQ(mDrive->getThread(), thread());
    ASSERT_EQ(mPowerDown.callbacks, (std::vector<PDOI::IPowerDownCB*> { mDrive.get() }));
    // Called straight from the test's thread and checked without advancing the clock, so the zero
    // has to be written inside the notice.
    mPowerDown.powerDown();
    EXPECT_EQ(mMotor->value(), 0);
}

TEST_F(DriveTest, WithoutAPowerDownObserverTheBootIsAFaultOfTheDrive)
{
    PDOI::IPowerDownObserverMGR::clearInstance(&mPowerDown);
    boot();
    EXPECT_EQ(takeAssertions(), (Strings { "cdrive" }));
}

TEST_F(DriveTest, WithoutTheMotorOutputTheBootStepFails)
{
    mPoints->unregisterIOPoint("aoMainMotor");
    // boot passes an empty token; a real one is needed here, because its failure is the result
    // being checked.
    UMS::test::CTokenOwner owner;
    onThread([&] {
        mDrive = std::make_unique<CDrive>(thread());
        mDrive->createObservers();
        SYMI::CConfirmationTokenPtr token(new SYMI::CConfirmationToken(&owner));
        mDrive->initialize(token);
    });
    EXPECT_TRUE(owner.failed);
}

TEST_F(DriveTest, TheChartRefusesTheFrameworksDefaultThread)
{
    // Its receivers on the main-shaft thread, its chart on the default one.
    onThread([this] {
        mDrive = std::make_unique<CDrive>(nullptr);
        mDrive->startBehavior();
    });
    oxf::test::settle();
    onThread([this] { mDrive.reset(); });
    EXPECT_EQ(takeAssertions(), (Strings { "cdrive" }));
}

// The speed ramp's steps reach aoMainMotor every 20 ms.
TEST_F(DriveTest, TheRampStepsTowardsItsTargetAndNeverRunsBelow100)
{
    struct CCase {
        std::int32_t start, target, step;
        Strings applied;
    };
    // Steps are cut at the target: 800 down by 200 gives 600, 400 and then 300. A target under 100
    // reached from above ends at 0, so 300 to 50 gives 200, 100, 0. A start under 100 takes one
    // write: 0 to 150 gives 150 alone, although the step is 100.
    const CCase cases[] = { { 50, 80, 10, { "80" } }, { 300, 50, 100, { "200", "100", "0" } },
        { 800, 300, 200, { "600", "400", "300" } }, { 0, 150, 100, { "150" } },
        { 100, 500, 50, { "150", "200", "250", "300", "350", "400", "450", "500" } } };
    boot();
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.target);
        onThread([&] { mDrive->getSpeedRamp()->startRamp(c.start, c.target, c.step); });
        oxf::test::advance(std::chrono::milliseconds(300));
        Strings applied;
        for (const std::string& w : writesOf("aoMainMotor"))
            applied.push_back(w.substr(w.find(' ') + 1));
        EXPECT_EQ(applied, c.applied);
        // A finished ramp has no current speed, which the false return tells.
        std::int32_t speed = -1;
        EXPECT_FALSE(mDrive->getSpeedRamp()->getCurrentSpeed(speed));
    }
}

TEST_F(DriveTest, TheRampEndsAtTheSeventhTickAndStopsWhereItIs)
{
    boot();
    const auto start = oxf::test::now().count();
    onThread([&] { mDrive->getSpeedRamp()->startRamp(100, 500, 50); });
    oxf::test::advance(std::chrono::milliseconds(300));
    const Strings writes = writesOf("aoMainMotor");
    // Eight steps of 50 lead from 100 to 500. The first is written at the start and seven more
    // follow 20 ms apart, so 500 comes at 140 ms.
    EXPECT_EQ(writes.back(), std::to_string(start + 140) + " 500");

    onThread([&] { mDrive->getSpeedRamp()->startRamp(100, 500, 50); });
    // After 40 ms three steps are out: 150 at 0, 200 at 20 and 250 at 40 ms. stopRamp leaves the
    // last one on the output.
    oxf::test::advance(std::chrono::milliseconds(40));
    onThread([&] { mDrive->getSpeedRamp()->stopRamp(); });
    oxf::test::advance(std::chrono::milliseconds(100));
    EXPECT_EQ(mMotor->value(), 250);
}

TEST_F(DriveTest, TheRecordRoundTripsWithItsObserversAndKeepsDefaultsForWhatItLacks)
{
    onThread([&] {
        CDrive written(thread());
        written.createObservers();
        written.mMaxSpeed = 900;
        written.mUseBrakeAtDirChange = true;
        written.getHammerObserver()->mInUse = true;
        written.getHammerObserver()->mTimeoutMs = 70;
        auto* pulser = new CPulseByDigitalOut(&written);
        pulser->mDigitalOut = "doProbe1";
        pulser->mWeightMs = 20;
        written.getHammerObserver()->setPulser(pulser);
        written.getBrakeObserver()->mMaxBrakeTimeMs = 12000;
        const std::string xml = toXml(written);

        CDrive read(thread());
        read.createObservers();
        EXPECT_EQ(fromXml(xml, read), SERI::IStreamer::eGood) << xml;
        EXPECT_EQ(read.mMaxSpeed, 900);
        EXPECT_TRUE(read.mUseBrakeAtDirChange);
        EXPECT_TRUE(read.getHammerObserver()->mInUse);
        EXPECT_EQ(read.getHammerObserver()->mTimeoutMs, 70u);
        // The cast shows that the reader made an object of the pulser's own type from the record.
        auto* readPulser = dynamic_cast<CPulseByDigitalOut*>(read.getHammerObserver()->getPulser());
        ASSERT_NE(readPulser, nullptr) << xml;
        EXPECT_EQ(readPulser->mDigitalOut, "doProbe1");
        EXPECT_EQ(readPulser->mWeightMs, 20u);
        EXPECT_EQ(read.getBrakeObserver()->mMaxBrakeTimeMs, 12000);

        // Without MaxSpeed and the speed factor the defaults stay.
        std::string partial = xml;
        for (const char* name : { "MaxSpeed", "SpeedFactor" }) {
            const auto from = partial.find(std::string("<") + name + ">");
            const auto to = partial.find(std::string("</") + name + ">");
            ASSERT_NE(from, std::string::npos);
            // Cuts out the whole element. The 3 counts the characters around the name in the
            // closing tag, so for MaxSpeed 8 + 3 = 11 are added to its start.
            partial.erase(from, to + std::string(name).size() + 3 - from);
        }
        CDrive defaults(thread());
        defaults.createObservers();
        EXPECT_EQ(fromXml(partial, defaults), SERI::IStreamer::eGood) << partial;
        EXPECT_EQ(defaults.mMaxSpeed, 1243);
        EXPECT_EQ(defaults.mSpeedFactor, 525);
        EXPECT_TRUE(defaults.mUseBrakeAtDirChange);
    });
}

} // namespace
