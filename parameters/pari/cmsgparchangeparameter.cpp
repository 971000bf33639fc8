/*
 * Sends requests that ask a parameter's owner for a new value. The senders build or clone a
 * parameter of their own and pass it to sendNew, which wraps it in a message and answers through a
 * flag whether it was delivered. On dispatch the message goes to the receivers of the parameter's
 * id. An increment starts from the latest published value, so it does nothing until the id has
 * been announced.
 */
#include "parameters/pari/cmsgparchangeparameter.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paritrace.h"
#include "trace/tcsi/tcsiassert.h"

#include <limits>

namespace PARI {

using CSender = CMsgPARChangeParameter::CMsgPARChangeParameterSender;

bool CMsgPARChangeParameter::dispatchToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target)
{
    // A request read without its parameter (a PC's message on port 6) is
    // refused, not a fault of the program.
    if (mParameter.isNull()) {
        traceError(std::string(kClassName) + " without a parameter reaches nobody");
        return false;
    }
    return deliverToId(target);
}

void CMsgPARChangeParameter::traceSend(TCSI::CTraceArea& area)
{
    traceParameterMessage(*this, mParameter.get(), area, TCSI::eKindDefault, false);
}

bool CSender::sendNew(CParameter* parameter)
{
    // Freed here should no message be had.
    const CParameterPtr held(parameter);
    bool delivered = false;
    sendMessage(CMsgPARChangeParameter::create(true, parameter), nullptr, &delivered);
    return delivered;
}

bool CSender::send(const CParameterPtr& parameter)
{
    ZEL_ASSERT(!parameter.isNull());
    if (parameter.isNull())
        return false;
    return sendNew(parameter->clone());
}

bool CSender::sendAll(const CRwParamSet& set)
{
    bool all = true;
    // A member that nobody takes does not end the loop; the later ones are still sent.
    for (const auto& [id, member] : set.getMembers()) {
        if (member != nullptr && !send(CParameterPtr(member)))
            all = false;
    }
    return all;
}

bool CSender::sendDefault(std::int32_t id, CVariant* value)
{
    if (!checkParameterSlot(id, CMsgPARChangeParameter::kClassName)) {
        // Nobody holds the value yet.
        value->addRef();
        value->release();
        return false;
    }
    return sendNew(new CParameter(static_cast<PARAM_ID>(id), value));
}

bool CSender::sendInt(std::int32_t id, std::int32_t value) { return sendDefault(id, new CVariant(value)); }

bool CSender::sendFloat(std::int32_t id, float value) { return sendDefault(id, new CVariant(value)); }

bool CSender::sendBool(std::int32_t id, bool value) { return sendDefault(id, new CVariant(value)); }

template <class T> void CSender::increment(std::int32_t id, T delta)
{
    const CParameterPtr latest = PARI::getParameter(id);
    if (latest.isNull())
        return;
    // Falls through from Temp to User to Default, so the delta is added to the value in force.
    const CVariant* value = latest->getValue(LAYER_TEMP, true);
    if (value == nullptr || !value->isNumeric())
        return;
    CVariant* next;
    if constexpr (std::is_same_v<T, float>) {
        next = new CVariant(value->getFloat() + delta);
    } else {
        // Saturates instead of wrapping.
        const std::int64_t sum = static_cast<std::int64_t>(value->getInt()) + delta;
        // The sum is formed in 64 bits: 2147483647 + 1 gives 2147483648 there and is then cut to
        // 2147483647.
        const std::int64_t low = std::numeric_limits<std::int32_t>::min();
        const std::int64_t high = std::numeric_limits<std::int32_t>::max();
        next = new CVariant(static_cast<std::int32_t>(sum < low ? low : sum > high ? high : sum));
    }
    // The published parameter is shared, so a clone is changed. Clamping comes first because
    // setTempValue drops an out-of-range value when both a dynamic limit and a Temp value are
    // there, and the request would then carry the old value.
    CParameter* request = latest->clone();
    request->clampToLimits(next);
    request->setTempValue(next);
    sendNew(request);
}

void CSender::sendIncrement(std::int32_t id, std::int32_t delta) { increment(id, delta); }

void CSender::sendIncrement(std::int32_t id, float delta) { increment(id, delta); }

} // namespace PARI
