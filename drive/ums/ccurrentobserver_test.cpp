/*
 * Tests the current observer on its own thread with a simulated input and test time moved by hand.
 * The input's voltage decides between a normal current and an over-current, and CPublished writes
 * the parameters and condition items sent by the observer into the fixture's log. Some tests let
 * the timer sample, while others call process or the evaluator directly to control each value.
 * Taking entries from a log empties it, so a check sees what came since the last take.
 */
#include "drive/ums/ccurrentobserver.h"

#include "drive/testing/umstestsupport.h"
#include "drive/ums/cpowerevaluator.h"
#include "drive/umsi/cmsgumsdrivestate.h"
#include "io/iopi/ianaloginput.h"
#include "machine/ccvi/cconditionitems.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using namespace UMS;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An ADC of 3300 steps at the reference voltage: a raw value is millivolts.
class CCurrentInput : public IOPI::IAnalogInput {
public:
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getRangeMax() override { return 3300; }
    std::int32_t getRangeMin() override { return 0; }
    bool getValue(std::int32_t& v, std::uint16_t) override
    {
        v = milliVolts;
        return true;
    }
    // Atomic, because the test sets it while the observer reads it on another thread. The initial
    // 2000 mV stand for a normal 1310 mA.
    std::atomic<std::int32_t> milliVolts { 2000 };
};

class CPublished : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                   public CCVI::CMsgCCVConditionItemStateChanged::Receiver {
public:
    explicit CPublished(UMS::test::CLog& log)
        : mLog(log)
    {
        listenToParameter(PARI::ZEL_CURRENT, true);
        listenToParameter(PARI::SRC_MAIN_MOTOR_POWER, true);
        CCVI::CMsgCCVConditionItemStateChanged::Receiver::setDirectCall(true);
    }
    void onMessage(const PARI::CMsgPARParameterChanged& m) override
    {
        PARI::CParameter* p = m.getParameter().get();
        if (p == nullptr)
            return;
        // Other parameters are not logged; the current is written as a whole number and the power
        // with two decimals, as the expected strings have them.
        if (p->getId() == PARI::ZEL_CURRENT) {
            mLog.add("current " + std::to_string(p->getValue(2)->getInt()));
        } else if (p->getId() == PARI::SRC_MAIN_MOTOR_POWER) {
            char text[32];
            std::snprintf(text, sizeof text, "power %.2f", p->getValue(2)->getDouble());
            mLog.add(text);
        }
    }
    void onMessage(const CCVI::CMsgCCVConditionItemStateChanged& m) override
    {
        mLog.add("item " + std::to_string(m.mItemId) + " " + (m.mFulFilled ? "1" : "0"));
    }

private:
    UMS::test::CLog& mLog;
};

class CurrentObserverTest : public UMS::test::CDriveTest {
protected:
    void SetUp() override
    {
        CDriveTest::SetUp();
        addPoint(CCurrentObserver::kInputPoint, &mInput);
        // The over-current tests leave this item cleared, and its state is asked for through a
        // static call, so it is set again before the observer is built. CPublished does not exist
        // yet and logs nothing of it.
        if (!CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(CCVI::kMainDriveUnblocked)) {
            CCVI::CMsgCCVConditionItemStateChanged::Sender items;
            items.send(CCVI::kMainDriveUnblocked, true, false);
        }
        onThread([this] {
            mPublished = std::make_unique<CPublished>(mLog);
            // No drive is given, so the fast range applies throughout: a limit of 5200 mA and the
            // fast offset.
            mObserver = std::make_unique<CCurrentObserver>(thread(), nullptr);
            // The power test uses the evaluator without calling start, so it has to be there from
            // the setup on.
            mObserver->createPowerEvaluator();
        });
    }
    void TearDown() override
    {
        onThread([this] {
            mObserver.reset();
            mPublished.reset();
        });
        CDriveTest::TearDown();
    }
    void start()
    {
        onThread([this] { mObserver->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken))); });
        oxf::test::settle();
    }
    std::string state()
    {
        std::string name;
        // The chart changes its state on this thread, so the name is read there too.
        onThread([&] { name = mObserver->getStateName(); });
        return name;
    }
    std::vector<std::string> items()
    {
        std::vector<std::string> out;
        // Sampling also logs current values, which are dropped here; the whole log is empty
        // afterwards.
        for (const std::string& entry : mLog.take())
            if (entry.rfind("item", 0) == 0)
                out.push_back(entry);
        return out;
    }

    CCurrentInput mInput;
    UMS::test::CTokenOwner mToken;
    std::unique_ptr<CPublished> mPublished;
    std::unique_ptr<CCurrentObserver> mObserver;
};

TEST_F(CurrentObserverTest, TheVoltageBecomesTheCurrentOfTheRecord)
{
    // For 900 mV the product -3371400 is divided down to -3371, the fraction cut off, and 8802 is
    // added: 5431 mA.
    const std::pair<std::int32_t, std::int32_t> cases[] = { { 2000, 1310 }, { 1000, 5056 }, { 900, 5431 } };
    for (const auto& [milliVolts, milliAmperes] : cases)
        EXPECT_EQ(mObserver->toMilliAmperes(milliVolts), milliAmperes) << milliVolts;
}

