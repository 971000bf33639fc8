/*
 * Tests what operands share through their base class: the neutral answers, the reference count,
 * the list of children and the recursion into them. CProbe stands for an operation whose operand
 * count, value and answer the test picks. Misuse does not throw; it leaves trace records and
 * assertions in the fixture, which the tests look up by text or by file and number. Those numbers
 * must agree with what the operand class reports. Handles own the operands in the tests of the
 * child list, while the tests of the count work on stack objects and raw pointers.
 */
#include "usp/usp/ioperand.h"

#include "usp/usp/carithmeticoperation.h"
#include "usp/testing/usptestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace USP {
namespace {

    // An operation with a chosen number of children and a chosen answer.
    class CProbe : public CArithmeticOperation {
    public:
        explicit CProbe(std::uint32_t count = 0, double value = 0.0, bool answer = true)
            : mCount(count)
            , mValue(value)
            , mAnswer(answer)
        {
        }

        const char* getClassName() const override { return "Probe"; }
        void describe(SERI::ISerContext&) override {}
        // Sets how many children addOperand takes and how many isComplete waits for.
        std::uint32_t getOperandCount() const override { return mCount; }
        std::int32_t getType() const override { return eSum; }
        bool getValue(double& out) override
        {
            out = mValue;
            return mAnswer;
        }
        // The copy gets the three constructor values only: resolved starts again at 0 and no
        // children are handed over.
        RcOperandPtr clone() const override { return RcOperandPtr(new CProbe(mCount, mValue, mAnswer)); }
        bool resolveReverseReferenceInformation() override
        {
            ++resolved;
            // A leaf gives its chosen answer, while a probe with children leaves the result to the
            // base class, which asks them.
            return children().empty() ? mAnswer : IOperand::resolveReverseReferenceInformation();
        }

        int resolved = 0;

    private:
        std::uint32_t mCount;
        double mValue;
        bool mAnswer;
    };

    // The cast is unchecked, so it may be used only on operands that the test itself created as
    // CProbe.
    CProbe* probe(const RcOperandPtr& operand) { return static_cast<CProbe*>(operand.get()); }

    class OperandTest : public test::CUspTest {};

