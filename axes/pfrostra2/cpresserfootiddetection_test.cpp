/*
 * Runs the detection and its manager on a worker thread against a fake persistence, fake points
 * and simulated time. boot takes the detection through resolve, read and initialise; after that a
 * test moves time with ticks, sends notices with flag, recommend and drive, and compares the state
 * and the logged lines. published hands out the logged messages and empties the log, so each
 * comparison sees what came since the last one. Work on the detection goes through onThread,
 * except for plain reads made after things have settled.
 */
#include "axes/pfrostra2/cpresserfootiddetection.h"

#include "axes/pfrostra2/cpfrecognitionmgr.h"
#include "axes/pfrostra2/cpresserfootloader.h"
#include "axes/pfrostra2/pfrostra2trace.h"
#include "axes/testing/pfrtestsupport.h"
#include "frame/symi/cconfirmationtoken.h"
#include "frame/thm/cthreadmgr.h"
#include "io/testing/cworkerthreadtest.h"
#include "oxf/OXFTest.h"
#include "parameters/pari/paramids.h"
#include "persistence/testing/plaitestsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using PFROstra2::CPresserFootIdDetection;
using TTexts = std::vector<std::string>;

// The class name can be changed to store a row that the factory does not know.
std::string row(std::int32_t sensor, std::int32_t id, const char* type = "CSensor2Id")
{
    return "<Element TYPE=\"" + std::string(type) + "\"><Sensor>" + std::to_string(sensor) + " </Sensor><Id>"
        + std::to_string(id) + " </Id></Element>";
}

std::string configuration(const std::vector<std::string>& rows)
{
    std::string body;
    for (const std::string& r : rows)
        body += r;
    return "<PFROstra2_CPresserFootIdDetection ID=\"1\" VERSION=\"0\"><TimeoutMs>100 </TimeoutMs><Sensor2Id SIZE=\""
        + std::to_string(rows.size()) + " \">" + body + "</Sensor2Id></PFROstra2_CPresserFootIdDetection>\r\n";
}

// Code 225 is foot 7, the length-measurement foot 30, the stitch-regulator
// foot 40; 6 has two rows.
const std::vector<std::string> kRows { row(225, 7), row(6, 1), row(6, 2), row(256, 30), row(257, 40) };

class PresserFootDetectionTest : public AXES::test::CRecognitionTest {
protected:
    PresserFootDetectionTest()
        : CRecognitionTest(PFROstra2::getTraceArea())
    {
    }
    void setUpServices() override
    {
        CRecognitionTest::setUpServices();
        // mWithSensor is read only now, after the constructors, so a derived fixture can clear it
        // in its own and boot without a sensor.
        mPersistence->stored[CPresserFootIdDetection::kClassName] = configuration(kRows);
        if (mWithSensor)
            mPoints->registerIOPoint(CPresserFootIdDetection::kSensor, &mSensor);
        mPoints->registerIOPoint(CPresserFootIdDetection::kCdSelect, &mCd);
        mPoints->registerIOPoint(CPresserFootIdDetection::kLed2Select, &mLed2);
    }
    void tearDownServices() override
    {
        for (const char* name : { CPresserFootIdDetection::kSensor, CPresserFootIdDetection::kCdSelect,
                 CPresserFootIdDetection::kLed2Select })
            mPoints->unregisterIOPoint(name);
        CRecognitionTest::tearDownServices();
    }
    void TearDown() override
    {
        // The detection and the logs are destroyed on the thread they were made on, before the
        // base tears down.
        onThread([this] {
            mDetection.reset();
            mParameters.reset();
            mRequests.reset();
        });
        CWorkerThreadTest::TearDown();
    }