TEST_F(CurrentObserverTest, AnOverCurrentMustLastTheWholeWarmUp)
{
    start();
    EXPECT_TRUE(mToken.done);
    // 900 mV are 5431 mA, above the limit of 5200.
    mInput.milliVolts = 900;
    // One slow period brings the first sample above the limit, and the warm-up of 3000 ms starts
    // with it.
    oxf::test::advance(100ms);
    EXPECT_EQ(state(), "warmUp");
    // The warm-up has now run for 2800 ms. The normal sample 100 ms later still comes before its
    // end and takes the chart back to idle.
    oxf::test::advance(2800ms);
    mInput.milliVolts = 2000;
    oxf::test::advance(100ms);
    EXPECT_EQ(state(), "idle");
    EXPECT_THAT(mExceptions.take(), IsEmpty());

    mInput.milliVolts = 900;
    // 100 ms until the sample that starts the warm-up, 3000 ms for the warm-up itself and 100 ms
    // to spare.
    oxf::test::advance(3200ms);
    EXPECT_EQ(state(), "overCurrent");
    EXPECT_THAT(mExceptions.take(), ElementsAre("28 Current overflow or Overheat"));
    // Item 38 is cleared once, although samples above the limit keep coming in after the
    // exception.
    EXPECT_THAT(items(), ElementsAre("item 38 0"));
    EXPECT_THAT(takeLines("UMS"), ::testing::Contains("2 Main Motor Blocked: Current overflow or Overheat"));

    // A start in the cool-down raises it again; the cool-down then frees it.
    mInput.milliVolts = 2000;
    oxf::test::advance(100ms);
    EXPECT_EQ(state(), "coolDown");
    UMSI::CMsgUMSDriveState::Sender drive;
    // Only state 1 counts as a start. The chart stays in coolDown, so the 6000 ms below are enough
    // to reach idle.
    drive.send(1);
    oxf::test::settle();
    EXPECT_THAT(mExceptions.take(), ElementsAre("28 Current overflow or Overheat"));
    oxf::test::advance(6000ms);
    EXPECT_EQ(state(), "idle");
    drive.send(0);
}

TEST_F(CurrentObserverTest, AnOverCurrentWithoutAnExceptionManagerIsAnAssertion)
{
    start();
    EXMI::IExmMGR::clearInstance(&mExceptions);
    mInput.milliVolts = 900;
    oxf::test::advance(3200ms);
    EXPECT_EQ(state(), "overCurrent");
    // One assertion is recorded, and the code after it still runs: the state changes and the
    // condition item is cleared.
    EXPECT_EQ(takeAssertions().size(), 1U);
    EXPECT_THAT(items(), ElementsAre("item 38 0"));
    EXMI::IExmMGR::registerInstance(&mExceptions);
}

TEST_F(CurrentObserverTest, WithoutItsInputTheBootStepFailsWithTheName)
{
    // The setup has registered the point, so it is taken away again before initialize looks for
    // it.
    mPoints->unregisterIOPoint(CCurrentObserver::kInputPoint);
    start();
    EXPECT_TRUE(mToken.failed);
    EXPECT_THAT(takeLines("UMS"), ElementsAre("2 Input not found: aiMainMotorCurrent"));
    // The timer runs without the input too; two slow ticks pass here and must do nothing.
    oxf::test::advance(200ms);
}

TEST_F(CurrentObserverTest, TheAverageIsPublishedWhenItMovedByMoreThan50)
{
    start();
    onThread([this] {
        mObserver->mFactorM = 1000;
        mObserver->mOffsetFastMA = 0;
        // Full at the reference voltage: raw, mV and mA are one number.
        for (int i = 0; i < 10; ++i)
            mObserver->process(1000);
    });
    mLog.take();
    EXPECT_EQ(mObserver->getLastPublished(), 1000);
    // Nine times 1000 and once 1500 average 1050, exactly 50 away and not enough to publish.
    onThread([this] { mObserver->process(1500); });
    EXPECT_THAT(mLog.take(), IsEmpty());
    // Replaces another 1000: the sum of 10510 gives 1051, which is 51 away from the last published
    // value.
    onThread([this] { mObserver->process(1010); });
    EXPECT_THAT(mLog.take(), ElementsAre("current 1051"));
}

TEST_F(CurrentObserverTest, ThePowerComesFromTheAveragedCurrentAndTheSpeed)
{
    CPowerEvaluator& power = *mObserver->getPowerEvaluator();
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
    parameters.send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CURRENT_SPEED, new PARI::CVariant(std::int32_t { 600 }))));
    // The speed has to arrive before the evaluation, which multiplies by it.
    oxf::test::settle();
    mLog.take();
    onThread([&] {
        // The samples are in mA, so two of 2000 average to the 2 A in the formula below.
        power.addSample(2000);
        power.addSample(2000);
        power.evaluate();
        // Nothing counted: the power stays.
        power.evaluate();
    });
    // 3.142 × 2 × 600 / 60 × 8.33 × (2 − 0.53) / 39.2
    EXPECT_THAT(mLog.take(), ElementsAre("power 19.63"));
    EXPECT_NEAR(power.getPower(), 19.63, 0.01);
}

} // namespace
