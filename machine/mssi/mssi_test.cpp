#include "machine/mssi/cmsgmssresult.h"
#include "machine/mssi/cmsgmssset.h"
#include "machine/mssi/mssiregistration.h"
#include "machine/testing/cmachinefixture.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/cmdiscripttestsupport.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace MSSI;
using CMDITest::CScriptText;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SpeedRequestTest : public MachineTest::CMachineFixture, public CScriptText {
protected:
    void SetUp() override
    {
        CMachineFixture::SetUp();
        CMsgMSSSet::resetLast();
        PARI::resetLatestValues();
        CMDI::registerCommands();
        CMDI::registerScriptCommands();
        registerCommands();
        mSessions = std::make_unique<CMDITest::CScriptSessions>("MSSS");
        onThread([this] {
            mResults = std::make_unique<CResults>(mLog, [](const CMsgMSSResult& m) {
                return "result " + std::to_string(m.mId) + " " + getStateName(m.mState);
            });
        });
    }
    void TearDown() override
    {
        mSessions.reset();
        onThread([this] { mResults.reset(); });
        PARI::resetLatestValues();
        CMachineFixture::TearDown();
    }
    CMDITest::CScriptRun& start(const std::vector<std::string>& commands)
    {
        CMDITest::CScriptRun& run = mSessions->start(script(commands));
        oxf::test::settle();
        return run;
    }
    std::uint32_t request(std::int32_t state, std::uint32_t value = 0)
    {
        const std::uint32_t id = mRequests.send(state, value);
        oxf::test::settle();
        return id;
    }

    using CResults = MachineTest::CReceiverLog<CMsgMSSResult::Receiver, CMsgMSSResult>;
    CMsgMSSSet::Sender mRequests;
    std::unique_ptr<CResults> mResults;
    std::unique_ptr<CMDITest::CScriptSessions> mSessions;
};

TEST_F(SpeedRequestTest, StatesHaveTheirNames)
{
    const char* names[] = { "Abort", "Stop", "StartFC", "StartSU", "Change", "Activate", "Deactivate", "Kickback",
        "ActivateUB", "StopNozero", "DisableStart", "EnableStart" };
    for (std::int32_t state = -1; state <= 10; ++state)
        EXPECT_STREQ(getStateName(state), names[state + 1]);
    EXPECT_STREQ(getStateName(11), "Undefined");
    EXPECT_STREQ(getStateName(-2), "Undefined");
}

TEST_F(SpeedRequestTest, TheSendLinesNameTheState)
{
    CMsgMSSSet::channel().getTraceArea().setLevel(TCSI::eTraceInfo);
    CMsgMSSResult::channel().getTraceArea().setLevel(TCSI::eTraceInfo);
    const std::uint32_t id = request(eMSSStartSU, 42);
    CMsgMSSResult::Sender results;
    results.send(static_cast<std::int32_t>(id), 12);
    oxf::test::settle();
    EXPECT_THAT(texts("CMsgMSSSet", TCSI::eKindOut),
        ElementsAre(
            std::to_string(id) + " >>> MSSI::CMsgMSSSet::CMsgMSSSetSender:  CMsgMSSSet State=StartSU Value=42"));
    EXPECT_THAT(texts("CMsgMSSResult", TCSI::eKindOut),
        ElementsAre(::testing::EndsWith(">>> MSSI::CMsgMSSResult::CMsgMSSResultSender:  CMsgMSSResult Id="
            + std::to_string(id) + " State=Undefined")));
}

// The last request is kept the same way, before delivery.
TEST_F(SpeedRequestTest, TheLastRequestIsKeptBeforeItIsDelivered)
{
    class CSetLog : public CMsgMSSSet::CMsgMSSSetReceiver {
    public:
        CSetLog() { setDirectCall(true); }
        void onMessage(const CMsgMSSSet& m) override
        {
            seenLast = CMsgMSSSet::getLastState() == m.mState && CMsgMSSSet::getLastValue() == m.mValue;
        }
        bool seenLast = false;
    };
    std::unique_ptr<CSetLog> log;
    onThread([&] { log = std::make_unique<CSetLog>(); });
    request(eMSSKickback, 1u);
    EXPECT_TRUE(log->seenLast);
    EXPECT_EQ(CMsgMSSSet::getLastState(), eMSSKickback);
    EXPECT_EQ(CMsgMSSSet::getLastValue(), 1u);
    onThread([&] { log.reset(); });
}

