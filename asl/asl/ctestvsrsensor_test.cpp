#include "asl/asl/caslconfigurations.h"
#include "asl/asl/cgetled.h"
#include "asl/asl/cgetxydata.h"
#include "asl/asl/csetled.h"
#include "asl/asl/ctestvsrsensor.h"
#include "asl/testing/cfoottest.h"
#include "links/srci/cmsgsrctestresponse.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <limits>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using PARI::test::CSeen;

// The stored part with the values given; an empty text leaves the value out.
std::string partXml(const std::string& time, const std::string& angle)
{
    std::string xml = "<ASL_CTestVsrSensor ID=\"1 \"  VERSION=\"0 \">\n";
    if (!time.empty())
        xml += "  <VSR_GETXYDATA_TIME>" + time + " </VSR_GETXYDATA_TIME>\n";
    if (!angle.empty())
        xml += "  <VSR_ANGLE>" + angle + " </VSR_ANGLE>\n";
    return xml + "</ASL_CTestVsrSensor>\n";
}

void read(SERI::IComplexType& object, const std::string& xml)
{
    SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    SERI::CXML2ObjStreamer in(&reader);
    in.streamObject(object);
}

class CResponses : public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver {
public:
    void onMessage(const SRCI::CMsgSRCTestResponse& message) override { responses.push_back(message.getResponse()); }
    std::vector<std::int32_t> responses;
};

class FootSensorTest : public ASL::test::CFootTest {
protected:
    void SetUp() override
    {
        CFootTest::SetUp();
        onThread([this] {
            mStepRunner = std::make_unique<ASL::CCommandRunner>(thread());
            mGetLed = std::make_unique<ASL::CGetLed>(mReader.get(), mWriter.get());
            mXY = std::make_unique<ASL::CGetXYData>(mReader.get(), mWriter.get());
            mSetLed = std::make_unique<ASL::CSetLed>(mReader.get(), mWriter.get());
            mTest = std::make_unique<ASL::CTestVsrSensor>(thread(), mReader.get(), mWriter.get());
            mTest->setRunner(mStepRunner.get());
            mTest->setVersions(&mVersions);
            mTest->setConfigurations(&mConfigurations);
            mTest->setCommands(mGetLed.get(), mXY.get(), mSetLed.get());
            mStepRunner->startBehavior();
            mTest->startBehavior();
            mResponses = std::make_unique<CResponses>();
            mListener = std::make_unique<PARI::test::CListener>();
            for (std::int32_t id : { PARI::VSR_X_POSITION, PARI::VSR_Y_POSITION, PARI::VSR_DIRECTION })
                mListener->listenToParameter(id, true);
            mVersions.setResolutionX(1.0F);
            mVersions.setResolutionY(1.0F);
        });
        mFoot.answerAlways(std::string("l\x01", 2), "\x06");
        mFoot.answerAlways(std::string("l\x00", 2), "\x06");
        mFoot.answerAlways("Z", std::string("Z\x00\x0a\xff\xfb", 5));
        mListener->take();
        takeLines();
    }
    void destroyParts() override
    {
        mListener.reset();
        mResponses.reset();
        mTest.reset();
        mStepRunner.reset();
    }
    void start(bool publish = true)
    {
        run(*mTest);
        onThread([this, publish] {
            mTest->setPublishEnabled(publish);
            mTest->startTest();
        });
    }
    void stop()
    {
        onThread([this] { mTest->stopTest({}); });
    }
    void wait(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            oxf::test::advance(10ms);
            oxf::test::settle();
        }
    }
    bool traced(const std::string& line)
    {
        const Lines lines = takeLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::unique_ptr<ASL::CCommandRunner> mStepRunner;
    std::unique_ptr<ASL::CGetLed> mGetLed;
    std::unique_ptr<ASL::CGetXYData> mXY;
    std::unique_ptr<ASL::CSetLed> mSetLed;
    std::unique_ptr<ASL::CTestVsrSensor> mTest;
    std::unique_ptr<CResponses> mResponses;
    std::unique_ptr<PARI::test::CListener> mListener;
};

