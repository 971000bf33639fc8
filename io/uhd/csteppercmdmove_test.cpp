/*
 * Compares the move, calibration, script, no-move and composite commands: which of them merge,
 * what a merge takes over, and which times, targets and step counts they give. The commands are
 * never executed; the tests only ask them for their figures. Tables hold functions that make the
 * commands, so each command is created on the thread when its case runs. The start position is
 * 100, and the expected distances are counted from there.
 */
#include "io/uhd/csteppercmdmove.h"

#include "io/iopi/cstepperrampstrategyaslateaspossible.h"
#include "io/iopi/cstepperrampstrategycalculatedramp.h"
#include "io/iopi/cstepperramptraversingtimecalculator.h"
#include "io/testing/iopitestsupport.h"
#include "io/uhd/csteppercmdcalibrate.h"
#include "io/uhd/csteppercmdcomposite.h"
#include "io/uhd/csteppercmdnomove.h"
#include "io/uhd/csteppercmdscript.h"
#include "io/testing/uhdtestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace UHD;
using namespace UHD::test;
using IOPI::CStepperRampStrategyRef;
using IOPI::test::simpleRamp;
using TCmdMaker = std::function<UHDI::IStepperCmd*()>;

// Fills whatever budget it is given.
CStepperRampStrategyRef asLateAsPossible(std::vector<std::uint16_t> steps)
{
    // The time such a strategy takes equals the budget it gets, so the result of a calculation
    // shows which budget was used.
    auto* strategy = new IOPI::CStepperRampStrategyAsLateAsPossible();
    strategy->addChild(simpleRamp(steps));
    return strategy;
}

// A plain ramp that differs only in being special, which is what makes a move quiet.
class CSpecialRamp : public IOPI::CStepperRampStrategySimpleRamp {
public:
    bool isSpecial() const override { return true; }
};

// The helpers return plain pointers that the caller has to delete; the tests mostly put them into
// a unique_ptr.
class StepperCommandTest : public UhdTest {
protected:
    CStepperCmdMove* move(UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmdExecutor* executor, std::int32_t target,
        CStepperRampStrategyRef strategy = {})
    {
        // The target is an absolute position: with mPosition at 100, target 102 means 2 steps and
        // target 70 means -30.
        return new CStepperCmdMove(trigger, executor, strategy, target, &mPosition);
    }
    CStepperCmdCalibrate* calibrate(UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmdExecutor* executor,
        std::int32_t after, CStepperRampStrategyRef strategy = {})
    {
        // The calibration takes two figures: the position it has afterwards, which is its target,
        // and the steps to go, here -300.
        return new CStepperCmdCalibrate(trigger, executor, strategy, after, -300, &mPosition);
    }
    CStepperCmdScript* script(const std::string& name, UHDI::IStepperCmdExecutor* executor)
    {
        return new CStepperCmdScript(&mT1, executor, name, &mPosition);
    }
    CStepperCmdComposite* composite(UHDI::IStepperCmd* first, UHDI::IStepperCmd* second)
    {
        // The parts are usually made without a trigger, since the composite gives them its own,
        // mT1.
        return new CStepperCmdComposite(&mT1, first, second, thread());
    }

    std::int32_t mPosition = 100;
    CTestTrigger mT1 { mLog };
    CTestTrigger mT2 { mLog };
    CTestExecutor mE1 { mLog };
    CTestExecutor mE2 { mLog };
};