TEST_F(SpeedRequestTest, GetDecidesAtOnceOrWaitsForTheRequest)
{
    auto get = [](const char* state, const char* v, const char* timeout) {
        return element("CCmdMSSGet", value("State", state) + value("Value", v) + value("TimeoutMs", timeout));
    };
    EXPECT_EQ(start({ get("0", "-1", "0") }).result(), "failed");
    request(eMSSStop);
    EXPECT_EQ(start({ get("0", "-1", "0") }).result(), "successful");
    EXPECT_EQ(start({ get("0", "5", "0") }).result(), "failed");
    CMDITest::CScriptRun& any = start({ get("2", "-1", "-1") });
    CMDITest::CScriptRun& exact = start({ get("2", "60", "200") });
    request(eMSSStartSU, 50);
    EXPECT_EQ(any.result(), "successful");
    EXPECT_EQ(exact.result(), "");
    advance(200);
    EXPECT_EQ(exact.result(), "failed");
}

TEST_F(SpeedRequestTest, AStateChangeGoesIntoVariables)
{
    request(eMSSStop);
    CMDITest::CScriptRun& run = start({ element(
        "CCmdMSSGetStateChangeToVariable", text("State", "state") + text("Id", "id") + value("TimeoutMs", "-1")) });
    request(eMSSStop);
    EXPECT_EQ(run.result(), "");
    const std::uint32_t id = request(eMSSStartFC, 30);
    EXPECT_EQ(run.result(), "successful");
    EXPECT_EQ(run.variable("state"), 1.0);
    EXPECT_EQ(run.variable("id"), static_cast<double>(id));
}

TEST_F(SpeedRequestTest, WaitWatchesTheRequests)
{
    auto wait = [](const char* state, const char* inRange, const char* timeout) {
        return element("CCmdMSSWait",
            value("State", state) + value("Value", "-1") + value("InRange", inRange) + value("TimeoutMs", timeout));
    };
    request(eMSSStop);
    CMDITest::CScriptRun& watched = start({ wait("0", "1", "1000") });
    advance(1000);
    EXPECT_EQ(watched.result(), "successful");
    CMDITest::CScriptRun& broken = start({ wait("0", "1", "1000") });
    request(eMSSStartFC, 10);
    EXPECT_EQ(broken.result(), "failed");
    // TimeoutMs 0: tested once, then it neither watches nor ends.
    request(eMSSStop);
    CMDITest::CScriptRun& once = start({ wait("0", "1", "0") });
    request(eMSSStartFC, 10);
    advance(2000);
    EXPECT_EQ(once.result(), "");
    EXPECT_EQ(start({ wait("1", "0", "0") }).result(), "failed");
    EXPECT_EQ(start({ wait("0", "0", "0") }).result(), "");
}

TEST_F(SpeedRequestTest, ResultAnswersTheSessionsLastRequest)
{
    // The context learns of requests from the first command that needs it.
    CMDITest::CScriptRun& run
        = start({ element("CCmdMSSGet", value("State", "2") + value("Value", "-1") + value("TimeoutMs", "-1")),
            element("CCmdMSSResult", value("State", "2")) });
    const std::uint32_t id = request(eMSSStartSU, 50);
    EXPECT_EQ(run.result(), "successful");
    EXPECT_THAT(mLog.take(), ElementsAre("result " + std::to_string(id) + " StartSU"));
}

