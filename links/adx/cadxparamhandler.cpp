#include "links/adx/cadxparamhandler.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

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

namespace {
    // Blanks around a value are allowed: the machine's own value texts end
    // in one.
    std::string trimmed(const std::string& text)
    {
        const char* blanks = " \t\r\n";
        const std::size_t first = text.find_first_not_of(blanks);
        if (first == std::string::npos)
            return {};
        return text.substr(first, text.find_last_not_of(blanks) - first + 1);
    }

    std::optional<std::int32_t> wholeInt(const std::string& text)
    {
        if (text.empty())
            return std::nullopt;
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (errno != 0 || end != text.c_str() + text.size() || value < std::numeric_limits<std::int32_t>::min()
            || value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }

    std::optional<float> wholeFloat(const std::string& text)
    {
        if (text.empty())
            return std::nullopt;
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size() || !std::isfinite(value) || !std::isfinite(static_cast<float>(value)))
            return std::nullopt;
        return static_cast<float>(value);
    }

    // Within the limits the id's owner last published, where it did.
    bool withinLimits(std::int32_t id, float value)
    {
        PARI::CParameterPtr latest = PARI::getParameter(id);
        if (latest.isNull())
            return true;
        const PARI::CVariant* low = latest->getMinValue();
        const PARI::CVariant* high = latest->getMaxValue();
        return (low == nullptr || !low->isNumeric() || value >= low->getFloat())
            && (high == nullptr || !high->isNumeric() || value <= high->getFloat());
    }
} // namespace

CADXParamHandler::EChange CADXParamHandler::changeParameter(std::int32_t id, const std::string& text)
{
    const std::string value = trimmed(text);
    PARI::CVariant* variant = nullptr;
    switch (PARI::getParameterType(id)) {
    case PARI::BOOL:
        if (value != "true" && value != "false")
            return EChange::eBadValue;
        variant = new PARI::CVariant(value == "true");
        break;
    case PARI::LONG: {
        const std::optional<std::int32_t> number = wholeInt(value);
        if (!number || !withinLimits(id, static_cast<float>(*number)))
            return EChange::eBadValue;
        variant = new PARI::CVariant(*number);
        break;
    }
    case PARI::FLOAT: {
        const std::optional<float> number = wholeFloat(value);
        if (!number || !withinLimits(id, *number))
            return EChange::eBadValue;
        variant = new PARI::CVariant(*number);
        break;
    }
    case PARI::STRING:
        variant = new PARI::CVariant(text);
        break;
    default:
        return EChange::eUnknownId;
    }
    PARI::CParameterPtr parameter(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), variant));
    send(parameter);
    return EChange::eSent;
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
