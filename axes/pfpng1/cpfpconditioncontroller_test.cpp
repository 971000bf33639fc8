/*
 * These tests run the controller on a worker thread and drive it from outside: stepper positions,
 * violations and confirmations go in as messages, overlift edges as direct calls. A logging
 * receiver turns each published state of the condition item into a short text. The tests then
 * compare two things, the name of the active state and the texts collected since the last look.
 * Both are needed, because several state changes publish nothing.
 */
#include "axes/pfpng1/cpfpconditioncontroller.h"

#include "axes/testing/cloggedreceiver.h"
#include "io/testing/cworkerthreadtest.h"
#include "machine/ccvi/ccvitrace.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using CCVI::CMsgCCVConditionItemStateChanged;
using PFPNG1::CPFPConditionController;
using TTexts = std::vector<std::string>;

// An item 31 that is violated reads "31 not fulfilled, confirm"; the suffix appears only when the
// operator has to confirm.
std::string stateText(const CMsgCCVConditionItemStateChanged& m)
{
    return std::to_string(m.mItemId) + (m.mFulFilled ? " fulfilled" : " not fulfilled")
        + (m.mNeedsUserConfirmation ? ", confirm" : "");
}

// The controller and the receiver are created, used and destroyed inside onThread, so they share
// one thread with the messages they get.
class PresserFootConditionTest : public IOPI::test::CWorkerThreadTest {
protected:
    PresserFootConditionTest()
        : CWorkerThreadTest("PFP", "CCV", CCVI::getTraceArea())
    {
    }
    void SetUp() override
    {
        CWorkerThreadTest::SetUp();
        // Cleared before the receiver and the controller exist, so that what an earlier test left
        // registered plays no part in this one.
        CMsgCCVConditionItemStateChanged::resetRegistry();
        onThread([this] {
            // The receiver must be there before startBehavior, or the report sent at the start
            // would be missed.
            mStates = std::make_unique<AXES::test::CLoggedReceiver<CMsgCCVConditionItemStateChanged>>(mLog, &stateText);
            mController = std::make_unique<CPFPConditionController>(thread());
            mController->startBehavior();
        });
    }
    void TearDown() override
    {
        onThread([this] {
            mController.reset();
            mStates.reset();
        });
        CMsgCCVConditionItemStateChanged::resetRegistry();
        // Stepper positions are sent as parameters; without this reset the last one could carry
        // over into the next test's starting state.
        PARI::resetLatestValues();
        CWorkerThreadTest::TearDown();
    }

    // The stepper stands at the position, or moves (none).
    void stepper(std::optional<float> mm)
    {
        // A null value stands for a moving stepper, the same form the stepper handler publishes
        // when a move begins.
        auto* value = mm ? new PARI::CVariant(*mm) : nullptr;
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION, value)));
        oxf::test::settle();
    }
    void overlift(bool on)
    {
        onThread([this, on] { mController->setOverlift(on); });
    }
    template <class M> static void item(std::int32_t id)
    {
        typename M::Sender sender;
        sender.send(id);
        oxf::test::settle();
    }
    // The lambda writes to a local variable by reference, which relies on onThread finishing
    // before it returns.
    std::string state()
    {
        std::string name;
        onThread([&] { name = mController->getStateName(); });
        return name;
    }
    TTexts published()
    {
        // Settling first lets reports still under way reach the log. Taking them empties it, so
        // the next call sees only newer ones.
        oxf::test::settle();
        return mLog.take();
    }
    // From the start, the stepper down and the start's report taken.
    void overliftedDown()
    {
        published();
        overlift(true);
        ASSERT_EQ(state(), "overlift");
        ASSERT_EQ(published(), TTexts { "31 not fulfilled" });
    }

    // Declared before the receiver that is built on it, so it is destroyed after that receiver.
    AXES::test::CTextLog mLog;
    std::unique_ptr<AXES::test::CLoggedReceiver<CMsgCCVConditionItemStateChanged>> mStates;
    std::unique_ptr<CPFPConditionController> mController;
};

TEST_F(PresserFootConditionTest, TheItemHoldsWhileTheFootIsOverliftedRaisedAndFailsWhenTheStepperArrivesDown)
{
    EXPECT_EQ(state(), "down");
    EXPECT_EQ(published(), TTexts { "31 fulfilled" });
    stepper(2.0F);
    overlift(true);
    EXPECT_EQ(state(), "raised_overlift");
    // Straight down without moving is ignored.
    stepper(0.0F);
    EXPECT_EQ(state(), "raised_overlift");
    stepper(std::nullopt);
    EXPECT_EQ(state(), "moving_overlift");
    // Raised, raised_overlift and moving_overlift all leave the item fulfilled, so none of these
    // steps sends a report.
    EXPECT_EQ(published(), TTexts {});
    stepper(-0.5F);
    EXPECT_EQ(state(), "overlift");
    EXPECT_EQ(published(), TTexts { "31 not fulfilled" });
    // The end of the overlift makes it hold again, back in down.
    overlift(false);
    EXPECT_EQ(state(), "down");
    EXPECT_EQ(published(), TTexts { "31 fulfilled" });
}

TEST_F(PresserFootConditionTest, AStepperPositionOfZeroIsDown)
{
    // Without an overlift a direct change from raised to down is accepted, with no moving phase
    // between. The limit itself belongs to down: 0.0 and -0.01 are down, 0.01 is raised.
    for (const float mm : { 0.0F, -0.01F }) {
        stepper(1.0F);
        ASSERT_EQ(state(), "raised");
        stepper(mm);
        EXPECT_EQ(state(), "down") << mm;
    }
    stepper(0.01F);
    EXPECT_EQ(state(), "raised");
}

TEST_F(PresserFootConditionTest, AViolationWaitsForTheEndOfTheOverliftAndTheConfirmation)
{
    overliftedDown();
    // Another item's messages change nothing.
    item<CCVI::CMsgCCVConditionItemViolated>(30);
    item<CCVI::CMsgCCVConditionItemUserConfirmed>(30);
    EXPECT_EQ(state(), "overlift");
    item<CCVI::CMsgCCVConditionItemViolated>(31);
    EXPECT_EQ(state(), "violated");
    EXPECT_EQ(published(), TTexts { "31 not fulfilled, confirm" });
    overlift(false);
    EXPECT_EQ(state(), "needConfirmation");
    // The item was already reported as not fulfilled and waiting for confirmation, so the end of
    // the overlift alone adds no report.
    EXPECT_EQ(published(), TTexts {});
    item<CCVI::CMsgCCVConditionItemUserConfirmed>(31);
    EXPECT_EQ(state(), "down");
    EXPECT_EQ(published(), TTexts { "31 fulfilled" });
}

TEST_F(PresserFootConditionTest, AConfirmationDuringTheOverliftGoesBackToOverlift)
{
    overliftedDown();
    item<CCVI::CMsgCCVConditionItemViolated>(31);
    // Takes the violation's report out of the log, so the check below sees only what the
    // confirmation causes.
    published();
    item<CCVI::CMsgCCVConditionItemUserConfirmed>(31);
    EXPECT_EQ(state(), "overlift");
    EXPECT_EQ(published(), TTexts {});
    // A new overlift while waiting for the confirmation is a new violation.
    item<CCVI::CMsgCCVConditionItemViolated>(31);
    overlift(false);
    // The state is needConfirmation here; the overlift edge alone leads back to violated, without
    // another violation message.
    overlift(true);
    EXPECT_EQ(state(), "violated");
}

} // namespace
