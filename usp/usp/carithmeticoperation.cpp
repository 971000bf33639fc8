/*
 * Gives operations with children their shared storing, copying and completeness checks. Children
 * live in counted pointers, while the streamers work on a scratch list of raw pointers that
 * describe() exposes; readFrom() and writeTo() move between the two and leave the scratch list
 * empty for the next run.
 */
#include "usp/usp/carithmeticoperation.h"

#include "trace/seri/ccomplexcollection.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/ioperandfactory.h"

#include <vector>

namespace USP {

namespace {

    constexpr const char* kSource = "carithmeticoperation";

} // namespace

bool CArithmeticOperation::acceptsOperandType(std::int32_t type) const
{
    return type >= 1 && type <= 25 && type != eLinking && type != eReferencing;
}

bool CArithmeticOperation::isComplete()
{
    if (children().size() != getOperandCount())
        return false;
    for (const RcOperandPtr& child : children()) {
        if (!child || !child->isComplete())
            return false;
    }
    return true;
}

void CArithmeticOperation::describe(SERI::ISerContext& sink)
{
    SERI::CComplexCollection<std::vector<IOperand*>> items("Child", &scratchOperands(), getOperandFactory());
    sink.addCollection(items);
}

void CArithmeticOperation::readFrom(SERI::IInputStreamer& streamer)
{
    // Leftover items would be taken for newly read ones, so they are reported and dropped before
    // streaming starts.
    if (!scratchOperands().empty()) {
        TCSI::assertFailed(kSource, __LINE__);
        scratchOperands().clear();
    }
    IOperand::readFrom(streamer);
    std::vector<IOperand*> items;
    // Swapping empties the scratch list at once, and each raw item then gets its owner in the loop
    // below.
    items.swap(scratchOperands());
    children().clear();
    // addOperand keeps the first getOperandCount() items; the others go
    // with their only reference.
    for (IOperand* item : items)
        addOperand(RcOperandPtr(item));
}

void CArithmeticOperation::writeTo(SERI::IOutputStreamer& streamer)
{
    scratchOperands().clear();
    for (const RcOperandPtr& child : children()) {
        if (!child) {
            TCSI::assertFailed(kSource, __LINE__);
            continue;
        }
        scratchOperands().push_back(child.get());
    }
    IOperand::writeTo(streamer);
    scratchOperands().clear();
}

void CArithmeticOperation::adoptAll(std::initializer_list<RcOperandPtr> operands)
{
    // A separate pass before adding: with (a, null, c) nothing is adopted, not even a.
    for (const RcOperandPtr& operand : operands) {
        if (!operand)
            return;
    }
    for (const RcOperandPtr& operand : operands)
        addOperand(operand);
}

RcOperandPtr CArithmeticOperation::withClonedChildren(IOperand* copy) const
{
    RcOperandPtr result(copy);
    std::vector<RcOperandPtr> copies(children().size());
    // The clones are collected first, so a gap at child 0 still leaves the copy without children
    // although child 1 was already cloned.
    for (std::size_t i = children().size(); i-- > 0;) {
        if (!children()[i])
            return result;
        copies[i] = children()[i]->clone();
        if (!copies[i])
            return result;
    }
    for (RcOperandPtr& child : copies)
        result->addOperand(std::move(child));
    return result;
}

bool CArithmeticOperation::getTwoValues(double& first, double& second) const
{
    first = 0.0;
    second = 0.0;
    // When the first value fails the second is not asked for and stays 0.0.
    return getOperandValue(0, first) && getOperandValue(1, second);
}

} // namespace USP