    // Through the manager's steps in boot order; whether each went well.
    bool boot()
    {
        bool resolved = false;
        bool read = false;
        onThread([&] {
            // Both logs exist before the detection, so they catch its first message too.
            mParameters = std::make_unique<AXES::test::CParameterLog>(
                mLog, std::initializer_list<std::int32_t> { PARI::ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED });
            mRequests = std::make_unique<AXES::test::CChangeRequestLog>(
                mLog, std::initializer_list<std::int32_t> { PARI::ZEL_PRESSER_FOOT_RECOGNIZED });
            mDetection = std::make_unique<CPresserFootIdDetection>(thread());
            // Each step runs even when one before it failed, so a test can look at what the later
            // ones do.
            resolved = mDetection->resolveRelations();
            read = mDetection->readConfiguration();
            mDetection->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken)));
        });
        return resolved && read && mToken.done && !mToken.failed;
    }
    static void ticks(int count)
    {
        // 100 ms is the default of mTimeoutMs and also the stored value, so a count of 4 gives
        // four ticks. settle then waits until they are worked off.
        oxf::test::advance(std::chrono::milliseconds(100 * count));
        oxf::test::settle();
    }
    void announce(std::int32_t id, PARI::CVariant* value)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
        oxf::test::settle();
    }
    void flag(std::int32_t id, bool on) { announce(id, new PARI::CVariant(on)); }
    void recommend(const char* name) { announce(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant(name)); }
    void drive(std::int32_t state)
    {
        UMSI::CMsgUMSDriveState::Sender sender;
        sender.send(state);
        oxf::test::settle();
    }
    std::string state()
    {
        std::string name;
        // The name is copied on the detection's thread, where the chart changes its state.
        onThread([&] { name = mDetection->getStateName(); });
        return name;
    }
    bool mWithSensor = true;
    UHD::test::CTestDigitalOutput mCd;
    UHD::test::CTestDigitalOutput mLed2;
    // Built from the two outputs, so it has to be declared below them.
    AXES::test::CFootSensor mSensor { mCd, mLed2 };
    std::unique_ptr<AXES::test::CParameterLog> mParameters;
    std::unique_ptr<AXES::test::CChangeRequestLog> mRequests;
    std::unique_ptr<CPresserFootIdDetection> mDetection;
};

TEST_F(PresserFootDetectionTest, FourReadingsMakeTheCodeWhichIsPublishedOnce)
{
    // 1, 0, 2, 3 under 00, 01, 10, 11: 1 + 0 * 4 + 2 * 16 + 3 * 64.
    mSensor.code = 225;
    ASSERT_TRUE(boot());
    EXPECT_EQ(state(), "Init");
    // Two writes each: one by initialize and one by the entry of Init.
    EXPECT_EQ(mCd.values, std::vector<std::int32_t>({ 0, 0 }));
    EXPECT_EQ(mLed2.values, std::vector<std::int32_t>({ 0, 0 }));
    // Three ticks lead through get00 and get01 to get10; the code is complete only with the
    // fourth.
    ticks(3);
    EXPECT_EQ(state(), "get10");
    EXPECT_EQ(published(), TTexts {});
    ticks(1);
    EXPECT_EQ(published(), TTexts { "ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED=7" });
    EXPECT_EQ(infoLines(), TTexts { "PresserfootId: 225" });
    EXPECT_EQ(mDetection->getPublishedCode(), 225);
    // Read again, and after the foot was lowered and raised: unchanged.
    ticks(8);
    flag(PARI::ZEL_PRESSER_FOOT_IS_UP, false);
    EXPECT_EQ(state(), "DriveStopped");
    ticks(4);
    flag(PARI::ZEL_PRESSER_FOOT_IS_UP, true);
    // From Init, eight ticks make two complete readings. Both give 225 again, which is still in
    // mPublishedCode.
    ticks(8);
    EXPECT_EQ(published(), TTexts {});
    // The later of two rows of a code wins; a code without a row publishes
    // nothing.
    mSensor.code = 6;
    // The last cycle ended in get11, so four ticks are exactly one new reading: 6 is 2 + 1 * 4.
    ticks(4);
    mSensor.code = 99;
    ticks(4);
    // 99 has no row, so it appears among the Info lines alone.
    EXPECT_EQ(published(), TTexts { "ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED=2" });
    EXPECT_EQ(infoLines(), (TTexts { "PresserfootId: 6", "PresserfootId: 99" }));
}

TEST_F(PresserFootDetectionTest, ARunningDriveKeepsTheLengthMeasurementAndStitchRegulatorFeetOut)
{
    ASSERT_TRUE(boot());
    flag(PARI::ZEL_PRESSER_FOOT_IS_UP, false);
    drive(1);
    EXPECT_EQ(state(), "DriveRunning");
    flag(PARI::ZEL_LMS_REQUIRED, true);
    flag(PARI::VSR_PRESSER_FOOT_INSTALLED, true);
    // Both requests were dropped, not kept: after the stop below the chart is in DriveStopped
    // until LMS is asked for once more.
    EXPECT_EQ(state(), "DriveRunning");
    drive(0);
    EXPECT_EQ(state(), "DriveStopped");
    flag(PARI::ZEL_LMS_REQUIRED, true);
    EXPECT_EQ(state(), "startLMS");
}

