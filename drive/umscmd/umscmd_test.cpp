#include "drive/testing/umsscripttestsupport.h"
#include "drive/umscmd/ccmdumscalibrationcalculate.h"
#include "drive/umscmd/ccmdumsstartmovetowindow.h"
#include "drive/umscmd/umscmdregistration.h"
#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumsresult.h"
#include "drive/umsi/cwindowmanager.h"
#include "frame/symi/erunmodes.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace {

using namespace UMSCmd;
using ::testing::ElementsAre;

// Logs the moves and parameter changes the commands send.
class CSent : public UMSI::CMsgUMSMoveToWindow::Receiver,
              public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
public:
    explicit CSent(UMS::test::CLog& log)
        : mLog(log)
    {
        UMSI::CMsgUMSMoveToWindow::Receiver::setDirectCall(true);
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::setDirectCall(true);
        for (PARI::PARAM_ID id : { PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, PARI::SRC_CALIBRATION_SPEED_FACTOR,
                 PARI::SRC_CALIBRATION_SPEED_OFFSET })
            listenToParameter(id, true);
    }
    void onMessage(const UMSI::CMsgUMSMoveToWindow& m) override
    {
        lastMove = static_cast<std::int32_t>(m.getSequenceNumber());
        mLog.add("move '" + m.mWindowName + "' " + std::to_string(m.mSpeed));
    }
    void onMessage(const PARI::CMsgPARChangeParameter& m) override
    {
        const PARI::CParameterPtr parameter = m.getParameter();
        std::int32_t value = 0;
        if (parameter && parameter->getValue(PARI::LAYER_TEMP) != nullptr)
            value = parameter->getValue(PARI::LAYER_TEMP)->getInt();
        mLog.add("change " + std::to_string(parameter ? parameter->getId() : -1) + " " + std::to_string(value));
    }
    std::atomic<std::int32_t> lastMove { 0 };

private:
    UMS::test::CLog& mLog;
};

class MainShaftParameterCommandTest : public UMS::test::CUmsScriptTest {
protected:
    void SetUp() override
    {
        CUmsScriptTest::SetUp();
        PARI::resetLatestValues();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        registerCommands();
        onThread([this] { mSent = std::make_unique<CSent>(mLog); });
    }
    void TearDown() override
    {
        mSessions.reset();
        onThread([this] { mSent.reset(); });
        PARI::resetLatestValues();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        CUmsScriptTest::TearDown();
    }
    void publish(PARI::PARAM_ID id, std::int32_t value)
    {
        mChanged.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
        oxf::test::settle();
    }
    void result(std::int32_t state)
    {
        UMSI::CMsgUMSResult::Sender results;
        results.send(mSent->lastMove.load(), state, 0u, 0);
        oxf::test::settle();
    }
    static void mode(SYMI::ERunModes runMode, std::int32_t subMode = 0)
    {
        MACI::CMsgMACSystemModeChanged::Sender modes;
        modes.send(static_cast<std::int32_t>(runMode), subMode);
        oxf::test::settle();
    }
    static std::string startMove(const std::string& name, const std::string& speed, const std::string& timeoutMs)
    {
        return element("CCmdUMSStartMoveToWindow",
            text("WindowName", name) + value("SoftStop", "0") + value("Direction", "1") + value("Rotations", "1")
                + value("Speed", speed) + value("TimeoutMs", timeoutMs));
    }
    static std::string checkResult(const std::string& state)
    {
        return element("CCmdUMSCheckResult", value("Result", state) + value("TimeoutMs", "-1"));
    }
    std::vector<std::string> errors()
    {
        std::vector<std::string> texts;
        for (const CLine& line : lines())
            if (line.type == TCSI::eTraceError)
                texts.push_back(line.text);
        return texts;
    }

    std::unique_ptr<CSent> mSent;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mChanged;
};

