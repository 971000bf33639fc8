/*
 * Tests each kind of repeat condition by stepping, resetting and asking it, then reading back the
 * parameter, the flag or the call log it works on. CValue supplies operands of a chosen type,
 * value and answer. CLogged notes its calls in a log shared by several conditions, so that the
 * order in which a switched condition uses its parts can be compared as one list. The last test
 * covers the reference count that all conditions inherit, with misuse looked up in the fixture's
 * assertions.
 */
#include "usp/usp/irepeatcondition.h"

#include "usp/usp/carithmeticoperation.h"
#include "usp/usp/cmachinecontrollink.h"
#include "usp/usp/crepeatconditioncompared.h"
#include "usp/usp/crepeatconditioncountedascending.h"
#include "usp/usp/crepeatconditioncounteddescending.h"
#include "usp/usp/crepeatconditionobserved.h"
#include "usp/usp/crepeatconditionswitched.h"
#include "usp/usp/crepeatconditiontriggered.h"
#include "usp/testing/usptestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace USP {
namespace {

    // An operand of a chosen type and value, with a parameter of its own.
    class CValue : public CArithmeticOperation {
    public:
        // The type decides whether a condition accepts the operand as a link, so a value with a
        // perfectly good parameter can still be refused.
        CValue(std::int32_t type, double value, bool answer = true, PARI::CParameterPtr parameter = {})
            : mType(type)
            , mValue(value)
            , mAnswer(answer)
            , mParameter(std::move(parameter))
        {
        }
        const char* getClassName() const override { return "Value"; }
        void describe(SERI::ISerContext&) override {}
        std::uint32_t getOperandCount() const override { return 0; }
        std::int32_t getType() const override { return mType; }
        PARI::CParameterPtr getParameter() override { return mParameter; }
        bool getValue(double& out) override
        {
            // The value is written even when the answer is false, so a condition that ignored the
            // answer would work with a plausible number and fail the test.
            out = mValue;
            return mAnswer;
        }
        // The copy holds the same parameter, not a duplicate of it.
        RcOperandPtr clone() const override { return RcOperandPtr(new CValue(mType, mValue, mAnswer, mParameter)); }

    private:
        std::int32_t mType;
        double mValue;
        bool mAnswer;
        PARI::CParameterPtr mParameter;
    };

    RcOperandPtr value(double v, bool answer = true) { return RcOperandPtr(new CValue(eConstant, v, answer)); }

    // Writes what is asked of it into a shared log.
    class CLogged : public IRepeatCondition {
    public:
        // The log is kept by reference and the flag by pointer, so both must outlive the
        // condition. The flag may be left out.
        CLogged(std::vector<std::string>& log, std::string name, bool fulfilled, bool* destroyed = nullptr)
            : IRepeatCondition(std::move(name))
            , mLog(log)
            , mFulfilled(fulfilled)
            , mDestroyed(destroyed)
        {
        }
        ~CLogged() override
        {
            if (mDestroyed != nullptr)
                *mDestroyed = true;
        }
        bool isFulfilled() override
        {
            // The name in front tells apart the conditions that write to the same log.
            mLog.push_back(getName() + ".isFulfilled");
            return mFulfilled;
        }
        void reset() override { mLog.push_back(getName() + ".reset"); }
        void trace() override {}
        bool step() override
        {
            mLog.push_back(getName() + ".step");
            // Answers false so that a true from a switched condition's step cannot have come from
            // the part it stepped.
            return false;
        }

    private:
        std::vector<std::string>& mLog;
        bool mFulfilled;
        bool* mDestroyed;
    };

    class RepeatConditionTest : public test::CUspTest {};

