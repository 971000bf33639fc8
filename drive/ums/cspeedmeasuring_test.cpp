/*
 * Checks the speed measurement and its publishing against a simulated encoder of 144 steps. The
 * fixture loads a window manager from an XML record, and each test moves the position point or
 * feeds window entries, advances the time by 800 ms and compares the speeds collected by the
 * callback. Rejected speeds are looked for in the trace lines instead. The last test drives the
 * handler directly and reads the published values from the log.
 */
#include "drive/ums/cspeedmeasuring.h"

#include "drive/testing/umstestsupport.h"
#include "drive/ums/cspeedmsghandler.h"
#include "drive/ums/cwindowencodermanager.h"
#include "drive/ums/ispeedmeasurecb.h"
#include "drive/ums/umstrace.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/ctracearea.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace UMS;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The window covers the first half of the turn, so forward motion enters it at step 0.
const std::string kRecord = R"(<UMS_WindowEncoderManager ID="1 "  VERSION="0 ">
  <EncoderSize>144 </EncoderSize>
  <Windows SIZE="1 ">
      <Key>"MMP_SpeedMeasuring"</Key>
      <Value TYPE="UMS_Window2Encoder">
        <Start>0 </Start>
        <Stop>71 </Stop>
      </Value>
  </Windows>
</UMS_WindowEncoderManager>
)";

class CSpeeds : public ISpeedMeasureCB {
public:
    void onSpeedMeasured(std::int32_t rpm) override { speeds.push_back(rpm); }
    std::vector<std::int32_t> speeds;
};

class CSpeedParameters : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    explicit CSpeedParameters(UMS::test::CLog& log)
        : mLog(log)
    {
        listenToParameter(PARI::ZEL_CURRENT_SPEED, true);
    }
    void onMessage(const PARI::CMsgPARParameterChanged& m) override
    {
        if (m.getParameter() && m.getParameter()->getId() == PARI::ZEL_CURRENT_SPEED)
            mLog.add("speed " + std::to_string(m.getParameter()->getValue(2)->getInt()));
    }

private:
    UMS::test::CLog& mLog;
};

class SpeedMeasuringTest : public UMS::test::CDriveTest {
protected:
    void SetUp() override
    {
        CDriveTest::SetUp();
        addPoint("IO_MachinePosition", &mPosition);
        addPoint("diUmsAbDirection", &mDirection);
        addPoint("diSpeed2", &mSpeed);
        mDirection.value = 1;
        mPosition.step = 100;
        onThread([this] {
            mWindows = std::make_unique<CWindowEncoderManager>(this, thread());
            ASSERT_EQ(UMS::test::fromXml(kRecord, *mWindows), SERI::IStreamer::eGood);
            mWindows->initialize(SYMI::CConfirmationTokenPtr());
        });
    }
    void TearDown() override
    {
        // The handler and the measurement use the window manager, so they go before it, on the
        // thread they were made on.
        onThread([this] {
            mHandler.reset();
            mMeasuring.reset();
            mParameters.reset();
            mWindows.reset();
        });
        CDriveTest::TearDown();
    }
    // Measuring from now; the first measurement comes and is taken away.
    void startMeasuring()
    {
        onThread([this] { mMeasuring = std::make_unique<CSpeedMeasuring>(500, &mSpeeds, mWindows.get()); });
        // Exactly one measurement falls into 800 ms, and the later advances of the same length
        // rely on that too.
        oxf::test::advance(800ms);
        ASSERT_EQ(mSpeeds.speeds.size(), 1u);
        mSpeeds.speeds.clear();
    }
    // Feeds entries straight into the callback without moving the shaft, so the encoder step stays
    // as the test set it.
    void turns(int count)
    {
        onThread([&] {
            for (int i = 0; i < count; ++i)
                mMeasuring->onWindow(CSpeedMeasuring::kWindowName, true, 1, 0, nullptr);
        });
    }

    UMS::test::CPositionPoint mPosition;
    UMS::test::CInputPoint mDirection;
    UMS::test::CInputPoint mSpeed;
    CSpeeds mSpeeds;
    std::unique_ptr<CWindowEncoderManager> mWindows;
    std::unique_ptr<CSpeedMeasuring> mMeasuring;
    std::unique_ptr<CSpeedMsgHandler> mHandler;
    std::unique_ptr<CSpeedParameters> mParameters;
};