TEST_F(MainShaftParameterCommandTest, TheSliderSetsTheSpeedOfAMoveWithoutWindow)
{
    struct Case {
        std::int32_t slider;
        std::uint32_t speed;
        std::uint32_t expected;
    };
    for (Case c : { Case { 0, 300, 100 }, Case { 100, 300, 300 }, Case { 50, 300, 200 }, Case { 50, 50, 75 },
             Case { 33, 1000, 397 }, Case { 100, 0, 0 }, Case { 2000000, 4000000000u, 4294967295u } })
        EXPECT_EQ(CCmdUMSStartMoveToWindow::sliderSpeed(c.slider, c.speed), c.expected) << c.slider << " " << c.speed;

    publish(PARI::ZEL_SSU_SLIDER_POS, 50);
    CMDITest::CScriptRun& run = start({ startMove("ZEL_SSU_SLIDER_POS", "300", "-1"), checkResult("0") });
    EXPECT_THAT(mLog.take(), ElementsAre("move '' 200"));
    // Started ends the command; the check waits for the end.
    result(1);
    EXPECT_EQ(run.result(), "");
    result(0);
    EXPECT_EQ(run.result(), "successful");
}

TEST_F(MainShaftParameterCommandTest, AStartedMoveEndsTheCommand)
{
    struct Case {
        const char* timeoutMs;
        std::int32_t state;
        std::int32_t passMs;
        const char* result;
    };
    for (Case c :
        { Case { "-1", 1, 0, "successful" }, Case { "-1", 0, 0, "successful" }, Case { "-1", -1, 0, "failed" },
            Case { "0", 2, 9, "" }, Case { "0", 2, 10, "failed" }, Case { "100", 2, 100, "failed" } }) {
        SCOPED_TRACE(std::string(c.timeoutMs) + " " + std::to_string(c.state));
        CMDITest::CScriptRun& run = start({ startMove("USC_NeedleStopTop", "300", c.timeoutMs) });
        EXPECT_THAT(mLog.take(), ElementsAre("move 'USC_NeedleStopTop' 300"));
        // 2 stands for no result.
        if (c.state != 2)
            result(c.state);
        passMs(c.passMs);
        EXPECT_EQ(run.result(), c.result);
        mSessions->stop(run);
    }

    takeLines("CMDI");
    EXPECT_EQ(start({ startMove("ZEL_SSU_SLIDER_POS", "300", "-1") }).result(), "failed");
    EXPECT_THAT(mLog.take(), ElementsAre());
    EXPECT_THAT(errors(), ElementsAre("CCmdUMSStartMoveToWindow: ZEL_SSU_SLIDER_POS has no value"));
}

TEST_F(MainShaftParameterCommandTest, AWindowStateCountsOnlyInTheNamedModes)
{
    const std::string name = "UMST_InMode";
    auto command = [&](const char* runModes) {
        return element("CCmdUMSWindowStateInModeToVariable",
            text("WindowName", name) + text("Variable", "inside") + text("RunMode", runModes) + text("SubMode", "*"));
    };
    mode(SYMI::ERunModes::Service);
    CMDITest::CScriptRun& run = start({ command("Sewing, Embroidery"), wait(1000) });
    EXPECT_EQ(UMSI::CWindowManager::getInstance().getReceiverCount(name), 1u);
    // Outside the modes the window counts as left, and is no longer wanted.
    window(name, true);
    EXPECT_EQ(run.variable("inside"), 0.0);
    EXPECT_EQ(UMSI::CWindowManager::getInstance().getReceiverCount(name), 0u);

    mode(SYMI::ERunModes::Embroidery);
    EXPECT_EQ(UMSI::CWindowManager::getInstance().getReceiverCount(name), 1u);
    window(name, true);
    EXPECT_EQ(run.variable("inside"), 1.0);
    window(name, false);
    EXPECT_EQ(run.variable("inside"), 0.0);
    mode(SYMI::ERunModes::Sewing);
    EXPECT_EQ(UMSI::CWindowManager::getInstance().getReceiverCount(name), 1u);
    mode(SYMI::ERunModes::Setup);
    EXPECT_EQ(UMSI::CWindowManager::getInstance().getReceiverCount(name), 0u);
    mode(SYMI::ERunModes::Sewing);
    window(name, true);
    EXPECT_EQ(run.variable("inside"), 1.0);
    mSessions->stop(run);
    oxf::test::settle();
    EXPECT_EQ(UMSI::CWindowManager::getInstance().getReceiverCount(name), 0u);

    takeLines("SYMI");
    start({ command("Sewing,Knitting") });
    EXPECT_THAT(errors(), ElementsAre("RunMode: Knitting is not a valid RunMode!"));
}

