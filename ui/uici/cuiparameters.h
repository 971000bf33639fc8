#pragma once

#include "frame/bti/numerichelpers.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparaminfo.h"
#include "ui/uici/cuigenericparamadapter.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uici/uiciparamreads.h"

#include <cstdint>
#include <map>
#include <string>

namespace UICI {

// The adapters of a window or a sub-application by parameter id, without
// a reference: it hands each the published changes of its id on the thread
// that built the map (the UI thread) and sends their change requests.
template <class A>
class CUIParameterMap : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                        public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    CUIParameterMap() = default;
    // Every adapter is detached: it sends nothing any more.
    ~CUIParameterMap() override
    {
        for (auto& [id, adapter] : mAdapters)
            adapter->setOwner(nullptr);
        mAdapters.clear();
    }
    CUIParameterMap(const CUIParameterMap&) = delete;
    CUIParameterMap& operator=(const CUIParameterMap&) = delete;

    // Called by the adapter's destructor.
    void removeAdapter(A* adapter)
    {
        const std::int32_t id = adapter->getParameterId();
        auto found = mAdapters.find(id);
        if (found == mAdapters.end() || found->second != adapter)
            return;
        listenToParameter(id, false);
        mAdapters.erase(found);
    }

    // A change request by the parameter's declared type.
    void sendChange(std::int32_t id, float value)
    {
        switch (PARI::getParameterType(id)) {
        case PARI::BOOL:
            sendBool(id, value > 0);
            break;
        case PARI::LONG:
            sendInt(id, BTI::saturatedInt32(value));
            break;
        default:
            sendFloat(id, value);
            break;
        }
    }

    std::size_t getAdapterCount() const { return mAdapters.size(); }

    void onMessage(const PARI::CMsgPARParameterChanged& message) override
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        if (!parameter)
            return;
        auto found = mAdapters.find(parameter->getId());
        if (found == mAdapters.end() || ParamReads::repeats(found->second->getParameter(), parameter))
            return;
        found->second->onParameter(parameter);
    }

protected:
    A* find(std::int32_t id) const
    {
        auto found = mAdapters.find(id);
        return found != mAdapters.end() ? found->second : nullptr;
    }
    // Stores a new adapter, listens to its id and makes it current at once.
    A* adopt(A* adapter)
    {
        const std::int32_t id = adapter->getParameterId();
        adapter->setOwner(static_cast<typename A::TOwner*>(this));
        mAdapters[id] = adapter;
        listenToParameter(id, true);
        if (const PARI::CParameterPtr latest = PARI::getParameter(id))
            adapter->onParameter(latest);
        return adapter;
    }

private:
    std::map<std::int32_t, A*> mAdapters;
};

class CUIParameters : public CUIParameterMap<CUIParamAdapter> {
public:
    // Made on the first request.
    CUIParamAdapter* getParamAdapter(std::int32_t id);
    // The latest published value of the id.
    PARI::CParameterPtr getParameter(std::int32_t id) const { return PARI::getParameter(id); }
};

class CUIGenericParameters : public CUIParameterMap<CUIGenericParamAdapter> {
public:
    // Made on the first request; an adapter keeps the format it was made
    // with.
    CUIGenericParamAdapter* getParamAdapter(std::int32_t id, const std::string& format);
};

} // namespace UICI