    // getElement answers the same way; its counted element cannot be released
    // in a binary without the element classes.
    TEST_F(OperandTest, OperationsThatOnlySomeKindsAnswerReportTheMisuseAndAnswerNothing)
    {
        // Lives on the stack, so no handle may hold it: giving up the last reference would delete
        // it.
        CProbe operand;
        struct CCase {
            const char* text;
            std::function<bool()> call; // true when the answer is the neutral one
        };
        // Calls that return nothing end in a comma and true, so for them only the text and the
        // assertion are tested.
        const std::vector<CCase> cases = {
            { "IOperand::getElementPointer()  override needed!",
                [&] { return operand.getElementPointer() == nullptr; } },
            { "IOperand::getParameter()  base class does nothing", [&] { return operand.getParameter().isNull(); } },
            { "IOperand::notify()  base class does nothing", [&] { return operand.notify(), true; } },
            { "IOperand::removeAllControlLinkObservers()  base class does nothing",
                [&] { return operand.removeAllControlLinkObservers(), true; } },
            { "IOperand::reset()  base class does nothing", [&] { return operand.reset(), true; } },
            { "IOperand::setParameter()  override needed!",
                [&] { return operand.setParameter(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 1)), true; } },
            { "IOperand::update()  override needed!", [&] { return operand.update(), true; } },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.text);
            // Without clearing both lists the second case would find two assertions and could
            // match a text left by the first.
            trace.records.clear();
            trace.assertions.clear();
            EXPECT_TRUE(c.call());
            EXPECT_TRUE(traced(c.text));
            // Must be an ASSERT, because the next line reads entry 0 and the list may be empty.
            ASSERT_EQ(assertions(), 1u);
            EXPECT_EQ(trace.assertions[0].file, "usp/ioperand");
        }
    }

    TEST_F(OperandTest, QuietBaseAnswers)
    {
        CProbe operand;
        EXPECT_EQ(operand.getDescription(), "...default operand description...");
        EXPECT_TRUE(operand.getOldParameter().isNull());
        EXPECT_FALSE(operand.setOldParameter(nullptr));
        EXPECT_EQ(operand.getResolvedElement(), nullptr);
        EXPECT_EQ(operand.getVersion(), 0);
        operand.setObjectId(7);
        EXPECT_EQ(operand.getObjectId(), 7);
        EXPECT_EQ(operand.getOperationType(), eSum);
        // Has to come before the two observer calls, which add an assertion each.
        EXPECT_EQ(assertions(), 0u);

        operand.addControlLinkObserver(nullptr);
        operand.removeControlLinkObserver(nullptr);
        EXPECT_TRUE(asserted("usp/ioperand", 82));
        EXPECT_TRUE(asserted("usp/ioperand", 328));
        EXPECT_TRUE(trace.records.empty()) << "the observer misuse has no text";
    }

    TEST_F(OperandTest, CountMisuseIsReportedWithItsLineAndLeavesTheCount)
    {
        CProbe local;
        // The count is already 0. The release is reported and the count stays 0 instead of
        // wrapping, and the stack object is not deleted.
        local.release();
        EXPECT_TRUE(asserted("usp/ioperand", 274));
        EXPECT_EQ(local.getRefCount(), 0);

        IOperand::release(nullptr);
        EXPECT_TRUE(asserted("usp/ioperand", 273));

        auto* shared = new CProbe();
        // Raises the count from 0 to 65535, its highest value, without a report, so the total
        // stays at the two assertions from above.
        for (int i = 0; i < 0xFFFF; ++i)
            shared->addRef();
        EXPECT_EQ(assertions(), 2u);
        shared->addRef();
        EXPECT_TRUE(asserted("usp/ioperand", 94));
        EXPECT_EQ(shared->getRefCount(), 0xFFFF) << "the count does not wrap";
        // The refused addRef added nothing, so 65535 releases and not 65536 bring the count back
        // to 0. The last one deletes the probe, which must not be touched afterwards.
        for (int i = 0; i < 0xFFFF; ++i)
            shared->release();
        EXPECT_EQ(assertions(), 3u);
    }

    TEST_F(OperandTest, ChildValueCountsWheneverTheChildExists)
    {
        RcOperandPtr sum(new CProbe(2));
        sum->addOperand(RcOperandPtr(new CProbe(0, 1.5)));
        // This child writes 4.0 but answers false, which separates the child's answer from the
        // parent's.
        sum->addOperand(RcOperandPtr(new CProbe(0, 4.0, false)));

        double out = -1.0;
        EXPECT_TRUE(sum->getOperandValue(0, out));
        EXPECT_EQ(out, 1.5);
        EXPECT_TRUE(sum->getOperandValue(1, out)) << "the child's own answer is not used";
        EXPECT_EQ(out, 4.0);
        // Puts back a marker value, so that the failed lookup can be seen to leave out untouched.
        out = -1.0;
        EXPECT_FALSE(sum->getOperandValue(5, out));
        EXPECT_EQ(out, -1.0);
        EXPECT_FALSE(sum->getOperand(5));
    }

    TEST_F(OperandTest, ChildrenBeyondTheCountAreDroppedAndReleased)
    {
        RcOperandPtr conditional(new CProbe(3));
        // Keeps a handle of its own, so a count of 1 after the call means that the parent holds no
        // reference.
        RcOperandPtr fourth(new CProbe());
        for (int i = 0; i < 3; ++i)
            conditional->addOperand(RcOperandPtr(new CProbe()));
        conditional->addOperand(fourth);
        conditional->addOperand(RcOperandPtr());
        EXPECT_EQ(conditional->getChildCount(), 3u);
        EXPECT_EQ(fourth->getRefCount(), 1) << "the dropped child's reference went";
        EXPECT_NE(conditional->getOperand(2).get(), fourth.get());
    }

    TEST_F(OperandTest, SetOperandGrowsWithEmptyEntriesAndReleasesTheReplacedChild)
    {
        RcOperandPtr linking(new CProbe(1));
        RcOperandPtr first(new CProbe());
        // Unlike addOperand, setOperand is not bound by the operand count: the probe declares 1
        // child, yet index 3 gives a list of 4 with entries 0 to 2 empty.
        linking->setOperand(3, first);
        ASSERT_EQ(linking->getChildCount(), 4u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_FALSE(linking->getOperand(i)) << i;
        EXPECT_EQ(linking->getOperand(3).get(), first.get());
        double out = 0.0;
        EXPECT_FALSE(linking->getOperandValue(0, out)) << "an empty entry is no child";

        // Replacing the entry drops the parent's reference, so the count of first goes from 2 to
        // 1.
        linking->setOperand(3, RcOperandPtr(new CProbe()));
        EXPECT_EQ(first->getRefCount(), 1);
        linking->setOperand(3, RcOperandPtr());
        EXPECT_TRUE(linking->getOperand(3)) << "a null operand is ignored";
    }

    TEST_F(OperandTest, ReferenceResolutionAsksEveryChildAfterAFailure)
    {
        RcOperandPtr sum(new CProbe(2));
        // The failing child comes first, so a loop that stopped at the first failure would leave
        // the second child's counter at 0.
        sum->addOperand(RcOperandPtr(new CProbe(0, 0.0, false)));
        sum->addOperand(RcOperandPtr(new CProbe(0, 0.0, true)));
        EXPECT_FALSE(sum->resolveReverseReferenceInformation());
        EXPECT_EQ(probe(sum->getOperand(0))->resolved, 1);
        EXPECT_EQ(probe(sum->getOperand(1))->resolved, 1);
    }

    TEST_F(OperandTest, ArithmeticOperationsAcceptEveryCodeButLinkingAndReferencing)
    {
        CProbe operation;
        // Runs past both ends of the accepted range: -1, 0, 26 and 27 are refused, as are 4 and 7
        // inside it.
        for (std::int32_t code = -1; code <= 27; ++code) {
            const bool accepted = code >= 1 && code <= 25 && code != 4 && code != 7;
            EXPECT_EQ(operation.acceptsOperandType(code), accepted) << code;
        }
    }

    TEST_F(OperandTest, AnArithmeticOperationIsCompleteWithAllItsChildrenComplete)
    {
        RcOperandPtr sum(new CProbe(2));
        EXPECT_FALSE(sum->isComplete());
        sum->addOperand(RcOperandPtr(new CProbe()));
        // Both places are now filled, but this child declares one operand and has none, so
        // completeness must be asked recursively.
        sum->addOperand(RcOperandPtr(new CProbe(1)));
        EXPECT_FALSE(sum->isComplete()) << "child 1 lacks its child";
        // A probe with an operand count of 0 is complete without children, which ends the
        // recursion.
        sum->getOperand(1)->addOperand(RcOperandPtr(new CProbe()));
        EXPECT_TRUE(sum->isComplete());
    }

} // namespace
} // namespace USP
