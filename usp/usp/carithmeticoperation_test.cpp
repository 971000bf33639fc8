/*
 * Checks the operand operations as a family: the values they compute, their names, counts and
 * descriptions, how they take and copy children, and how they survive being stored and read back.
 * Most operations are built through with(), which adds children one at a time and so also allows
 * incomplete ones. The storing tests need COperations, a small factory that turns stored class
 * names back into operands; it has to be set on the top object before reading, because the
 * children are created through it.
 */
#include "usp/usp/carithmeticoperation.h"

#include "usp/usp/cbiggeroperation.h"
#include "usp/usp/cbiggerorequaloperation.h"
#include "usp/usp/cconditionaloperation.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/usp/cdifferenceoperation.h"
#include "usp/usp/cdivisionoperation.h"
#include "usp/usp/cequaloperation.h"
#include "usp/usp/cheightofoperation.h"
#include "usp/usp/clinkingoperation.h"
#include "usp/usp/cnegativeoperation.h"
#include "usp/usp/cproductoperation.h"
#include "usp/usp/cpropertyoperation.h"
#include "usp/usp/creferencingoperation.h"
#include "usp/usp/csmalleroperation.h"
#include "usp/usp/csmallerorequaloperation.h"
#include "usp/usp/csumoperation.h"
#include "usp/usp/cwidthofoperation.h"
#include "usp/usp/ioperandfactory.h"
#include "usp/testing/usptestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace USP {
namespace {

    RcOperandPtr constant(double value) { return RcOperandPtr(new CConstantOperation(value)); }

    // An operation of the class with the given children.
    template <class T> RcOperandPtr with(std::vector<RcOperandPtr> children)
    {
        // Children are added one by one and not through the operation's own constructor, whose
        // all-or-none rule would make it impossible to build a case with a missing child.
        RcOperandPtr operation(new T);
        for (RcOperandPtr& child : children)
            operation->addOperand(std::move(child));
        return operation;
    }

    // The stored operations, by class name.
    class COperations : public IOperandFactory {
    public:
        COperations()
            : IOperandFactory(nullptr)
        {
        }
        // Answers a raw pointer; for stored children the owner comes later, when readFrom() of the
        // parent wraps each item in an RcOperandPtr.
        SERI::IComplexType* create(const char* name) override
        {
            const std::string n = name;
            // Stays null for a class name not listed below, which is what the test with an unknown
            // child class relies on.
            IOperand* operand = nullptr;
            if (n == "ConstantOperation")
                operand = new CConstantOperation;
            else if (n == "SumOperation")
                operand = new CSumOperation;
            else if (n == "ConditionalOperation")
                operand = new CConditionalOperation;
            // The new operand gets this factory too, because a nested sum needs it to create its
            // own children when its part of the data is read.
            if (operand != nullptr)
                operand->setOperandFactory(this);
            return operand;
        }
    };

    class OperationTest : public test::CUspTest {};