TEST_F(StepperCommandTest, ANewerCommandMergesOnlyIntoOneOfItsKindForTheSameTriggerAndExecutor)
{
    struct CCase {
        const char* name;
        TCmdMaker older;
        TCmdMaker newer;
        bool merges;
    };
    // The merges into a composite work although its parts are made without trigger: they have mT1
    // from the composite, the same as the newer command. In the last case the first parts would
    // match, but a move does not merge into the calibration that is second, so the whole merge is
    // refused.
    const CCase cases[] = {
        { "move into move", [&] { return move(&mT1, &mE1, 1); }, [&] { return move(&mT1, &mE1, 2); }, true },
        { "move of another trigger", [&] { return move(&mT1, &mE1, 1); }, [&] { return move(&mT2, &mE1, 2); }, false },
        { "move of another executor", [&] { return move(&mT1, &mE1, 1); }, [&] { return move(&mT1, &mE2, 2); }, false },
        { "move without trigger into one without", [&] { return move(nullptr, &mE1, 1); },
            [&] { return move(nullptr, &mE1, 2); }, true },
        { "calibration into move", [&] { return move(&mT1, &mE1, 1); }, [&] { return calibrate(&mT1, &mE1, 0); },
            false },
        { "move into calibration", [&] { return calibrate(&mT1, &mE1, 0); }, [&] { return move(&mT1, &mE1, 1); },
            false },
        { "calibration into calibration", [&] { return calibrate(&mT1, &mE1, 0); },
            [&] { return calibrate(&mT1, &mE1, 5); }, true },
        { "calibration of another executor", [&] { return calibrate(&mT1, &mE1, 0); },
            [&] { return calibrate(&mT1, &mE2, 5); }, false },
        { "the same script", [&] { return script("pfp_up.xml", &mE1); }, [&] { return script("pfp_up.xml", &mE1); },
            true },
        { "a script named in another case", [&] { return script("pfp_up.xml", &mE1); },
            [&] { return script("PFP_UP.xml", &mE1); }, false },
        { "a script of another executor", [&] { return script("pfp_up.xml", &mE1); },
            [&] { return script("pfp_up.xml", &mE2); }, false },
        { "no-move into no-move", [&] { return new CStepperCmdNoMove(&mT1, &mE1, {}, &mPosition); },
            [&] { return new CStepperCmdNoMove(&mT1, &mE1, {}, &mPosition); }, false },
        { "move into a composite's first",
            [&] { return composite(move(nullptr, &mE1, 1), calibrate(nullptr, &mE2, 0)); },
            [&] { return move(&mT1, &mE1, 2); }, true },
        { "calibration into a composite's second",
            [&] { return composite(move(nullptr, &mE1, 1), calibrate(nullptr, &mE2, 0)); },
            [&] { return calibrate(&mT1, &mE2, 9); }, true },
        { "composite into composite", [&] { return composite(move(nullptr, &mE1, 1), calibrate(nullptr, &mE2, 0)); },
            [&] { return composite(move(nullptr, &mE1, 2), calibrate(nullptr, &mE2, 9)); }, true },
        { "composite whose second does not merge",
            [&] { return composite(move(nullptr, &mE1, 1), calibrate(nullptr, &mE2, 0)); },
            [&] { return composite(move(nullptr, &mE1, 2), move(nullptr, &mE2, 9)); }, false },
    };
    onThread([&] {
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Both commands stay with the test after the merge, whatever its result, and are
            // deleted at the end of the pass.
            std::unique_ptr<UHDI::IStepperCmd> older(c.older());
            std::unique_ptr<UHDI::IStepperCmd> newer(c.newer());
            EXPECT_EQ(older->mergeFrom(newer.get()), c.merges);
        }
    });
}

TEST_F(StepperCommandTest, AMergeTakesOverTheNewerCommandsFigures)
{
    onThread([&] {
        std::unique_ptr<CStepperCmdMove> older(move(&mT1, &mE1, 10, simpleRamp({ 1000 }, "old")));
        std::unique_ptr<CStepperCmdMove> newer(move(&mT1, &mE1, 40, simpleRamp({ 1000 }, "new")));
        newer->setUserValue(7);
        ASSERT_TRUE(older->mergeFrom(newer.get()));
        EXPECT_EQ(older->getTargetPosition(), 40);
        // 40 - 100 = -60: the distance follows the merged target, not the old one of 10.
        EXPECT_EQ(older->getStepsToGo(), 40 - mPosition);
        EXPECT_EQ(older->getMotionStrategy()->getStrategyName(), "new");
        EXPECT_EQ(older->getUserValue(), 7);

        std::unique_ptr<CStepperCmdCalibrate> first(calibrate(&mT1, &mE1, 0, simpleRamp({ 1000 }, "old")));
        auto* second = new CStepperCmdCalibrate(&mT1, &mE1, simpleRamp({ 1000 }, "new"), 55, 600, &mPosition);
        second->setUserValue(3);
        ASSERT_TRUE(first->mergeFrom(second));
        // The newer command is gone before the checks, so the older one must hold the figures and
        // the strategy itself.
        delete second;
        EXPECT_EQ(first->getTargetPosition(), 55);
        EXPECT_EQ(first->getStepsToGo(), 600);
        EXPECT_EQ(first->getMotionStrategy()->getStrategyName(), "new");
        EXPECT_EQ(first->getUserValue(), 3);
    });
}