TEST_F(SpeedRequestTest, TestPlaysTheUpperShaftControl)
{
    auto test = [](const char* timeout, const char* waitMs, const char* waitState) {
        return element("CCmdMSSTest",
            value("State", "2") + value("Result", "8") + value("TimeoutMs", timeout) + value("WaitMs", waitMs)
                + value("WaitState", waitState));
    };
    CMDITest::CScriptRun& run = start({ test("-1", "500", "0") });
    const std::uint32_t id = request(eMSSStartSU, 50);
    EXPECT_THAT(mLog.take(), ElementsAre("result " + std::to_string(id) + " StartSU"));
    advance(499);
    EXPECT_EQ(run.result(), "");
    advance(1);
    EXPECT_EQ(run.result(), "successful");
    EXPECT_THAT(mLog.take(), ElementsAre("result " + std::to_string(id) + " StopNozero"));

    CMDITest::CScriptRun& lapsed = start({ element("CCmdMSSTest", value("State", "2") + value("Result", "8")) });
    advance(9);
    EXPECT_EQ(lapsed.result(), "");
    advance(1);
    EXPECT_EQ(lapsed.result(), "failed");

    CMDITest::CScriptRun& strict = start({ test("-1", "0", "0") });
    CMDITest::CScriptRun& patient = start({ test("-1", "0", "1") });
    request(eMSSChange, 20);
    EXPECT_EQ(strict.result(), "failed");
    EXPECT_EQ(patient.result(), "");
    request(eMSSStartSU, 20);
    EXPECT_EQ(patient.result(), "successful");
}

TEST_F(SpeedRequestTest, TheSliderCalibrationNeedsARange)
{
    class CRequests : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
    public:
        explicit CRequests(MachineTest::CLog& log)
            : mLog(log)
        {
            listenToParameter(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, true);
            listenToParameter(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, true);
        }
        void onMessage(const PARI::CMsgPARChangeParameter& m) override
        {
            PARI::CParameter* p = m.getParameter().get();
            mLog.add(std::to_string(p->getId()) + "=" + std::to_string(p->getValue(PARI::LAYER_TEMP)->getInt()));
        }
        MachineTest::CLog& mLog;
    };
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender published;
    auto publish = [&](PARI::PARAM_ID id, std::int32_t v, std::int32_t min, std::int32_t max) {
        published.send(PARI::CParameterPtr(
            new PARI::CParameter(id, new PARI::CVariant(v), new PARI::CVariant(min), new PARI::CVariant(max))));
    };
    std::unique_ptr<CRequests> requests;
    onThread([&] { requests = std::make_unique<CRequests>(mLog); });
    publish(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, 10, 0, 500);
    publish(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, 20, 0, 500);
    publish(PARI::ZEL_SSU_SLIDER_POS, 50, 0, 100);
    oxf::test::settle();
    auto calibrate = [](const char* upper) { return element("CCmdMSSCalibrationSlider", value("Upper", upper)); };
    // The range 10 .. 480, half of it 235.
    EXPECT_EQ(start({ calibrate("0") }).result(), "successful");
    EXPECT_EQ(start({ calibrate("1") }).result(), "successful");
    EXPECT_THAT(mLog.take(),
        ElementsAre(std::to_string(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION) + "=235",
            std::to_string(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION) + "=265"));
    publish(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, 490, 0, 500);
    oxf::test::settle();
    EXPECT_EQ(start({ calibrate("0") }).result(), "failed");
    EXPECT_THAT(mLog.take(), IsEmpty());
    // As a PC may publish it: a correction as a text is missing.
    publish(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, 20, 0, 500);
    published.send(PARI::CParameterPtr(new PARI::CParameter(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION,
        new PARI::CVariant(std::string("some")), new PARI::CVariant(0), new PARI::CVariant(500))));
    oxf::test::settle();
    EXPECT_EQ(start({ calibrate("1") }).result(), "failed");
    EXPECT_THAT(mLog.take(), IsEmpty());
    EXPECT_EQ(takeAssertions(), std::vector<std::string> {});
    onThread([&] { requests.reset(); });
}

} // namespace
