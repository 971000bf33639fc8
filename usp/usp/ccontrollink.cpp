#include "usp/usp/ccontrollink.h"

#include "trace/seri/iinputstreamer.h"
#include "usp/usp/icontrollinkobserver.h"
#include "usp/usp/usptrace.h"

#include <algorithm>
#include <string>

namespace USP {

CControlLink::CControlLink(const PARI::CParameterPtr& parameter)
    : m_parameter(parameter)
{
}

CControlLink::~CControlLink() = default;

const char* CControlLink::getClassName() const
{
    return getOperationTypeInfo(eControl).typeName;
}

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
    removeControlLinkObserver(observer);
    m_observers.push_back(observer);
}

bool CControlLink::acceptsOperandType(std::int32_t) const
{
    return false;
}

std::uint32_t CControlLink::getOperandCount() const
{
    return getOperationTypeInfo(static_cast<EOperationType>(getType())).operandCount;
}

PARI::CParameterPtr CControlLink::getOldParameter() const
{
    return m_oldParameter;
}

std::int32_t CControlLink::getType() const
{
    return eControl;
}

PARI::CParameterPtr CControlLink::getParameter()
{
    return m_parameter;
}

bool CControlLink::getValue(double& out)
{
    out = 0.0;
    if (!m_parameter.hasValue(PARI::LAYER_TEMP, true))
        return false;
    const PARI::CVariant* value = m_parameter->getValue(PARI::LAYER_TEMP, true);
    if (value == nullptr || !(value->isBool() || value->isNumeric()))
        return false;
    out = value->getDouble();
    return true;
}

bool CControlLink::isComplete()
{
    return !m_parameter.isNull();
}

RcOperandPtr CControlLink::clone() const
{
    return RcOperandPtr(new CControlLink(m_parameter));
}

void CControlLink::notify()
{
    if (m_parameter.isNull())
        return;
    const PARI::PARAM_ID id = m_parameter->getId();
    // An observer may leave the list while it is told.
    const std::vector<IControlLinkObserver*> observers = m_observers;
    for (IControlLinkObserver* observer : observers) {
        if (observer != nullptr)
            observer->onControlLinkChanged(id);
    }
}

void CControlLink::removeAllControlLinkObservers()
{
    m_observers.clear();
}

void CControlLink::removeControlLinkObserver(IControlLinkObserver* observer)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end())
        m_observers.erase(it);
}

bool CControlLink::setOldParameter(PARI::CParameter* parameter)
{
    m_oldParameter.reset(parameter != nullptr ? parameter->clone() : nullptr);
    return true;
}

void CControlLink::setParameter(const PARI::CParameterPtr& parameter)
{
    m_parameter = parameter;
}

} // namespace USP
