#include "usp/usp/creferencingoperation.h"

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/isercontext.h"
#include "usp/usp/usptrace.h"
#include "usp/usp/usptypes.h"

namespace USP {

CReferencingOperation::CReferencingOperation(const CElementPointer& pointer)
    : mPointer(pointer)
{
    resolve();
}

const char* CReferencingOperation::getClassName() const { return getOperationTypeInfo(eReferencing).typeName; }

void CReferencingOperation::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute child("Child", &mPointer);
    sink.addComplexAttribute(child);
}

bool CReferencingOperation::acceptsOperandType(std::int32_t) const { return false; }

std::uint32_t CReferencingOperation::getOperandCount() const { return 0; }

const std::string& CReferencingOperation::getDescription() { return storeDescription(kDescription); }

std::int32_t CReferencingOperation::getType() const { return eReferencing; }

RcElementPtr CReferencingOperation::resolve()
{
    RcElementPtr element = mPointer.getElement();
    mResolved = element.get();
    return element;
}

RcElementPtr CReferencingOperation::getElement() { return resolve(); }

const CElementPointer* CReferencingOperation::getElementPointer() const { return &mPointer; }

bool CReferencingOperation::findMovedReference(
    const CElementPointer& oldPosition, const CElementPointer& newPosition, CElementPointer& out)
{
    if (oldPosition.getActionNumber() >= 0)
        return false;
    const bool sameCombination = mPointer.getCombinationNumber() == oldPosition.getCombinationNumber();
    const bool samePattern = sameCombination && mPointer.getPatternNumber() == oldPosition.getPatternNumber();
    bool moved = false;
    if (oldPosition.getSegmentNumber() >= 0) {
        moved = oldPosition.getSegmentNumber() != newPosition.getSegmentNumber() && samePattern
            && mPointer.getSegmentNumber() == oldPosition.getSegmentNumber();
    } else if (oldPosition.getPatternNumber() >= 0) {
        moved = oldPosition.getPatternNumber() != newPosition.getPatternNumber() && samePattern;
    }
    if (moved)
        out.copy(newPosition);
    return moved;
}

AElement* CReferencingOperation::getResolvedElement() const { return mResolved; }

bool CReferencingOperation::getValue(double&) { return false; }

bool CReferencingOperation::isComplete() { return static_cast<bool>(getElement()); }

RcOperandPtr CReferencingOperation::withPointer(CReferencingOperation* copy) const
{
    RcOperandPtr result(copy);
    copy->mPointer.copy(mPointer);
    copy->resolve();
    return result;
}

RcOperandPtr CReferencingOperation::clone() const { return withPointer(new CReferencingOperation); }

void CReferencingOperation::adjustReference(
    const CElementPointer& position, const CElementPointer& other, bool move, bool mirror)
{
    if (position.getPatternNumber() < 0 || other.getActionNumber() >= 0)
        return;
    if (other.getSegmentNumber() >= 0) {
        // A reference to the pattern itself has no segment to mirror.
        if (!mirror || mPointer.getSegmentNumber() < 0)
            return;
        const RcElementPtr pattern = position.getElementAt(position.getPatternNumber(), -1, -1);
        if (!pattern)
            return;
        const std::int32_t count = pattern->getChildCount();
        mPointer.setSegmentNumber(count - mPointer.getSegmentNumber() - 1);
        return;
    }
    if (other.getPatternNumber() >= 0 && move && other.getPatternNumber() <= position.getPatternNumber()) {
        mPointer.setIndexes(position.getPatternNumber(), mPointer.getSegmentNumber(), mPointer.getActionNumber());
        mPointer.setCombination(position.getCombination());
    }
}

bool CReferencingOperation::resolveReferenceInformation(
    const CElementPointer& position, const CElementPointer& other, bool move, bool mirror)
{
    adjustReference(position, other, move, mirror);
    resolve();
    return true;
}

bool CReferencingOperation::resolveReverseReferenceInformation()
{
    if (mResolved == nullptr) {
        traceText(TCSI::eTraceWarning,
            " in CReferencingOperation::resolveReverseReferenceInformation() invalid pointer: "
            "mypResolvedElement=0 !!!");
        return false;
    }
    mPointer.setElement(mResolved->getRoot(), mResolved);
    return true;
}

void CReferencingOperation::setElementPointer(const CElementPointer& pointer)
{
    mPointer.copy(pointer);
    resolveReferenceInformation(CElementPointer(), CElementPointer(), false, false);
}

void CReferencingOperation::attachToTree(AElement* element)
{
    if (element == nullptr) {
        mResolved = nullptr;
        mPointer.setCombination(nullptr);
        mPointer.clear();
        return;
    }
    mPointer.setCombination(element->getRoot());
    resolveReferenceInformation(CElementPointer(), CElementPointer(), false, false);
}

} // namespace USP