TEST_F(PresserFootDetectionTest, TheLengthMeasurementFootIsTheSignalChangingWhileItsDetectionIsAskedFor)
{
    // Announced before the detection exists, so it cannot have been heard.
    recommend("3A");
    ASSERT_TRUE(boot());
    ticks(4);
    published();
    flag(PARI::ZEL_LMS_REQUIRED, true);
    // The recommendation was there before: only a change counts.
    mSensor.raw = 2;
    ticks(2);
    EXPECT_EQ(state(), "startLMS");
    // One name that merely begins with 3A and one that differs in case: both have to leave the
    // polling.
    for (const char* other : { "3AB", "3a" }) {
        recommend("3A");
        EXPECT_EQ(state(), "polling");
        recommend(other);
        EXPECT_EQ(state(), "startLMS") << other;
    }
    recommend("3A");
    // The first tick stores 2 and the next two find the same value, so the foot is not recognised
    // yet.
    ticks(3);
    EXPECT_EQ(state(), "polling");
    mSensor.raw = 3;
    // 3 against the stored 2 is the change that leads to isLMS.
    ticks(1);
    EXPECT_EQ(state(), "isLMS");
    EXPECT_EQ(published(), TTexts { "ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED=30" });
    // A change request of the recognition leaves it, publishing what the
    // sensor shows then (6).
    mSensor.raw = 6;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
    requests.sendBool(PARI::ZEL_PRESSER_FOOT_RECOGNIZED, true);
    oxf::test::settle();
    EXPECT_EQ(state(), "polling");
    EXPECT_EQ(
        published(), (TTexts { "request ZEL_PRESSER_FOOT_RECOGNIZED=true", "ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED=2" }));
    // Leaving LMS with the foot up reads the code again.
    flag(PARI::ZEL_LMS_REQUIRED, false);
    EXPECT_EQ(state(), "Init");
}

TEST_F(PresserFootDetectionTest, TheStitchRegulatorFootIsCode257AndLeavesToTheFootDown)
{
    ASSERT_TRUE(boot());
    flag(PARI::VSR_PRESSER_FOOT_INSTALLED, true);
    EXPECT_EQ(state(), "VSR");
    EXPECT_EQ(
        published(), (TTexts { "request ZEL_PRESSER_FOOT_RECOGNIZED=false", "ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED=40" }));
    // VSR does not react to the foot, but mFootUp keeps it, and the state after VSR depends on
    // that.
    flag(PARI::ZEL_PRESSER_FOOT_IS_UP, false);
    EXPECT_EQ(state(), "VSR");
    flag(PARI::VSR_PRESSER_FOOT_INSTALLED, false);
    EXPECT_EQ(state(), "DriveStopped");
    // A text where a flag belongs changes nothing.
    announce(PARI::VSR_PRESSER_FOOT_INSTALLED, new PARI::CVariant("yes"));
    // The number 1 is no flag for the foot position, which takes a bool alone; read as true it
    // would lead back to Init.
    announce(PARI::ZEL_PRESSER_FOOT_IS_UP, new PARI::CVariant(1));
    EXPECT_EQ(state(), "DriveStopped");
}

TEST_F(PresserFootDetectionTest, AnUnknownRowClassIsAnErrorAndFailsTheReadLikeAnyUnreadableRow)
{
    // The unknown row stands between two good ones, so the whole read fails for a single bad
    // element.
    mPersistence->stored[CPresserFootIdDetection::kClassName]
        = configuration({ row(1, 11), row(2, 12, "CSomethingElse"), row(3, 13) });
    EXPECT_FALSE(boot());
    EXPECT_EQ(takeAssertions(), TTexts {});
    EXPECT_EQ(takeLines(),
        (TTexts { std::to_string(TCSI::eTraceError) + " CPFRLocalFactory: unknown class CSomethingElse",
            std::to_string(TCSI::eTraceError) + " Configuration PFROstra2_CPresserFootIdDetection not loaded" }));

    mPersistence->stored[CPresserFootIdDetection::kClassName] = "<PFROstra2_CPresserFootIdDetection ID=\"1\"";
    // Starts as true, so the check fails if the lambda does not run.
    bool read = true;
    onThread([&] {
        CPresserFootIdDetection other(thread());
        read = other.readConfiguration();
    });
    EXPECT_FALSE(read);
}