TEST_F(StepperCommandTest, CalculatedTimes)
{
    IOPI::CStepperRampTraversingTimeCalculator calculator;
    auto* evenSteps = new IOPI::CStepperRampStrategyCalculatedRamp();
    evenSteps->setStepTimes(700, 700);
    // Three even steps of 700 µs. The case that uses the calculator needs only two of them.
    calculator.calculate(CStepperRampStrategyRef(evenSteps), 3);
    // Unlike the 3000 µs used without trigger, so that a result tells the two budgets apart.
    mT1.windowTimeUs = 7000;
    struct CCase {
        const char* name;
        TCmdMaker command;
        std::int32_t calculatedUs;
    };
    const CCase cases[] = {
        { "move without strategy", [&] { return move(nullptr, &mE1, 110); }, 0 },
        { "move on a budget of 3000 us without trigger",
            [&] {
                // 2 steps that stretch over the whole budget: the result is the budget itself,
                // 3000.
                return move(nullptr, &mE1, 102, asLateAsPossible({ 500, 500 }));
            },
            3000 },
        { "move on the trigger's window time",
            [&] {
                // The same move under a trigger gets that trigger's 7000 µs instead.
                return move(&mT1, &mE1, 102, asLateAsPossible({ 500, 500 }));
            },
            7000 },
        { "move by the calculator",
            [&] { return new CStepperCmdMove(&mT1, &mE1, asLateAsPossible({ 1 }), 98, &mPosition, &calculator); },
            1400 },
        { "calibration: the time taken and 10 ms",
            [&] {
                // 1000 + 2000 for the ramp and 10000 on top give 13000. The calibration goes 300
                // steps, but the ramp has only two.
                return calibrate(&mT1, &mE1, 0, simpleRamp({ 1000, 2000 }));
            },
            13000 },
        { "calibration without strategy", [&] { return calibrate(&mT1, &mE1, 0); }, 0 },
        { "no-move", [&] { return new CStepperCmdNoMove(&mT1, &mE1, simpleRamp({ 1000 }), &mPosition); }, 0 },
        { "script", [&] { return script("x.xml", &mE1); }, 0 },
        { "composite: both",
            [&] {
                // The calibration takes 1000 + 10000 = 11000. The move is made without trigger but
                // gets mT1 from the composite, so it fills 7000 and not 3000.
                return composite(calibrate(nullptr, &mE1, 0, simpleRamp({ 1000 })),
                    move(nullptr, &mE1, 102, asLateAsPossible({ 500, 500 })));
            },
            11000 + 7000 },
    };
    onThread([&] {
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.name);
            std::unique_ptr<UHDI::IStepperCmd> command(c.command());
            EXPECT_EQ(command->getCalculatedTime(), c.calculatedUs);
        }
    });
}

