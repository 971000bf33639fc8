#include "usp/usp/creferencingoperation.h"

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/isercontext.h"
#include "usp/usp/usptrace.h"
#include "usp/usp/usptypes.h"

namespace USP {

CReferencingOperation::CReferencingOperation(const CElementPointer& pointer) : m_pointer(pointer)
{
    resolve();
}

const char* CReferencingOperation::getClassName() const
{
    return getOperationTypeInfo(eReferencing).typeName;
}

void CReferencingOperation::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute child("Child", &m_pointer);
    sink.addComplexAttribute(child);
}

bool CReferencingOperation::acceptsOperandType(std::int32_t) const
{
    return false;
}

std::uint32_t CReferencingOperation::getOperandCount() const
{
    return 0;
}

const std::string& CReferencingOperation::getDescription()
{
    return storeDescription(kDescription);
}

std::int32_t CReferencingOperation::getType() const
{
    return eReferencing;
}

RcElementPtr CReferencingOperation::resolve()
{
    RcElementPtr element = m_pointer.getElement();
    m_resolved = element.get();
    return element;
}

RcElementPtr CReferencingOperation::getElement()
{
    return resolve();
}

const CElementPointer* CReferencingOperation::getElementPointer() const
{
    return &m_pointer;
}

bool CReferencingOperation::findMovedReference(const CElementPointer& oldPosition, const CElementPointer& newPosition,
                                               CElementPointer& out)
{
    if (oldPosition.getActionNumber() >= 0)
        return false;
    const bool sameCombination = m_pointer.getCombinationNumber() == oldPosition.getCombinationNumber();
    const bool samePattern = sameCombination && m_pointer.getPatternNumber() == oldPosition.getPatternNumber();
    bool moved = false;
    if (oldPosition.getSegmentNumber() >= 0) {
        moved = oldPosition.getSegmentNumber() != newPosition.getSegmentNumber() && samePattern &&
                m_pointer.getSegmentNumber() == oldPosition.getSegmentNumber();
    } else if (oldPosition.getPatternNumber() >= 0) {
        moved = oldPosition.getPatternNumber() != newPosition.getPatternNumber() && samePattern;
    }
    if (moved)
        out.copy(newPosition);
    return moved;
}

AElement* CReferencingOperation::getResolvedElement() const
{
    return m_resolved;
}

bool CReferencingOperation::getValue(double&)
{
    return false;
}

bool CReferencingOperation::isComplete()
{
    return static_cast<bool>(getElement());
}

RcOperandPtr CReferencingOperation::withPointer(CReferencingOperation* copy) const
{
    RcOperandPtr result(copy);
    copy->m_pointer.copy(m_pointer);
    copy->resolve();
    return result;
}

RcOperandPtr CReferencingOperation::clone() const
{
    return withPointer(new CReferencingOperation);
}

void CReferencingOperation::adjustReference(const CElementPointer& position, const CElementPointer& other, bool move,
                                            bool mirror)
{
    if (position.getPatternNumber() < 0 || other.getActionNumber() >= 0)
        return;
    if (other.getSegmentNumber() >= 0) {
        // A reference to the pattern itself has no segment to mirror.
        if (!mirror || m_pointer.getSegmentNumber() < 0)
            return;
        const RcElementPtr pattern = position.getElementAt(position.getPatternNumber(), -1, -1);
        if (!pattern)
            return;
        const std::int32_t count = pattern->getChildCount();
        m_pointer.setSegmentNumber(count - m_pointer.getSegmentNumber() - 1);
        return;
    }
    if (other.getPatternNumber() >= 0 && move && other.getPatternNumber() <= position.getPatternNumber()) {
        m_pointer.setIndexes(position.getPatternNumber(), m_pointer.getSegmentNumber(), m_pointer.getActionNumber());
        m_pointer.setCombination(position.getCombination());
    }
}

bool CReferencingOperation::resolveReferenceInformation(const CElementPointer& position, const CElementPointer& other,
                                                        bool move, bool mirror)
{
    adjustReference(position, other, move, mirror);
    resolve();
    return true;
}

bool CReferencingOperation::resolveReverseReferenceInformation()
{
    if (m_resolved == nullptr) {
        traceText(TCSI::eTraceWarning,
                  " in CReferencingOperation::resolveReverseReferenceInformation() invalid pointer: "
                  "mypResolvedElement=0 !!!");
        return false;
    }
    m_pointer.setElement(m_resolved->getRoot(), m_resolved);
    return true;
}

void CReferencingOperation::setElementPointer(const CElementPointer& pointer)
{
    m_pointer.copy(pointer);
    resolveReferenceInformation(CElementPointer(), CElementPointer(), false, false);
}

void CReferencingOperation::attachToTree(AElement* element)
{
    if (element == nullptr) {
        m_resolved = nullptr;
        m_pointer.setCombination(nullptr);
        m_pointer.clear();
        return;
    }
    m_pointer.setCombination(element->getRoot());
    resolveReferenceInformation(CElementPointer(), CElementPointer(), false, false);
}

} // namespace USP