TEST_F(PresserFootDetectionTest, TheDataFolderNamesTheStandardFootAndTheTwoSpecialFeet)
{
    mPersistence->stored[CPresserFootIdDetection::kClassName]
        = AXES::test::recordOf("PFROstra2_CPresserFootIdDetection1.xml");
    // A reading of 1 under 0, 0 and of 0 under the others.
    mSensor.code = 1;
    ASSERT_TRUE(boot());
    EXPECT_EQ(mDetection->mTimeoutMs, 100);
    ticks(4);
    flag(PARI::VSR_PRESSER_FOOT_INSTALLED, true);
    EXPECT_EQ(published(),
        (TTexts { "ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED=1", "request ZEL_PRESSER_FOOT_RECOGNIZED=false",
            "ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED=257" }));
}

// The manager's steps on its own thread, in the order the system runs them.
struct CManagerBoot {
    // Stores an empty table and an empty set, so that the loader has records to read; the
    // detection's record comes from the fixture.
    explicit CManagerBoot(PLAI::test::CFakePersistence& persistence)
    {
        persistence.stored[PFROstra2::CPresserFootLoader::kClassName]
            = "<PFROstra2_CPresserFootLoader ID=\"1\" VERSION=\"0\"><Id2Family SIZE=\"0 \"></Id2Family>"
              "</PFROstra2_CPresserFootLoader>\r\n";
        persistence.stored["PFR"] = AXES::test::storedSet("PFR", {});
        // Has to come before the runner, which is built on the manager's thread.
        THM::registerThreadOwner(&manager);
        runner = std::make_unique<oxf::test::Runner>(manager.getThread());
    }
    void onManager(std::function<void()> work)
    {
        // Returns after the work is done, so the lambdas may capture locals by reference.
        runner->post(std::move(work));
        oxf::test::settle();
    }
    // Create, resolve, read, initialise and start: whether each went well.
    bool boot()
    {
        bool resolved = false;
        bool read = false;
        onManager([&] {
            manager.doCreateSubSystem();
            resolved = manager.doResolveRelations();
            read = manager.doReadConfiguration();
            manager.doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&token)));
            manager.doStart();
        });
        return resolved && read && token.done && !token.failed;
    }

    PFROstra2::CPFRecognitionMGR manager;
    // Declared after the manager and therefore destroyed before it, as it uses the manager's
    // thread.
    std::unique_ptr<oxf::test::Runner> runner;
    AXES::test::CTokenOwner token;
};

TEST_F(PresserFootDetectionTest, TheManagerBootsBothPartsAndItsTerminateEndsTheDetection)
{
    CManagerBoot boot(*mPersistence);
    EXPECT_EQ(boot.manager.getName(), "PFROstra2");
    EXPECT_EQ(boot.manager.getDefaultPriority(), 11);
    ASSERT_TRUE(boot.boot());
    boot.onManager([&] { boot.manager.doTerminate(); });
    EXPECT_EQ(boot.manager.getDetection(), nullptr);
    EXPECT_NE(boot.manager.getLoader(), nullptr);
}

class PresserFootDetectionWithoutSensorTest : public PresserFootDetectionTest {
protected:
    PresserFootDetectionWithoutSensorTest() { mWithSensor = false; }
};

TEST_F(PresserFootDetectionWithoutSensorTest, NoSensorFailsTheStepsAndRunsNoTimer)
{
    EXPECT_FALSE(boot());
    // initialize finds no sensor, so it fails the token without starting the chart.
    EXPECT_TRUE(mToken.failed);
    bool armed = true;
    // resolveRelations returned before it reached startTimerCyclic.
    onThread([&] { armed = mDetection->isArmed(); });
    EXPECT_FALSE(armed);
    // The manager's step reports it, and its initialisation fails.
    CManagerBoot boot(*mPersistence);
    EXPECT_FALSE(boot.boot());
    // The result of boot may be false for several reasons; the token shows that the initialisation
    // failed as well.
    EXPECT_TRUE(boot.token.failed);
}

} // namespace