TEST_F(MainShaftParameterCommandTest, TheCalibrationLineGoesThroughBothPoints)
{
    struct Case {
        std::int32_t dac1, speed1, dac2, speed2;
        bool line;
        std::int32_t factor, offset;
    };
    for (Case c : { Case { 500, 300, 900, 700, true, 10, 3000 }, Case { 900, 700, 500, 300, true, 10, 3000 },
             Case { 900, 300, 500, 700, true, -10, 11000 }, Case { 500, 300, 500, 700, false, 0, 0 },
             Case { 500, 300, 900, 300, false, 0, 0 } }) {
        CCmdUMSCalibrationCalculate::CLine line;
        ASSERT_EQ(CCmdUMSCalibrationCalculate::calculate(c.dac1, c.speed1, c.dac2, c.speed2, 10, line), c.line);
        if (!c.line)
            continue;
        EXPECT_EQ(line.factor, c.factor);
        EXPECT_EQ(line.offset, c.offset);
        // The regulation value of each measured speed is its point's value.
        EXPECT_EQ((line.offset + (c.speed1 - 100) * line.factor) / 10, c.dac1);
        EXPECT_EQ((line.offset + (c.speed2 - 100) * line.factor) / 10, c.dac2);
    }
}

TEST_F(MainShaftParameterCommandTest, CalibrationCommandsReadAndChangeTheParameters)
{
    publish(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, 400);
    publish(PARI::SRC_CALIBRATION_SPEED_OFFSET, 1000);
    publish(PARI::SRC_CALIBRATION_SPEED_FACTOR, 20);
    publish(PARI::SRC_CALIBRATION_SPEED_DIVISOR, 10);
    publish(PARI::ZEL_CURRENT_SPEED, 312);
    EXPECT_EQ(start({ element("CCmdUMSCalibration55rpm", value("Increment", "-5")) }).result(), "successful");
    EXPECT_THAT(mLog.take(), ElementsAre("change 290 395"));

    auto getSpeed = [](const char* name, const char* ref) {
        return element("CCmdUMSCalibrationGetSpeed", text("Name", name) + value("RefSpeed", ref));
    };
    auto calculate = [](const char* name1, const char* name2) {
        return element("CCmdUMSCalibrationCalculate", text("Name1", name1) + text("Name2", name2));
    };
    CMDITest::CScriptRun& run = start({ getSpeed("low", "300"), setVariable("high_dac", 900),
        setVariable("high_realspeed", 712), calculate("high", "low") });
    EXPECT_EQ(run.result(), "successful");
    EXPECT_EQ(run.variable("low_refspeed"), 300.0);
    EXPECT_EQ(run.variable("low_realspeed"), 312.0);
    EXPECT_EQ(run.variable("low_dac"), 500.0);
    // (900 - 500) * 10 / (712 - 312), then 900 * 10 - 10 * 612.
    EXPECT_THAT(mLog.take(), ElementsAre("change 266 10", "change 265 2880"));

    takeLines("CMDI");
    EXPECT_EQ(start({ getSpeed("a", "300"), getSpeed("b", "300"), calculate("a", "b") }).result(), "failed");
    EXPECT_EQ(start({ calculate("none", "low") }).result(), "failed");
    publish(PARI::SRC_CALIBRATION_SPEED_DIVISOR, 0);
    EXPECT_EQ(start({ getSpeed("c", "300") }).result(), "failed");
    EXPECT_THAT(mLog.take(), ElementsAre());
    EXPECT_THAT(errors(),
        ElementsAre("CCmdUMSCalibrationCalculate: Calibration points a and b make no line",
            "CCmdUMSCalibrationCalculate: Variable: none_dac not defined!",
            "CCmdUMSCalibrationGetSpeed: SRC_CALIBRATION_SPEED_DIVISOR is 0"));
}

} // namespace