    TEST_F(OperationTest, ValuesOfTheOperations)
    {
        // Comparisons with this value are false, so "bigger" must give 0 and the conditional must
        // fall to its last child.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        struct CCase {
            const char* what;
            RcOperandPtr operation;
            bool answer;
            double value;
        };
        // The cases sit on both sides of each limit. Dividing by 1e-14 is refused while 2e-13
        // still divides, 1 / 2e-13 being 5e12. A conditional picks child 1 for 0.25, but child 2
        // for 0.0, -0.5 and no number, so only a condition above zero counts as true. A sum over a
        // property without a value counts it as 0 and still succeeds, unlike a sum whose second
        // child is absent.
        const std::vector<CCase> cases = {
            { "sum", with<CSumOperation>({ constant(2), constant(3) }), true, 5 },
            { "sum without child 1", with<CSumOperation>({ constant(2) }), false, -7 },
            { "sum over a property without value",
                with<CSumOperation>({ constant(2), RcOperandPtr(new CPropertyOperation) }), true, 2 },
            { "difference", with<CDifferenceOperation>({ constant(2), constant(3) }), true, -1 },
            { "product", with<CProductOperation>({ constant(2), constant(3) }), true, 6 },
            { "division by 1e-14", with<CDivisionOperation>({ constant(1), constant(1e-14) }), false, -7 },
            { "division by 2e-13", with<CDivisionOperation>({ constant(1), constant(2e-13) }), true, 5e12 },
            { "negative", with<CNegativeOperation>({ constant(2) }), true, -2 },
            { "negative without child", with<CNegativeOperation>({}), false, -7 },
            { "equal within 1e-13", with<CEqualOperation>({ constant(1.0), constant(1.0 + 5e-14) }), true, 1 },
            // 1.0 + 1e-13 lies 9.99e-14 from 1.0 in doubles: the strict border
            // shows where the difference is exact.
            { "equal at 1e-13", with<CEqualOperation>({ constant(0.0), constant(1e-13) }), true, 0 },
            { "equal at 2e-13 above 1.0", with<CEqualOperation>({ constant(1.0), constant(1.0 + 2e-13) }), true, 0 },
            { "conditional 0.0", with<CConditionalOperation>({ constant(0.0), constant(1), constant(2) }), true, 2 },
            { "conditional -0.5", with<CConditionalOperation>({ constant(-0.5), constant(1), constant(2) }), true, 2 },
            { "conditional 0.25", with<CConditionalOperation>({ constant(0.25), constant(1), constant(2) }), true, 1 },
            { "conditional no number", with<CConditionalOperation>({ constant(nan), constant(1), constant(2) }), true,
                2 },
            { "conditional without child 2", with<CConditionalOperation>({ constant(1), constant(1) }), false, -7 },
            { "bigger", with<CBiggerOperation>({ constant(2), constant(1) }), true, 1 },
            { "bigger of equals", with<CBiggerOperation>({ constant(1), constant(1) }), true, 0 },
            { "bigger of no number", with<CBiggerOperation>({ constant(nan), constant(1) }), true, 0 },
            { "bigger or equal", with<CBiggerOrEqualOperation>({ constant(1), constant(1) }), true, 1 },
            { "smaller", with<CSmallerOperation>({ constant(1), constant(2) }), true, 1 },
            { "smaller of equals", with<CSmallerOperation>({ constant(2), constant(2) }), true, 0 },
            { "smaller or equal", with<CSmallerOrEqualOperation>({ constant(2), constant(2) }), true, 1 },
            { "constant", constant(4.5), true, 4.5 },
            { "linking", RcOperandPtr(new CLinkingOperation(constant(3))), true, 3 },
            { "linking without operand", RcOperandPtr(new CLinkingOperation), false, -7 },
            { "referencing", RcOperandPtr(new CReferencingOperation), false, -7 },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.what);
            // No case computes -7, so finding it afterwards proves that a failed getValue() left
            // the caller's variable alone.
            double out = -7.0;
            EXPECT_EQ(c.operation->getValue(out), c.answer);
            EXPECT_DOUBLE_EQ(out, c.value);
        }
        // Starts with a positive number so that the sign found below must come from the operation.
        // The sign bit is tested because -0.0 and 0.0 compare equal, which EXPECT_DOUBLE_EQ would
        // not tell apart.
        double out = 1.0;
        with<CNegativeOperation>({ constant(0.0) })->getValue(out);
        EXPECT_TRUE(std::signbit(out)) << "0 gives -0";
    }

    TEST_F(OperationTest, NamesCountsAndTextsOfEveryClass)
    {
        struct CCase {
            RcOperandPtr operation;
            const char* description;
        };
        // One instance of each class, most of them without children: names, counts and
        // descriptions must not depend on what an operation holds. The description texts are
        // compared letter by letter, so their spelling is part of the expectation.
        const std::vector<CCase> cases = {
            { constant(0), "returns a constant value" },
            { RcOperandPtr(new CLinkingOperation), "returns the value of another linked operand" },
            { RcOperandPtr(new CReferencingOperation),
                "does not return any value. this is neede to have parameter-links between elements" },
            { RcOperandPtr(new CPropertyOperation), "returns the value of a property of an element" },
            { RcOperandPtr(new CHeightOfOperation),
                "returns the height of the referenced element, i.e. the y-extent." },
            { RcOperandPtr(new CWidthOfOperation),
                "returns the width of the referenced element, i.e. the x-range. this is always positive!" },
            { RcOperandPtr(new CSumOperation), "returns the value of ( OPERAND 1 + OPERAND 2 )" },
            { RcOperandPtr(new CDifferenceOperation), "returns the value of ( OPERAND 1 - OPERAND 2 )" },
            { RcOperandPtr(new CProductOperation), "returns the value of ( OPERAND 1 * OPERAND 2 )" },
            { RcOperandPtr(new CDivisionOperation), "returns the value of ( OPERAND 1 / OPERAND 2 )" },
            { RcOperandPtr(new CNegativeOperation), "returns the negative value of OPERAND 1" },
            { RcOperandPtr(new CConditionalOperation),
                "returns the value of OPERAND 2, if OPERAND 1 is true, otherwise returns the value of OPERAND 3" },
            { RcOperandPtr(new CBiggerOrEqualOperation),
                "returns true, if OPERAND 1 is bigger than or equal to OPERAND 2" },
            { RcOperandPtr(new CBiggerOperation), "returns true, if OPERAND 1 is bigger than OPERAND 2" },
            { RcOperandPtr(new CEqualOperation),
                "returns true, if the values of OPERAND 1 and OPERAND 2 are the same" },
            { RcOperandPtr(new CSmallerOperation), "returns true, if OPERAND 1 is smaller than OPERAND 2" },
            { RcOperandPtr(new CSmallerOrEqualOperation),
                "returns true, if OPERAND 1 is smaller than or equal to OPERAND 2" },
        };
        for (const CCase& c : cases) {
            const COperationTypeInfo* info = findOperationType(c.operation->getType());
            // An assertion that ends the test, since the following lines read through the pointer.
            ASSERT_NE(info, nullptr);
            SCOPED_TRACE(info->className);
            EXPECT_STREQ(c.operation->getClassName(), info->typeName);
            EXPECT_EQ(c.operation->getOperandCount(), info->operandCount);
            EXPECT_EQ(c.operation->getDescription(), c.description);
            // The expectation flips at eSum: operations from that code on accept a constant as a
            // child, those with lower codes refuse it. Linking and referencing operands are
            // refused by both groups.
            const bool arithmetic = c.operation->getType() >= eSum;
            EXPECT_EQ(c.operation->acceptsOperandType(eConstant), arithmetic);
            EXPECT_FALSE(c.operation->acceptsOperandType(eLinking));
            EXPECT_FALSE(c.operation->acceptsOperandType(eReferencing));
        }
    }

    TEST_F(OperationTest, ChildrenBeyondTheCountAreDroppedAndOperandsComeAllOrNone)
    {
        // Kept in a local variable so that its reference count can be read after the conditional,
        // already full with three children, has turned it away.
        const RcOperandPtr fourth = constant(9);
        CConditionalOperation conditional(constant(1), constant(2), constant(3));
        conditional.addOperand(fourth);
        EXPECT_EQ(conditional.getChildCount(), 3u);
        // The one remaining reference is the local variable itself; a second would mean the
        // conditional had kept the operand somewhere.
        EXPECT_EQ(fourth->getRefCount(), 1) << "the dropped operand is not held";
        EXPECT_TRUE(conditional.isComplete());

        // One null operand is enough to leave the new operation empty, wherever it stands: last in
        // the product, in the middle of the conditional. The equal operation between them is the
        // counter-check with both operands given.
        EXPECT_EQ(CProductOperation(constant(1), RcOperandPtr()).getChildCount(), 0u);
        EXPECT_EQ(CEqualOperation(constant(1), constant(1)).getChildCount(), 2u);
        EXPECT_EQ(CConditionalOperation(constant(1), RcOperandPtr(), constant(1)).getChildCount(), 0u);
        // One child against a count of two fails on the number alone, before a child is asked
        // whether it is complete.
        EXPECT_FALSE(with<CSumOperation>({ constant(1) })->isComplete());
        EXPECT_FALSE(with<CSumOperation>({ constant(1), RcOperandPtr(new CReferencingOperation) })->isComplete());
    }

    TEST_F(OperationTest, CopiesCloneTheChildrenButALinkSharesItsOperand)
    {
        // Worth 2 + (-5) = -3; the nested negative makes sure that cloning goes deeper than the
        // first level.
        const RcOperandPtr sum = with<CSumOperation>({ constant(2), with<CNegativeOperation>({ constant(5) }) });
        const RcOperandPtr copy = sum->clone();
        EXPECT_EQ(copy->getType(), eSum);
        EXPECT_NE(copy->getOperand(0).get(), sum->getOperand(0).get());
        // Changes the original after copying. Had the copy shared this child it would now give 10
        // - 5 = 5 instead of -3.
        static_cast<CConstantOperation*>(sum->getOperand(0).get())->setValue(10);
        double out = 0;
        EXPECT_TRUE(copy->getValue(out));
        EXPECT_EQ(out, -3);

        RcOperandPtr partial(new CSumOperation);
        // Fills only slot 1 and leaves child 0 missing. Cloning starts at the last child, so child
        // 1 is cloned before the gap is found, and the copy must come back empty all the same.
        partial->setOperand(1, constant(1));
        EXPECT_EQ(partial->clone()->getChildCount(), 0u) << "a missing child gives a copy without children";

        // The opposite rule for a link: its copy points to the very same operand, so the value 8
        // set on the original operand below is seen through the copy.
        const RcOperandPtr linked = constant(1);
        const RcOperandPtr link(new CLinkingOperation(linked));
        const RcOperandPtr linkCopy = link->clone();
        static_cast<CConstantOperation*>(linked.get())->setValue(8);
        EXPECT_TRUE(linkCopy->getValue(out));
        EXPECT_EQ(out, 8);
        EXPECT_EQ(linkCopy->getOperand(0).get(), linked.get());
    }

    class OperationFormTest : public test::CUspTest, public ::testing::WithParamInterface<PARI::test::EForm> {
    protected:
        // A member of the fixture, so it is still alive when the operands local to the test body,
        // which were given its address, are destroyed.
        COperations operations;
    };

    TEST_P(OperationFormTest, StoredChildrenComeBackThroughTheOperandFactory)
    {
        // The inner sum makes the reader create an operation that again has children, not only
        // constants.
        const RcOperandPtr written
            = with<CSumOperation>({ constant(1.5), with<CSumOperation>({ constant(2), constant(3) }) });
        const std::string data = PARI::test::write(GetParam(), *written);
        const RcOperandPtr read(new CSumOperation);
        // Must come before the read: the collection of children is set up with the operand factory
        // held at that moment.
        read->setOperandFactory(&operations);
        EXPECT_EQ(PARI::test::read(GetParam(), data, *read), SERI::IStreamer::eGood);
        double out = 0;
        EXPECT_TRUE(read->getValue(out));
        // 1.5 + (2 + 3) = 6.5, which needs both levels to have come back.
        EXPECT_EQ(out, 6.5);
        // The scratch list must have been empty at the start of the read and no child missing in
        // the write; either would have been counted as an assertion.
        EXPECT_EQ(assertions(), 0u);
    }

    INSTANTIATE_TEST_SUITE_P(Forms, OperationFormTest, PARI::test::kAllForms, PARI::test::formTestName);

    // The forms that name the class of the top object, so that a stored
    // conditional can be read as a sum.
    TEST_F(OperationTest, ASumReadFromThreeItemsKeepsTheFirstTwo)
    {
        // Declared ahead of the operands that use it, so it is destroyed after them.
        COperations operations;
        for (PARI::test::EForm form :
            { PARI::test::EForm::eXml, PARI::test::EForm::eCompact, PARI::test::EForm::eText }) {
            SCOPED_TRACE(PARI::test::formName(form));
            const RcOperandPtr three = with<CConditionalOperation>({ constant(1), constant(2), constant(4) });
            std::string data = PARI::test::write(form, *three);
            // Renames each occurrence in turn. 20 is the length of the old name, and the new one
            // does not contain it, so the search comes to an end.
            for (std::size_t at = data.find("ConditionalOperation"); at != std::string::npos;
                 at = data.find("ConditionalOperation"))
                data.replace(at, 20, "SumOperation");
            const RcOperandPtr read(new CSumOperation);
            read->setOperandFactory(&operations);
            // The status is not looked at; what counts here is which children remain.
            PARI::test::read(form, data, *read);
            EXPECT_EQ(read->getChildCount(), 2u);
            double out = 0;
            EXPECT_TRUE(read->getValue(out));
            // 1 + 2 = 3. Keeping the last two items instead would give 2 + 4 = 6, so the value
            // also shows which ones were kept.
            EXPECT_EQ(out, 3);
        }
    }

    TEST_F(OperationTest, AChildOfAnUnknownClassIsAFormatErrorNotAnAssertion)
    {
        COperations operations;
        const RcOperandPtr written = with<CSumOperation>({ constant(1), constant(2) });
        std::string data = PARI::test::write(PARI::test::EForm::eXml, *written);
        // Finds the first stored constant only; the second keeps its valid name.
        const std::size_t at = data.find("ConstantOperation");
        ASSERT_NE(at, std::string::npos);
        // The replacement has the same 17 characters as the name it overwrites, so the rest of the
        // data does not move and the class name is the only thing wrong.
        data.replace(at, 17, "UnknownOperation!");
        const RcOperandPtr read(new CSumOperation);
        read->setOperandFactory(&operations);
        EXPECT_NE(PARI::test::read(PARI::test::EForm::eXml, data, *read), SERI::IStreamer::eGood);
        // The child that could not be created must not leave a sum that looks whole.
        EXPECT_LT(read->getChildCount(), 2u);
        // Bad data is to be answered through the streamer's status; assertions are kept for misuse
        // by the program.
        EXPECT_EQ(assertions(), 0u);
    }

} // namespace
} // namespace USP