TEST_F(FootSensorTest, EachReadingGivesTheDirectionOfItsOwnMovement)
{
    struct SCase {
        double angle;
        std::int32_t x;
        std::int32_t y;
        double low;
        double high;
    };
    // The foot's Y counts against the machine's.
    const SCase cases[] = {
        { 0.0, 0, 7, 0.0, 0.0 },
        { 0.0, 10, 5, 270.0, 360.0 },
        { 0.0, 10, -5, 0.0, 90.0 },
        { 0.0, -10, 5, 90.0, 270.0 },
        { 0.0, -10, -5, 90.0, 270.0 },
        // Mounted at 90 degrees the foot's X is the machine's -Y.
        { 90.0, 10, 0, 270.0 - 1e-6, 270.0 + 1e-6 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        read(*mTest, partXml("100", std::to_string(c.angle)));
        ASSERT_DOUBLE_EQ(mTest->getAngle(), c.angle);
        onThread([&] { mTest->evaluateXY(c.x, c.y); });
        EXPECT_GE(mTest->getBeta(), c.low);
        EXPECT_LE(mTest->getBeta(), c.high);
    }
}

TEST_F(FootSensorTest, OnlyLargePositiveSumsStartAgainFromZero)
{
    onThread([this] { mTest->evaluateXY(9999, 0); });
    EXPECT_DOUBLE_EQ(mTest->getXSum(), 9999.0);
    onThread([this] { mTest->evaluateXY(1, -3); });
    EXPECT_DOUBLE_EQ(mTest->getXSum(), 0.0);
    EXPECT_DOUBLE_EQ(mTest->getYSum(), 0.0);
    onThread([this] {
        mTest->evaluateXY(-10000, 0);
        mTest->evaluateXY(0, 20000);
    });
    EXPECT_DOUBLE_EQ(mTest->getXSum(), -10000.0);
    EXPECT_DOUBLE_EQ(mTest->getYSum(), -20000.0);
}

TEST_F(FootSensorTest, SumsBeyondAParameterArePublishedAsItsEndsAndNoNumberAsZero)
{
    // The resolutions are the foot's own four bytes: anything a float holds.
    const auto publishAfter = [this](float resolutionY) {
        onThread([this, resolutionY] {
            mVersions.setResolutionX(3.0e38F);
            mVersions.setResolutionY(resolutionY);
            mTest->evaluateXY(-10, 1);
            mTest->publishResults();
        });
        return mListener->take();
    };
    onThread([this] { mTest->setPublishEnabled(true); });
    const std::vector<CSeen> beyond = publishAfter(1.0F);
    ASSERT_GE(beyond.size(), 2U);
    EXPECT_EQ(beyond[0], (CSeen { 245, "-2147483648 " }));
    EXPECT_EQ(beyond[1], (CSeen { 246, "-1 " }));
    const std::vector<CSeen> none = publishAfter(std::numeric_limits<float>::quiet_NaN());
    ASSERT_GE(none.size(), 2U);
    EXPECT_EQ(none[0], (CSeen { 245, "0 " }));
    EXPECT_EQ(none[1], (CSeen { 246, "0 " }));
}

TEST_F(FootSensorTest, ARunSwitchesTheLedPollsPublishesAndSwitchesItOffAgain)
{
    mFoot.answerOnce("L", std::string("L\x01", 2));
    mFoot.answerAlways("L", std::string("L\x00", 2));
    start();
    EXPECT_EQ(mFoot.takeRequests(), (Lines { std::string("l\x01", 2), "L", "Z" }));
    // Once on entry, twice with the first publication, which discards the first reading.
    EXPECT_EQ(mResponses->responses, (std::vector<std::int32_t> { 1, 1, 1 }));
    EXPECT_EQ(mListener->take(), (std::vector<CSeen> { { 245, "0 " }, { 246, "0 " }, { 247, "0.000000e+00 " } }));
    wait(100);
    EXPECT_EQ(mFoot.takeRequests(), (Lines { "Z" }));
    // X 10, Y -5 counts: the machine's Y is +5, the direction that of (10, 5).
    EXPECT_EQ(mListener->take(), (std::vector<CSeen> { { 245, "10 " }, { 246, "5 " }, { 247, "2.656505e+01 " } }));
    wait(100);
    EXPECT_EQ(mListener->take(), (std::vector<CSeen> { { 245, "20 " }, { 246, "10 " } })) << "the same direction";
    EXPECT_EQ(mFoot.takeRequests(), (Lines { "Z" }));
    stop();
    EXPECT_EQ(mFoot.takeRequests(), (Lines { std::string("l\x00", 2), "L" }));
    EXPECT_EQ(mLog.take(), (Lines { "done" }));
    EXPECT_TRUE(mTest->isIdle());
    EXPECT_TRUE(mStepRunner->isIdle());
}

TEST_F(FootSensorTest, WithoutPublicationReadingsAreOnlyEvaluated)
{
    mFoot.answerAlways("L", std::string("L\x01", 2));
    start(false);
    wait(100);
    EXPECT_TRUE(mListener->take().empty());
    EXPECT_EQ(mResponses->responses, (std::vector<std::int32_t> { 1 }));
    EXPECT_TRUE(traced("4 XSum= 10.000000"));
}

TEST_F(FootSensorTest, AStopWhileAReadingIsInFlightWaitsForItsAnswer)
{
    mFoot.answerOnce("L", std::string("L\x01", 2));
    mFoot.answerAlways("L", std::string("L\x00", 2));
    start();
    mFoot.takeRequests();
    mFoot.connected = false;
    wait(100);
    EXPECT_EQ(mFoot.takeRequests(), (Lines { "Z" }));
    stop();
    EXPECT_TRUE(mFoot.takeRequests().empty());
    mFoot.connected = true;
    mFoot.arrive(std::string("Z\x00\x0a\xff\xfb", 5));
    oxf::test::settle();
    EXPECT_EQ(mFoot.takeRequests(), (Lines { std::string("l\x00", 2), "L" }));
    EXPECT_EQ(mLog.take(), (Lines { "done" }));
}

TEST_F(FootSensorTest, AnLedThatStaysOffFailsAfterFiveAttempts)
{
    mFoot.answerAlways("L", std::string("L\x00", 2));
    start();
    const Lines requests = mFoot.takeRequests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), std::string("l\x01", 2)), 5);
    EXPECT_EQ(mLog.take(), (Lines { "failed" }));
    const Lines lines = takeLines();
    for (const char* line : { "2 cannot switch VSR-Foot-LED on", "4 CTestVsrSensorFailed",
             "2 VSR-Command execution command CTestVsrSensor failed." })
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_EQ(std::count(requests.begin(), requests.end(), std::string("l\x00", 2)), 0) << "the LED stays";
}

