#include "usp/usp/creferencingoperation.h"

#include "usp/usp/cheightofoperation.h"
#include "usp/usp/cpropertyoperation.h"
#include "usp/usp/cwidthofoperation.h"
#include "usp/testing/celementtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace USP {
namespace {

    using test::CTreeElement;

    class ReferenceTest : public test::CElementTest {
    protected:
        CElementPointer at(AElement* combination, std::int32_t pattern, std::int32_t segment, std::int32_t action)
        {
            CElementPointer pointer(combination, false);
            pointer.setIndexes(pattern, segment, action);
            return pointer;
        }
        static std::vector<std::int32_t> indexes(const IOperand& operand)
        {
            const CElementPointer* p = operand.getElementPointer();
            return { p->getCombinationNumber(), p->getPatternNumber(), p->getSegmentNumber(), p->getActionNumber() };
        }
        MMU::CRcPtr<CPropertyOperation> property(
            AElement* combination, std::int32_t pattern, std::int32_t segment, PARI::PARAM_ID id)
        {
            MMU::CRcPtr<CPropertyOperation> operation(new CPropertyOperation);
            operation->setParameterId(id);
            operation->setElementPointer(at(combination, pattern, segment, -1));
            return operation;
        }
    };

    TEST_F(ReferenceTest, APropertyOperationReadsTheReferencedElementsProperty)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 1, 1 } });
        CTreeElement* segment = combination->child(0)->child(1);
        segment->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 640).get());
        const MMU::CRcPtr<CPropertyOperation> operation = property(combination.get(), 0, 1, PARI::SEW_MAX_SPEED);
        double out = 0;
        EXPECT_TRUE(operation->getValue(out));
        EXPECT_EQ(out, 640);
        EXPECT_TRUE(operation->isComplete());
        EXPECT_EQ(operation->getResolvedElement(), segment);
        EXPECT_EQ(valueOf(operation->getCachedParameter()), 640);

        const RcOperandPtr copy = operation->clone();
        EXPECT_EQ(static_cast<CPropertyOperation*>(copy.get())->getParameterId(), PARI::SEW_MAX_SPEED);
        EXPECT_TRUE(copy->getValue(out));

        segment->removePropertyParameter(PARI::SEW_MAX_SPEED);
        EXPECT_FALSE(operation->getValue(out));
        EXPECT_FALSE(operation->isComplete());
        trace.assertions.clear();
        operation->clone();
        EXPECT_TRUE(assertedFrom("cpropertyoperation")) << "a copy needs the parameter";
        trace.assertions.clear();
    }

    TEST_F(ReferenceTest, WidthAndHeightAskTheReferencedElement)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 1 } });
        combination->child(0)->child(0)->width = 12.5;
        combination->child(0)->child(0)->height = 3.0;
        const CWidthOfOperation width(at(combination.get(), 0, 0, -1));
        const CHeightOfOperation height(at(combination.get(), 0, 0, -1));
        double out = 0;
        EXPECT_TRUE(const_cast<CWidthOfOperation&>(width).getValue(out));
        EXPECT_EQ(out, 12.5);
        EXPECT_TRUE(const_cast<CHeightOfOperation&>(height).getValue(out));
        EXPECT_EQ(out, 3.0);
        const RcOperandPtr copy = width.clone();
        EXPECT_EQ(copy->getType(), eWidthOf);
        EXPECT_TRUE(copy->getValue(out));
        EXPECT_FALSE(CWidthOfOperation(at(combination.get(), 3, 0, -1)).isComplete());
    }

    TEST_F(ReferenceTest, AdjustingMirrorsTheSegmentAndFollowsAMovedPattern)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 1, 1, 1, 1, 1 }, { 1 }, { 1 } });
        CReferencingOperation reference(at(combination.get(), 0, 1, -1));
        const CElementPointer position = at(combination.get(), 0, -1, -1);
        reference.adjustReference(position, at(combination.get(), 0, 0, -1), false, true);
        EXPECT_EQ(indexes(reference), std::vector<std::int32_t>({ 0, 0, 3, -1 }));
        reference.adjustReference(position, at(combination.get(), 0, 0, 0), false, true);
        EXPECT_EQ(indexes(reference), std::vector<std::int32_t>({ 0, 0, 3, -1 }))
            << "an action position changes nothing";
        reference.adjustReference(
            CElementPointer(combination.get(), false), at(combination.get(), 0, 0, -1), false, true);
        EXPECT_EQ(indexes(reference), std::vector<std::int32_t>({ 0, 0, 3, -1 })) << "a position without pattern";

        // A move to pattern 2 from pattern 1 or before.
        reference.adjustReference(at(combination.get(), 2, -1, -1), at(combination.get(), 1, -1, -1), true, false);
        EXPECT_EQ(indexes(reference), std::vector<std::int32_t>({ 0, 2, 3, -1 }));
        reference.adjustReference(at(combination.get(), 0, -1, -1), at(combination.get(), 1, -1, -1), true, false);
        EXPECT_EQ(indexes(reference), std::vector<std::int32_t>({ 0, 2, 3, -1 })) << "from behind the position";

        EXPECT_TRUE(reference.resolveReferenceInformation(
            at(combination.get(), 0, -1, -1), at(combination.get(), 0, 0, -1), false, true));
        EXPECT_EQ(indexes(reference), std::vector<std::int32_t>({ 0, 2, 1, -1 }));
        EXPECT_EQ(reference.getResolvedElement(), nullptr) << "pattern 2 has one segment";
    }

    TEST_F(ReferenceTest, ReverseResolutionTakesTheIndexesFromTheResolvedElement)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 1, 1, 1 } });
        CReferencingOperation never;
        EXPECT_FALSE(never.resolveReverseReferenceInformation());
        EXPECT_TRUE(traced(" in CReferencingOperation::resolveReverseReferenceInformation() invalid pointer: "
                           "mypResolvedElement=0 !!!"));

        CReferencingOperation reference(at(combination.get(), 0, 2, -1));
        // The indexes changed without a new resolution come back from the
        // element resolved before.
        reference.adjustReference(at(combination.get(), 0, -1, -1), at(combination.get(), 0, 0, -1), false, true);
        EXPECT_EQ(indexes(reference), std::vector<std::int32_t>({ 0, 0, 0, -1 }));
        EXPECT_TRUE(reference.resolveReverseReferenceInformation());
        EXPECT_EQ(indexes(reference), std::vector<std::int32_t>({ 0, 0, 2, -1 }));

        trace.records.clear();
        const MMU::CRcPtr<CPropertyOperation> operation = property(combination.get(), 0, 0, PARI::SEW_MAX_SPEED);
        EXPECT_FALSE(operation->resolveReverseReferenceInformation());
        EXPECT_EQ(operation->getParameterId(), -1);
        EXPECT_FALSE(traced("invalid pointer")) << "without a kept parameter there is no line";
    }

    TEST_F(ReferenceTest, MovedReferencesAndTheTreeTheyAreAttachedTo)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 1, 1 }, { 1 } });
        CReferencingOperation reference(at(combination.get(), 0, 1, -1));
        CElementPointer out;
        EXPECT_TRUE(
            reference.findMovedReference(at(combination.get(), 0, 1, -1), at(combination.get(), 0, 0, -1), out));
        EXPECT_EQ(out.getSegmentNumber(), 0);
        EXPECT_FALSE(
            reference.findMovedReference(at(combination.get(), 0, 0, -1), at(combination.get(), 0, 1, -1), out));
        EXPECT_FALSE(reference.findMovedReference(at(combination.get(), 0, 1, 0), at(combination.get(), 0, 0, 0), out));
        EXPECT_TRUE(
            reference.findMovedReference(at(combination.get(), 0, -1, -1), at(combination.get(), 1, -1, -1), out));
        EXPECT_EQ(out.getPatternNumber(), 1);

        CReferencingOperation stored(at(nullptr, 1, 0, -1));
        EXPECT_FALSE(stored.getElement());
        stored.attachToTree(combination->child(0)->child(0));
        EXPECT_EQ(stored.getResolvedElement(), combination->child(1)->child(0));
        stored.attachToTree(nullptr);
        EXPECT_EQ(stored.getResolvedElement(), nullptr);
        EXPECT_EQ(indexes(stored), std::vector<std::int32_t>({ -1, -1, -1, -1 }));
    }

    class ReferenceFormTest : public test::CElementTest, public ::testing::WithParamInterface<PARI::test::EForm> {};

    TEST_P(ReferenceFormTest, APropertyOperationKeepsItsPositionAndId)
    {
        CPropertyOperation written;
        CElementPointer pointer(nullptr, false);
        pointer.setIndexes(0, 3, -1);
        written.setElementPointer(pointer);
        written.setParameterId(PARI::SEW_MAX_SPEED);
        const std::string data = PARI::test::write(GetParam(), written);
        CPropertyOperation read;
        EXPECT_EQ(PARI::test::read(GetParam(), data, read), SERI::IStreamer::eGood);
        EXPECT_EQ(read.getParameterId(), PARI::SEW_MAX_SPEED);
        EXPECT_EQ(read.getElementPointer()->getSegmentNumber(), 3);
        EXPECT_EQ(read.getElementPointer()->getCombinationNumber(), 0);
    }

    INSTANTIATE_TEST_SUITE_P(Forms, ReferenceFormTest, PARI::test::kAllForms, PARI::test::formTestName);

} // namespace
} // namespace USP
