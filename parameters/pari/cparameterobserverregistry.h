#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparametermessage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace PARI {

class CLinkNode;
class IParamObserver;

// The observers of single parameters, per id in the order they were added,
// and two optional bridges that feed them from the per-id messages: change
// requests or change notifications. Used on one thread, its owner's, which
// is also the thread of the bridges.
class CParameterObserverRegistry {
public:
    CParameterObserverRegistry();
    // Frees every node and ends both bridges.
    ~CParameterObserverRegistry();
    CParameterObserverRegistry(const CParameterObserverRegistry&) = delete;
    CParameterObserverRegistry& operator=(const CParameterObserverRegistry&) = delete;

    // False for id -1 and an id without a slot; true when the observer is
    // in the id's list afterwards (also when it already was). The first
    // observer of an id subscribes the bridges to it.
    bool addObserver(std::int32_t id, IParamObserver* observer);
    // Whether it was found and removed; the last one of an id unsubscribes
    // the bridges from it.
    bool removeObserver(std::int32_t id, IParamObserver* observer);

    // On the calling thread, each observer of the parameter's id in turn.
    void notifyParameterChanged(const CParameterPtr& parameter);
    void notifyParameterIncrement(const CParameterPtr& parameter);

    // On: a bridge from the change requests of every observed id (once);
    // off: the bridge ends.
    void listenToChangeRequests(bool on);
    // On: a bridge from the notifications of every observed id (once),
    // and each observer hears the latest published value of its id at once.
    void listenToParameterChanges(bool on);

    bool hasObservers(std::int32_t id) const;
    // The observers of the id in the order they are notified.
    std::vector<IParamObserver*> getObservers(std::int32_t id) const;

private:
    class CMsgPARChangeAdapter;
    class CMsgPARChangedAdapter;

    void subscribeAdapters(std::int32_t id, bool on);
    // On: a new adapter subscribed to every observed id (true); off, or
    // when there is one already, false.
    template <class Adapter> bool switchAdapter(std::unique_ptr<Adapter>& adapter, bool on);
    template <class Call> void notify(const CParameterPtr& parameter, Call call);

    std::array<CLinkNode*, kParameterSlots> mHeads {};
    std::unique_ptr<CMsgPARChangeAdapter> mChangeAdapter;
    std::unique_ptr<CMsgPARChangedAdapter> mChangedAdapter;
};

} // namespace PARI