TEST_F(FootSensorTest, AStopBeforeTheStartEndsAtOnce)
{
    run(*mTest);
    stop();
    EXPECT_EQ(mLog.take(), (Lines { "done" }));
    EXPECT_TRUE(mFoot.takeRequests().empty());
}

TEST_F(FootSensorTest, TheConfigurationPartReadsBackAndTakesDefaultsWithAnError)
{
    read(*mTest, partXml("250", "1.25e+01"));
    ASL::CAslConfigurations written;
    written.attachSensorTestConfiguration(mTest.get());
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer out(&writer);
    out.streamObject(written);
    std::unique_ptr<ASL::CTestVsrSensor> other;
    onThread([&] { other = std::make_unique<ASL::CTestVsrSensor>(thread(), mReader.get(), mWriter.get()); });
    ASL::CAslConfigurations stored;
    stored.attachSensorTestConfiguration(other.get());
    read(stored, xml);
    EXPECT_EQ(other->getXYDataTime(), 250U);
    EXPECT_DOUBLE_EQ(other->getAngle(), 12.5);
    EXPECT_TRUE(takeLines().empty());

    read(*other, partXml("", ""));
    EXPECT_EQ(other->getXYDataTime(), ASL::CTestVsrSensor::kDefaultXYDataTimeMs);
    EXPECT_DOUBLE_EQ(other->getAngle(), 0.0);
    EXPECT_EQ(takeLines(),
        (Lines { "2 ASL_CTestVsrSensor without VSR_GETXYDATA_TIME: taking 100",
            "2 ASL_CTestVsrSensor without VSR_ANGLE: taking 0" }));
    onThread([&] { other.reset(); });
}

} // namespace
