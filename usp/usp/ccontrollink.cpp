/*
 * Ties an operand to a live parameter: getValue() asks the parameter each time and caches nothing,
 * and notify() passes the parameter's id to the registered observers. The list holds plain
 * pointers, so an observer has to be removed before it is destroyed. Replacing the parameter does
 * not call notify(); that is left to the caller.
 */
#include "usp/usp/ccontrollink.h"

#include "trace/seri/iinputstreamer.h"
#include "usp/usp/icontrollinkobserver.h"
#include "usp/usp/usptrace.h"

#include <algorithm>
#include <string>

namespace USP {

CControlLink::CControlLink(const PARI::CParameterPtr& parameter)
    : mParameter(parameter)
{
}

CControlLink::~CControlLink() = default;

const char* CControlLink::getClassName() const { return getOperationTypeInfo(eControl).typeName; }

void CControlLink::describe(SERI::ISerContext&)
{
    reportMisuse("CControlLink::describe()  base class does nothing", "ccontrollink", __LINE__);
}

void CControlLink::readFrom(SERI::IInputStreamer& streamer)
{
    traceText(TCSI::eTraceError, std::string(getClassName()) + " has no stored form; the operand is not read");
    streamer.reportBadFormat(getClassName());
}

void CControlLink::addControlLinkObserver(IControlLinkObserver* observer)
{
    // Removing first turns a second registration into a move to the end: adding A, B, A leaves B,
    // A.
    removeControlLinkObserver(observer);
    mObservers.push_back(observer);
}

bool CControlLink::acceptsOperandType(std::int32_t) const { return false; }

std::uint32_t CControlLink::getOperandCount() const
{
    // Looked up through the virtual getType(), so a derived link with its own type gets its own
    // table entry.
    return getOperationTypeInfo(static_cast<EOperationType>(getType())).operandCount;
}

PARI::CParameterPtr CControlLink::getOldParameter() const { return mOldParameter; }

std::int32_t CControlLink::getType() const { return eControl; }

PARI::CParameterPtr CControlLink::getParameter() { return mParameter; }

bool CControlLink::getValue(double& out)
{
    // Set before the checks, so a failed call leaves 0.0 and not the caller's earlier number.
    out = 0.0;
    if (!mParameter.hasValue(PARI::LAYER_TEMP, true))
        return false;
    const PARI::CVariant* value = mParameter->getValue(PARI::LAYER_TEMP, true);
    if (value == nullptr || !(value->isBool() || value->isNumeric()))
        return false;
    out = value->getDouble();
    return true;
}

bool CControlLink::isComplete() { return !mParameter.isNull(); }

RcOperandPtr CControlLink::clone() const { return RcOperandPtr(new CControlLink(mParameter)); }

void CControlLink::notify()
{
    if (mParameter.isNull())
        return;
    // Taken once before the loop: an observer that replaces the parameter does not change the id
    // the others are told.
    const PARI::PARAM_ID id = mParameter->getId();
    // An observer may leave the list while it is told.
    const std::vector<IControlLinkObserver*> observers = mObservers;
    // An observer removed during the round, but standing later in the copy, is still called, so it
    // has to live until the round ends.
    for (IControlLinkObserver* observer : observers) {
        if (observer != nullptr)
            observer->onControlLinkChanged(id);
    }
}

void CControlLink::removeAllControlLinkObservers() { mObservers.clear(); }

void CControlLink::removeControlLinkObserver(IControlLinkObserver* observer)
{
    auto it = std::find(mObservers.begin(), mObservers.end(), observer);
    if (it != mObservers.end())
        mObservers.erase(it);
}

bool CControlLink::setOldParameter(PARI::CParameter* parameter)
{
    // The clone is a snapshot that later changes to the live parameter do not reach; null clears
    // the kept one.
    mOldParameter.reset(parameter != nullptr ? parameter->clone() : nullptr);
    return true;
}

void CControlLink::setParameter(const PARI::CParameterPtr& parameter) { mParameter = parameter; }

} // namespace USP