TEST_F(SpeedMeasuringTest, AStandingShaftMeasuresZeroAndOneTurnIn800MsIs75Rpm)
{
    startMeasuring();
    oxf::test::advance(800ms);
    EXPECT_THAT(mSpeeds.speeds, ElementsAre(0));
    // Forward: the turn's entry into the window counts it.
    mSpeed.value = 75;
    // The shaft ends where it began, at step 100, with one entry counted: 144 + 100 - 100 = 144
    // steps, one turn.
    mPosition.pass(0, true);
    oxf::test::settle();
    mPosition.step = 100;
    oxf::test::advance(800ms);
    EXPECT_THAT(mSpeeds.speeds, ElementsAre(0, 75));
}

TEST_F(SpeedMeasuringTest, ADirectionChangeBetweenTwoMeasurementsGivesZero)
{
    mSpeed.value = 75;
    startMeasuring();
    mDirection.value = 0;
    // Either direction's branch would make 144 steps and 75 rpm of this entry; the reversal takes
    // neither.
    turns(1);
    oxf::test::advance(800ms);
    EXPECT_THAT(mSpeeds.speeds, ElementsAre(0));
}

TEST_F(SpeedMeasuringTest, ASpeedAbove5000IsTracedAndNotHandedOn)
{
    UMS::getTraceArea().setLevel(TCSI::eTraceInfo);
    mSpeed.value = 75;
    mPosition.step = 120;
    startMeasuring();
    // 144 steps in 800 ms are 75 rpm: 67 turns less 48 steps are 5000 rpm.
    mPosition.step = 72;
    // Step 72 lies just past the window's stop of 71, so no extra entry is added. 144 * 67 + 72 -
    // 120 = 9600 steps give exactly 5000, the highest speed still handed on.
    turns(67);
    oxf::test::advance(800ms);
    // Inside the window before its entry was told: the entry counts now.
    mPosition.step = 26;
    // These 66 entries and the one counted for step 26 make 67 turns: 144 * 67 + 26 - 72 = 9602
    // steps, which truncates to 5001.
    turns(66);
    oxf::test::advance(800ms);
    EXPECT_THAT(mSpeeds.speeds, ElementsAre(5000));
    std::vector<std::string> info;
    for (const std::string& line : takeLines("UMS"))
        if (line.find("Wrong Speed value: ") != std::string::npos)
            info.push_back(line);
    EXPECT_THAT(info, ElementsAre("4 Wrong Speed value: 5001"));
    // The trace area is shared, so the raised level must not stay on for later tests.
    UMS::getTraceArea().resetLevel();
}

TEST_F(SpeedMeasuringTest, AStepCountThatWentBackWhileMovingOnIsTracedAndNotHandedOn)
{
    UMS::getTraceArea().setLevel(TCSI::eTraceInfo);
    mSpeed.value = 75;
    startMeasuring();
    // Forward from step 100 to step 90, outside the window: 10 steps less.
    mPosition.step = 90;
    // 10 steps in 800 ms are 5.2 rpm, cut to 5; the minus sign comes from the trace text.
    oxf::test::advance(800ms);
    EXPECT_THAT(mSpeeds.speeds, IsEmpty());
    std::vector<std::string> info;
    for (const std::string& line : takeLines("UMS"))
        if (line.find("Wrong Speed value: ") != std::string::npos)
            info.push_back(line);
    EXPECT_THAT(info, ElementsAre("4 Wrong Speed value: -5"));
    UMS::getTraceArea().resetLevel();
}

TEST_F(SpeedMeasuringTest, TheHandlerPublishesChangesOfMoreThanTwoRpm)
{
    onThread([this] {
        // The listener is made before the handler, because initialize() publishes 0 at once.
        mParameters = std::make_unique<CSpeedParameters>(mLog);
        mHandler = std::make_unique<CSpeedMsgHandler>();
        mHandler->initialize(mWindows.get());
    });
    EXPECT_THAT(mLog.take(), ElementsAre("speed 0"));
    onThread([this] {
        // 2 and -2 lie within 2 of the published 0. 3 goes out and becomes the new reference,
        // which 5 is still near; 6 and 9 are each 3 away from the value sent before.
        for (std::int32_t rpm : { 2, -2, 3, 5, 6, 9 })
            mHandler->onSpeedMeasured(rpm);
    });
    EXPECT_THAT(mLog.take(), ElementsAre("speed 3", "speed 6", "speed 9"));
}

} // namespace
