#include "parameters/pari/cmsgparparameterchanged.h"

#include "frame/bti/cmutex.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paritrace.h"
#include "trace/tcsi/tcsiassert.h"

#include <array>

namespace PARI {

namespace {

    // The latest published parameter of every id, with a mutex of its own: the
    // channel's lock is taken before it. Never destroyed, so that no exit order
    // can hand a parameter back to its pool late.
    struct CLatestValues {
        BTI::CMutex lock;
        std::array<CParameterPtr, kParameterSlots> values;
    };

    CLatestValues& latestValues()
    {
        static CLatestValues* const table = new CLatestValues();
        return *table;
    }

} // namespace

bool CMsgPARParameterChanged::dispatchToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target)
{
    // As a request without its parameter: the table is left alone.
    if (mParameter.isNull()) {
        traceError(std::string(kClassName) + " without a parameter reaches nobody");
        return false;
    }
    const std::int32_t id = mParameter->getId();
    if (!checkParameterSlot(id, kClassName))
        return false;
    {
        CLatestValues& table = latestValues();
        BTI::CScopedLock guard(table.lock);
        CParameterPtr& entry = table.values[static_cast<std::size_t>(id)];
        // A second delivery of the same message leaves the entry as it is.
        if (entry.get() != mParameter.get())
            entry = mParameter;
    }
    return deliverToId(target);
}

void CMsgPARParameterChanged::traceSend(TCSI::CTraceArea& area)
{
    traceParameterMessage(*this, mParameter.get(), area, TCSI::eKindOut, true);
}

std::uint32_t CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(const CParameterPtr& parameter)
{
    ZEL_ASSERT(!parameter.isNull());
    if (parameter.isNull())
        return 0;
    const CParameterPtr copy(parameter->clone());
    return sendMessage(CMsgPARParameterChanged::create(true, copy.get()));
}

void CMsgPARParameterChanged::CMsgPARParameterChangedSender::sendAll(const CRwParamSet& set)
{
    for (const auto& [id, member] : set.getMembers()) {
        if (member != nullptr)
            send(CParameterPtr(member));
    }
}

CParameterPtr getParameter(std::int32_t id)
{
    if (!checkParameterSlot(id, "getParameter"))
        return CParameterPtr();
    CLatestValues& table = latestValues();
    BTI::CScopedLock guard(table.lock);
    return table.values[static_cast<std::size_t>(id)];
}

void resetLatestValues()
{
    std::array<CParameterPtr, kParameterSlots> old;
    {
        CLatestValues& table = latestValues();
        BTI::CScopedLock guard(table.lock);
        old.swap(table.values);
    }
}

namespace {

    // The effective value of the latest published parameter, when it holds one.
    template <class T, class Get> bool latestValue(PARAM_ID id, T& out, Get get)
    {
        const CParameterPtr latest = getParameter(id);
        if (latest.isNull())
            return false;
        const CVariant* value = latest->getValue(LAYER_TEMP, true);
        if (value == nullptr || value->isEmpty() || !value->convertsTo(LONG))
            return false;
        out = get(*value);
        return true;
    }

} // namespace

bool getIntParameterValue(PARAM_ID id, std::int32_t& value)
{
    return latestValue(id, value, [](const CVariant& v) { return v.getInt(); });
}

bool getBoolParameterValue(PARAM_ID id, bool& value)
{
    return latestValue(id, value, [](const CVariant& v) { return v.getBool(); });
}

} // namespace PARI
