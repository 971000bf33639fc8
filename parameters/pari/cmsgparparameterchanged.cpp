#include "parameters/pari/cmsgparparameterchanged.h"

#include "frame/bti/cmutex.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paritrace.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tcsiassert.h"

#include <array>
#include <atomic>

namespace PARI {

namespace {

    // The latest published parameter of every id, with a mutex of its own: the
    // channel's lock is taken before it. Never destroyed, so that no exit order
    // can hand a parameter back to its pool late.
    struct CLatestValues {
        BTI::CMutex lock;
        std::array<CParameterPtr, kParameterSlots> values;
    };

    // The publication each id was last told for: a reader in a control cycle
    // tells a value once, not at every read.
    std::array<std::atomic<const CParameter*>, kParameterSlots> gToldLatest {};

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
    for (std::atomic<const CParameter*>& told : gToldLatest)
        told.store(nullptr);
}

namespace {

    constexpr std::size_t kToldLength = 40;

    // Read with the variant's reader; a value that is there but does not
    // read is told to the reader's area.
    template <class T, class Read>
    bool readChecked(const CVariant* value, PARAM_ID id, T& out, TCSI::CTraceArea* area, const char* kind, Read read,
        const CParameter* latest = nullptr)
    {
        if (value == nullptr || value->isEmpty())
            return false;
        std::atomic<const CParameter*>* told = latest != nullptr ? &gToldLatest[static_cast<std::size_t>(id)] : nullptr;
        if (read(*value, out)) {
            if (told != nullptr && told->load(std::memory_order_relaxed) != nullptr)
                told->store(nullptr);
            return true;
        }
        // Only a reader that tells marks the publication as told.
        if (area == nullptr || !area->isEnabled(TCSI::eTraceError))
            return false;
        if (told != nullptr && told->exchange(latest) == latest)
            return false;
        std::string text;
        value->toText(text);
        if (text.size() > kToldLength)
            text = text.substr(0, kToldLength) + "...";
        area->traceText(TCSI::eTraceError,
            std::string(getParameterName(id)) + " holds no " + kind + " (" + text + "): ignored");
        return false;
    }

    template <class T, class Read>
    bool latestValue(PARAM_ID id, T& out, TCSI::CTraceArea* area, const char* kind, Read read)
    {
        // Held while it is read: a newer publication frees the old one.
        const CParameterPtr latest = getParameter(id);
        return !latest.isNull()
            && readChecked(latest->getValue(LAYER_TEMP, true), id, out, area, kind, read, latest.get());
    }

    constexpr auto kReadInt = [](const CVariant& v, std::int32_t& out) { return v.readInt(out); };
    constexpr auto kReadFloat = [](const CVariant& v, float& out) { return v.readFloat(out); };

} // namespace

bool getIntParameterValue(PARAM_ID id, std::int32_t& value, TCSI::CTraceArea* area)
{
    return latestValue(id, value, area, "32-bit integer", kReadInt);
}

bool getBoolParameterValue(PARAM_ID id, bool& value, TCSI::CTraceArea* area)
{
    return latestValue(id, value, area, "flag", [](const CVariant& v, bool& out) { return v.readBool(out); });
}

bool getFloatParameterValue(PARAM_ID id, float& value, TCSI::CTraceArea* area)
{
    return latestValue(id, value, area, "finite number", kReadFloat);
}

bool getDoubleParameterValue(PARAM_ID id, double& value, TCSI::CTraceArea* area)
{
    return latestValue(
        id, value, area, "finite number", [](const CVariant& v, double& out) { return v.readDouble(out); });
}

bool getStringParameterValue(PARAM_ID id, std::string& value, TCSI::CTraceArea* area)
{
    return latestValue(id, value, area, "text", [](const CVariant& v, std::string& out) { return v.readString(out); });
}

bool readIntValue(const CVariant* value, PARAM_ID id, std::int32_t& out, TCSI::CTraceArea* area)
{
    return readChecked(value, id, out, area, "32-bit integer", kReadInt);
}

bool readFloatValue(const CVariant* value, PARAM_ID id, float& out, TCSI::CTraceArea* area)
{
    return readChecked(value, id, out, area, "finite number", kReadFloat);
}

} // namespace PARI