TEST_F(StepperCommandTest, TargetsStepsAndQuietness)
{
    onThread([&] {
        auto* special = new CSpecialRamp();
        special->setRamp({ 100 });
        const CStepperRampStrategyRef specialRamp(special);
        std::unique_ptr<UHDI::IStepperCmd> quietMove(move(nullptr, &mE1, 70, specialRamp));
        EXPECT_TRUE(quietMove->isQuiet());
        EXPECT_EQ(quietMove->getStepsToGo(), -30);
        std::unique_ptr<UHDI::IStepperCmd> plainMove(move(nullptr, &mE1, 70, simpleRamp({ 100 })));
        EXPECT_FALSE(plainMove->isQuiet());
        // Without a strategy there is nothing that could be special, so the move is not quiet.
        EXPECT_FALSE(std::unique_ptr<UHDI::IStepperCmd>(move(nullptr, &mE1, 70))->isQuiet());

        std::unique_ptr<UHDI::IStepperCmd> noMove(new CStepperCmdNoMove(&mT1, &mE1, {}, &mPosition));
        std::unique_ptr<UHDI::IStepperCmd> scriptCmd(script("x.xml", &mE1));
        // Changed after the commands were made: they must give the new position, which shows that
        // they read the variable at each call.
        mPosition = 120;
        EXPECT_EQ(noMove->getTargetPosition(), 120);
        EXPECT_EQ(scriptCmd->getTargetPosition(), 120);
        EXPECT_EQ(noMove->getStepsToGo(), 0);

        std::unique_ptr<UHDI::IStepperCmd> both(
            composite(move(nullptr, &mE1, 1, specialRamp), calibrate(nullptr, &mE2, 44)));
        // The first part alone makes the composite quiet, as the calibration has no strategy. The
        // target, in contrast, comes from the second part.
        EXPECT_TRUE(both->isQuiet());
        EXPECT_EQ(both->getTargetPosition(), 44);
        EXPECT_EQ(both->getStepsToGo(), 0);
        auto* composed = static_cast<CStepperCmdComposite*>(both.get());
        // Both parts were made with a null trigger, so what they return here was set by the
        // composite.
        EXPECT_EQ(composed->getFirst()->getTrigger(), &mT1);
        EXPECT_EQ(composed->getSecond()->getTrigger(), &mT1);
    });
}

TEST_F(StepperCommandTest, MovesAndCalibrationsComeFromPoolsOf32)
{
    struct CCase {
        MMU::CUntypedMemPool& pool;
        const char* name;
        std::size_t size;
    };
    // Name and block size are compared per class, so a pool shared by both or set up for the wrong
    // type would show.
    for (const CCase& c : { CCase { CStepperCmdMove::getPool(), "CStepperCmdMove", sizeof(CStepperCmdMove) },
             CCase { CStepperCmdCalibrate::getPool(), "CStepperCmdCalibrate", sizeof(CStepperCmdCalibrate) } }) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.pool.getName(), c.name);
        EXPECT_EQ(c.pool.getCount(), 32);
        EXPECT_EQ(c.pool.getBlockSize(), c.size);
    }
    onThread([&] {
        // Only the difference is checked, so the test does not depend on how many blocks are in
        // use when it starts.
        const std::int32_t free = CStepperCmdMove::getPool().getFreeCount();
        std::unique_ptr<CStepperCmdMove> command(move(nullptr, &mE1, 1));
        EXPECT_EQ(CStepperCmdMove::getPool().getFreeCount(), free - 1);
    });
}

TEST_F(StepperCommandTest, MisuseReportsItsSourceAndLine)
{
    onThread([&] {
        // Called directly, because a normal new expression always passes the right size. The wrong
        // size is reported, but a block is still handed out and has to be given back.
        void* block = CStepperCmdMove::operator new(8);
        CStepperCmdMove::operator delete(block);
        block = CStepperCmdCalibrate::operator new(8);
        CStepperCmdCalibrate::operator delete(block);
        // A calibration without executor and a composite without parts are reported when they are
        // created, and deleting them afterwards adds no further assertion.
        delete calibrate(&mT1, nullptr, 0);
        delete composite(nullptr, nullptr);
    });
    // The entries stand in the order of the calls above, one for each misuse. They include source
    // lines, so moving an assertion in its file changes the expected text.
    EXPECT_EQ(takeAssertions(),
        (std::vector<std::string> { "uhd/csteppercmdmove:40", "uhd/csteppercmdcalibrate:38",
            "uhd/csteppercmdcalibrate:50", "uhd/csteppercmdcomposite:37" }));
}

} // namespace
