#include "usp/usp/ioperand.h"

// The counted element of getElement needs the whole class.
#include "usp/usp/aelement.h"
#include "usp/usp/usptrace.h"

namespace USP {

namespace {

    constexpr const char* kSource = "usp/ioperand";

} // namespace

IOperand::~IOperand() = default;

void IOperand::addControlLinkObserver(IControlLinkObserver*) { TCSI::assertFailed(kSource, 82); }

const std::string& IOperand::getDescription() { return storeDescription("...default operand description..."); }

RcElementPtr IOperand::getElement()
{
    reportMisuse("IOperand::getElement()  only valid for referencing operations!", kSource, __LINE__);
    return {};
}

const CElementPointer* IOperand::getElementPointer() const
{
    reportMisuse("IOperand::getElementPointer()  override needed!", kSource, __LINE__);
    return nullptr;
}

PARI::CParameterPtr IOperand::getOldParameter() const { return {}; }

PARI::CParameterPtr IOperand::getParameter()
{
    reportMisuse("IOperand::getParameter()  base class does nothing", kSource, __LINE__);
    return {};
}

bool IOperand::findMovedReference(const CElementPointer&, const CElementPointer&, CElementPointer&) { return false; }

AElement* IOperand::getResolvedElement() const { return nullptr; }

void IOperand::notify() { reportMisuse("IOperand::notify()  base class does nothing", kSource, __LINE__); }

void IOperand::removeAllControlLinkObservers()
{
    reportMisuse("IOperand::removeAllControlLinkObservers()  base class does nothing", kSource, __LINE__);
}

void IOperand::removeControlLinkObserver(IControlLinkObserver*) { TCSI::assertFailed(kSource, 328); }

void IOperand::reset() { reportMisuse("IOperand::reset()  base class does nothing", kSource, __LINE__); }

bool IOperand::resolveReferenceInformation(
    const CElementPointer& position, const CElementPointer& other, bool move, bool mirror)
{
    bool ok = true;
    for (const RcOperandPtr& child : mChildren) {
        if (child && !child->resolveReferenceInformation(position, other, move, mirror))
            ok = false;
    }
    return ok;
}

bool IOperand::resolveReverseReferenceInformation()
{
    bool ok = true;
    for (const RcOperandPtr& child : mChildren) {
        if (child && !child->resolveReverseReferenceInformation())
            ok = false;
    }
    return ok;
}

void IOperand::setElementPointer(const CElementPointer&)
{
    reportMisuse("IOperand::setElementPointer()  override needed!", kSource, __LINE__);
}

bool IOperand::setOldParameter(PARI::CParameter*) { return false; }

void IOperand::attachToTree(AElement* element)
{
    for (const RcOperandPtr& child : mChildren) {
        if (child)
            child->attachToTree(element);
    }
}

void IOperand::setParameter(const PARI::CParameterPtr&)
{
    reportMisuse("IOperand::setParameter()  override needed!", kSource, __LINE__);
}

void IOperand::update() { reportMisuse("IOperand::update()  override needed!", kSource, __LINE__); }

RcOperandPtr IOperand::getOperand(std::size_t index) const
{
    return index < mChildren.size() ? mChildren[index] : RcOperandPtr();
}

bool IOperand::getOperandValue(std::size_t index, double& out) const
{
    if (index >= mChildren.size() || !mChildren[index])
        return false;
    mChildren[index]->getValue(out);
    return true;
}

void IOperand::addOperand(RcOperandPtr operand)
{
    if (operand && mChildren.size() < getOperandCount())
        mChildren.push_back(std::move(operand));
}

void IOperand::setOperand(std::size_t index, RcOperandPtr operand)
{
    if (!operand)
        return;
    if (mChildren.size() <= index)
        mChildren.resize(index + 1);
    mChildren[index] = std::move(operand);
}

} // namespace USP