    // One condition per case, stepped; each row is the counter after the
    // step, the step's answer and whether the condition then holds.
    TEST_F(RepeatConditionTest, CountedConditionsStepTheirCounter)
    {
        struct CStep {
            std::int32_t counter;
            bool answer;
            bool fulfilled;
        };
        struct CCase {
            const char* name;
            bool descending;
            std::int32_t count;
            std::int32_t minimum;
            std::int32_t start; // -1: reset first
            std::int32_t afterStart;
            bool fulfilledAtStart;
            std::vector<CStep> steps;
        };
        // In the first row reset puts the counter at 3. Steps take it to 2 and then 1, where the
        // condition holds, and the next step wraps to 3. With a count of 0 the counter runs down
        // from 2 to 0 and stays there, the condition never holds, and step answers false once 0 is
        // reached. Ascending with count 2 goes 0, 1, 2, holds at 2 and wraps to the parameter's
        // minimum, which is 1 in the last row.
        const std::vector<CCase> cases = {
            { "descending count 3", true, 3, 0, -1, 3, false,
                { { 2, true, false }, { 1, true, true }, { 3, true, false } } },
            { "descending count 0", true, 0, 0, 2, 2, false,
                { { 1, true, false }, { 0, false, false }, { 0, false, false } } },
            { "ascending count 2", false, 2, 0, -1, 0, false,
                { { 1, true, false }, { 2, true, true }, { 0, true, false } } },
            { "ascending from minimum 1", false, 2, 1, -1, 1, false, { { 2, true, true }, { 1, true, false } } },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.name);
            const PARI::CParameterPtr count = intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, c.count);
            // Rows that begin with a reset get 99, a value no row expects, so a reset that wrote
            // nothing would be noticed.
            const PARI::CParameterPtr counter
                = intParameter(PARI::SEW_SEGMENT_REPEAT_REMAINDER, c.start < 0 ? 99 : c.start, c.minimum, 100);
            RcRepeatConditionPtr condition;
            if (c.descending)
                condition = new CRepeatConditionCountedDescending(link(counter), link(count), "REMAINDER");
            else
                condition = new CRepeatConditionCountedAscending(link(counter), link(count), "COUNTER");
            // A row with its own start must not be reset, since that would overwrite the start:
            // the row with count 0 begins at 2, above its count.
            if (c.start < 0)
                condition->reset();
            EXPECT_EQ(valueOf(counter), c.afterStart);
            EXPECT_EQ(condition->isFulfilled(), c.fulfilledAtStart);
            for (const CStep& step : c.steps) {
                // Step comes first, as the row describes the state after it: { 1, true, true } in
                // the first row means that the step from 2 to 1 answers true and the condition
                // holds at 1.
                EXPECT_EQ(condition->step(), step.answer);
                EXPECT_EQ(valueOf(counter), step.counter);
                EXPECT_EQ(condition->isFulfilled(), step.fulfilled);
            }
        }
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(RepeatConditionTest, ComparedConditionHoldsWithinTheToleranceOnTheSideOfItsDirection)
    {
        struct CCase {
            double direction;
            double current;
            double extra;
            bool fulfilled;
        };
        // The target is 10 and the tolerance 0.15. With direction 1, 9.9 is short by 0.1 and
        // holds, while 9.8 is short by 0.2 and does not. Direction -1 mirrors this: 10.1 holds,
        // 10.2 does not, and 9.0 holds because it is already past the target. An extra of 0.1
        // turns the difference at 9.9 from 0.1 into 0.2, and -0.1 turns the one at 10.1 from -0.1
        // into -0.2, so neither holds.
        const std::vector<CCase> cases = {
            { 1.0, 9.9, 0.0, true },
            { 1.0, 9.8, 0.0, false },
            { -1.0, 10.1, 0.0, true },
            { -1.0, 9.0, 0.0, true },
            { -1.0, 10.2, 0.0, false },
            { 0.0, 9.9, 0.0, true },
            { 1.0, 9.9, 0.1, false },
            { -1.0, 10.1, -0.1, false },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(::testing::Message()
                << "direction " << c.direction << " current " << c.current << " extra " << c.extra);
            // The parameter stores a float, so 9.9 is not exact. The differences in the table stay
            // about 0.05 or more away from the tolerance, so rounding cannot change a result.
            const PARI::CParameterPtr length
                = floatParameter(PARI::SEW_LMS_CURRENT_LENGTH, static_cast<float>(c.current));
            CRepeatConditionCompared compared(
                link(length), value(10.0), value(c.direction), "COMPARE REPEAT CONDITION", 0.15);
            // Rows without an extra use the plain question, the others the look-ahead, so one
            // table covers both methods.
            EXPECT_EQ(c.extra == 0.0 ? compared.isFulfilled() : compared.isFulfilledAfter(c.extra), c.fulfilled);
        }
    }

    TEST_F(RepeatConditionTest, ComparedConditionNeedsAllThreeValuesAndKeepsAFlag)
    {
        // The length equals the target, so a false answer below can come only from the operand
        // that gives no value.
        const PARI::CParameterPtr length = floatParameter(PARI::SEW_LMS_CURRENT_LENGTH, 10.0f);
        // The target writes 10.0 but answers false, and that alone must keep the condition from
        // holding.
        CRepeatConditionCompared noTarget(link(length), value(10.0, false), value(1.0), "C", 0.15);
        EXPECT_FALSE(noTarget.isFulfilled());
        CRepeatConditionCompared noDirection(link(length), value(10.0), RcOperandPtr(), "C", 0.15);
        EXPECT_FALSE(noDirection.isFulfilled());

        CRepeatConditionCompared compared(link(length), value(10.0), value(1.0), "C", 0.15);
        EXPECT_TRUE(compared.isFulfilled());
        EXPECT_FALSE(compared.getFlag());
        compared.setFlag(true);
        EXPECT_TRUE(compared.getFlag());
        EXPECT_FALSE(compared.step());
        // Reset also clears the flag, so a caller that still needs it has to read it first.
        compared.reset();
        EXPECT_FALSE(compared.getFlag());
    }

    // Members that must be control links take types 2 and 3 only; any other
    // operand leaves the member empty, so the condition never holds.
    TEST_F(RepeatConditionTest, OnlyControlLinksBecomeLinkMembers)
    {
        const PARI::CParameterPtr count = intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 1);
        const PARI::CParameterPtr remainder = intParameter(PARI::SEW_SEGMENT_REPEAT_REMAINDER, 1);
        // Carries the real remainder parameter but has the type of a property, so it is the type
        // alone that gets it refused.
        RcOperandPtr property(new CValue(eProperty, 1.0, true, remainder));

        CRepeatConditionCountedDescending byProperty(property, link(count), "PARI::SEW_SEGMENT_REPEAT_REMAINDER");
        EXPECT_EQ(property->getRefCount(), 1) << "the refused operand's reference went";
        EXPECT_FALSE(byProperty.isFulfilled());
        EXPECT_FALSE(byProperty.step());
        // A descending reset copies the count into the remainder. With the count at 4, a remainder
        // that still reads 1 proves that the refused operand was not written through.
        count->setTempInt(4);
        byProperty.reset();
        EXPECT_EQ(valueOf(remainder), 1);

        // The parameter is true, so the condition would hold if the property were accepted as a
        // link.
        CRepeatConditionTriggered triggered(
            RcOperandPtr(new CValue(eProperty, 1.0, true, boolParameter(20, true))), "PARI::SEW_SEGMENT_CHANGE");
        EXPECT_FALSE(triggered.isFulfilled());

        // Machine control links are accepted as well. The remainder is still 1, where a descending
        // condition with a count above 0 holds.
        RcOperandPtr machineRemainder(new CMachineControlLink(remainder));
        RcOperandPtr machineCount(new CMachineControlLink(count));
        count->setTempInt(1);
        CRepeatConditionCountedDescending byMachineLinks(machineRemainder, machineCount, "R");
        EXPECT_TRUE(byMachineLinks.isFulfilled());
    }

    TEST_F(RepeatConditionTest, TriggeredAndObservedConditions)
    {
        const PARI::CParameterPtr change = boolParameter(PARI::SEW_SEGMENT_CHANGE, true);
        CRepeatConditionTriggered triggered(link(change), "PARI::SEW_SEGMENT_CHANGE");
        EXPECT_TRUE(triggered.isFulfilled());
        EXPECT_FALSE(triggered.step());
        // Reset writes false to the linked parameter itself, so everyone who reads that parameter
        // sees the trigger withdrawn.
        triggered.reset();
        EXPECT_FALSE(triggered.isFulfilled());
        EXPECT_FALSE(change->getValue(PARI::LAYER_TEMP, true)->getBool());
        EXPECT_TRUE(change->hasLayerValue(PARI::LAYER_TEMP)) << "reset writes the Temp layer";
        CRepeatConditionTriggered withoutLink(RcOperandPtr(), "T");
        EXPECT_FALSE(withoutLink.isFulfilled());
        // Has no expectation of its own: the call must simply return when there is no link to
        // write to.
        withoutLink.reset();

        struct CCase {
            double value;
            bool answer;
            bool fulfilled;
        };
        // The condition holds for a value above 0 from an operand that answers true. So 0.5 holds,
        // 0.0 and -1.0 do not, and 2.0 fails because its operand answers false.
        for (const CCase& c : std::vector<CCase> {
                 { 0.5, true, true }, { 0.0, true, false }, { -1.0, true, false }, { 2.0, false, false } }) {
            CRepeatConditionObserved observed(value(c.value, c.answer), "MANUAL MODE");
            EXPECT_EQ(observed.isFulfilled(), c.fulfilled) << c.value << " " << c.answer;
            EXPECT_FALSE(observed.step());
        }
        CRepeatConditionObserved withoutOperand(RcOperandPtr(), "O");
        EXPECT_FALSE(withoutOperand.isFulfilled());
    }

    TEST_F(RepeatConditionTest, SwitchedConditionAsksAndStepsTheConditionItsSelectorChooses)
    {
        // Declared before the conditions, so it is destroyed after them and their references to it
        // stay valid.
        std::vector<std::string> log;
        RcOperandPtr first = value(1.0);
        RcRepeatConditionPtr whenTrue(new CLogged(log, "true", true));
        RcRepeatConditionPtr whenFalse(new CLogged(log, "false", false));
        CRepeatConditionSwitched switched(RcRepeatConditionPtr(new CLogged(log, "selector", true)), whenTrue, whenFalse,
            first, value(2.0), "EITHER SEGMENT REPEAT CONDITION OR SEGMENT CHANGE");
        EXPECT_EQ(first->getRefCount(), 1) << "the operands take no part";

        EXPECT_TRUE(switched.isFulfilled());
        // The selector is asked first and then only the chosen condition; the other one leaves no
        // entry.
        EXPECT_EQ(log, (std::vector<std::string> { "selector.isFulfilled", "true.isFulfilled" }));
        log.clear();
        EXPECT_TRUE(switched.step());
        // The selector is stepped before it is asked, so its own step can already change which
        // condition this step goes to.
        EXPECT_EQ(log, (std::vector<std::string> { "selector.step", "selector.isFulfilled", "true.step" }));
        log.clear();
        switched.reset();
        // Both alternatives are reset, whichever the selector would choose, and the selector comes
        // last.
        EXPECT_EQ(log, (std::vector<std::string> { "true.reset", "false.reset", "selector.reset" }));

        log.clear();
        // Shares whenTrue and whenFalse with the condition above, which works because they are
        // held by counted reference.
        CRepeatConditionSwitched byFalse(RcRepeatConditionPtr(new CLogged(log, "selector", false)), whenTrue, whenFalse,
            RcOperandPtr(), RcOperandPtr(), "S");
        EXPECT_FALSE(byFalse.isFulfilled());
        // The answer is true although the stepped condition itself returned false.
        EXPECT_TRUE(byFalse.step());
        EXPECT_EQ(log.back(), "false.step");

        log.clear();
        // Without a selector no alternative is chosen, so asking and stepping answer false and log
        // nothing. Reset still reaches both alternatives, which accounts for the two entries in
        // the log.
        CRepeatConditionSwitched incomplete(
            RcRepeatConditionPtr(), whenTrue, whenFalse, RcOperandPtr(), RcOperandPtr(), "S");
        EXPECT_FALSE(incomplete.isFulfilled());
        EXPECT_FALSE(incomplete.step());
        incomplete.reset();
        EXPECT_EQ(log, (std::vector<std::string> { "true.reset", "false.reset" }));
    }

    TEST_F(RepeatConditionTest, TheLastReleaseDeletesAConditionAndMisuseIsReportedWithItsLine)
    {
        std::vector<std::string> log;
        bool destroyed = false;
        // Starts with a count of 0 and no handle. Two addRef calls need two releases, and the
        // second deletes the object and sets the flag.
        auto* condition = new CLogged(log, "c", false, &destroyed);
        condition->addRef();
        condition->addRef();
        condition->release();
        EXPECT_FALSE(destroyed);
        condition->release();
        EXPECT_TRUE(destroyed);

        CLogged local(log, "local", false);
        // Must be refused rather than delete, as the object is on the stack and its count is 0.
        local.release();
        // The numbers 69, 68 and 49 are those written in IRepeatCondition::kCountSource, so both
        // places have to change together.
        EXPECT_TRUE(asserted("usp/irepeatcondition", 69));
        IRepeatCondition::release(nullptr);
        EXPECT_TRUE(asserted("usp/irepeatcondition", 68));
        auto* full = new CLogged(log, "full", false);
        // Fills the count to its limit of 65535; the single addRef after the loop is the one that
        // is reported.
        for (int i = 0; i < 0xFFFF; ++i)
            full->addRef();
        full->addRef();
        EXPECT_TRUE(asserted("usp/irepeatcondition", 49));
        // As many releases as accepted addRef calls, because the refused one did not count. The
        // last release deletes the object.
        for (int i = 0; i < 0xFFFF; ++i)
            full->release();
        EXPECT_EQ(assertions(), 3u);
    }

} // namespace
} // namespace USP
