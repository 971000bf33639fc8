#include "links/adx/cadxparamhandler.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"

#include <cstdlib>

namespace ADX {

void CADXParamHandler::subscribe(std::int32_t id)
{
    {
        std::lock_guard<std::mutex> lock(mSubscribedLock);
        mSubscribed.insert(id);
    }
    listenToParameter(id, true);
}

void CADXParamHandler::unsubscribe(std::int32_t id)
{
    listenToParameter(id, false);
    std::lock_guard<std::mutex> lock(mSubscribedLock);
    mSubscribed.erase(id);
}

bool CADXParamHandler::isSubscribed(std::int32_t id) const
{
    std::lock_guard<std::mutex> lock(mSubscribedLock);
    return mSubscribed.contains(id);
}

bool CADXParamHandler::changeParameter(std::int32_t id, const std::string& text)
{
    PARI::CVariant* value = nullptr;
    switch (PARI::getParameterType(id)) {
    case PARI::BOOL:
        value = new PARI::CVariant(text == "true");
        break;
    case PARI::LONG:
        value = new PARI::CVariant(static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10)));
        break;
    case PARI::FLOAT:
        value = new PARI::CVariant(static_cast<float>(std::strtod(text.c_str(), nullptr)));
        break;
    case PARI::STRING:
        value = new PARI::CVariant(text);
        break;
    default:
        return false;
    }
    PARI::CParameterPtr parameter(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value));
    send(parameter);
    return true;
}

void CADXParamHandler::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    if (mObserver == nullptr)
        return;
    PARI::CParameterPtr parameter = message.getParameter();
    if (parameter && parameter.hasValue() && isSubscribed(parameter->getId()))
        mObserver->onParameterChanged(parameter);
}

} // namespace ADX
