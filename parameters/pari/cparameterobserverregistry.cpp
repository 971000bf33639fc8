/*
 * Each parameter id has a singly linked list of observers, and a notification walks the list of
 * its id in order. The two optional bridges are message receivers that pass an incoming parameter
 * into that same walk. They are subscribed to exactly the ids whose list is not empty: addObserver
 * and removeObserver keep this true at the first and last node, and switchAdapter catches up when
 * a bridge is created later. The registry owns the nodes and bridges but not the observers, so an
 * observer has to be removed before it is destroyed. Nothing is locked.
 */
#include "parameters/pari/cparameterobserverregistry.h"

#include "parameters/pari/clinknode.h"
#include "parameters/pari/iparamobserver.h"
#include "trace/tcsi/tcsiassert.h"

namespace PARI {

// Null is reported but still stored; addObserver turns it away before a node is made.
CLinkNode::CLinkNode(IParamObserver* theObserver)
    : observer(theObserver)
{
    if (theObserver == nullptr)
        TCSI::assertFailed("clinknode", 49);
}

// Both bridges hand the message's parameter to the registry's observers,
// on the thread that switched them on.
class CParameterObserverRegistry::CMsgPARChangeAdapter : public CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
public:
    explicit CMsgPARChangeAdapter(CParameterObserverRegistry& registry)
        : mRegistry(registry)
    {
    }
    // A change request arrives at the observers as onParameterChanged, just like a notification.
    // The increment handler is reached only through notifyParameterIncrement.
    void onMessage(const CMsgPARChangeParameter& message) override
    {
        mRegistry.notifyParameterChanged(message.getParameter());
    }

private:
    // A plain reference is enough, because the registry owns the adapter and ends it in its own
    // destructor.
    CParameterObserverRegistry& mRegistry;
};

class CParameterObserverRegistry::CMsgPARChangedAdapter
    : public CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    explicit CMsgPARChangedAdapter(CParameterObserverRegistry& registry)
        : mRegistry(registry)
    {
    }
    void onMessage(const CMsgPARParameterChanged& message) override
    {
        mRegistry.notifyParameterChanged(message.getParameter());
    }

private:
    CParameterObserverRegistry& mRegistry;
};

CParameterObserverRegistry::CParameterObserverRegistry() = default;

CParameterObserverRegistry::~CParameterObserverRegistry()
{
    // The bridges leave every id first, so no handler sees a freed node.
    mChangeAdapter.reset();
    mChangedAdapter.reset();
    for (CLinkNode*& head : mHeads) {
        while (head != nullptr) {
            // Read before the delete, since the node's link is gone afterwards.
            CLinkNode* next = head->next;
            delete head;
            head = next;
        }
    }
}

bool CParameterObserverRegistry::addObserver(std::int32_t id, IParamObserver* observer)
{
    // The test for kNoParameter comes first, so that id is refused without reaching
    // checkParameterSlot.
    if (id == kNoParameter || !checkParameterSlot(id, "CParameterObserverRegistry"))
        return false;
    if (observer == nullptr) {
        TCSI::assertFailed("clinknode", 49);
        return false;
    }
    // A reference to the array slot, so that assigning head below changes the list itself.
    CLinkNode*& head = mHeads[static_cast<std::size_t>(id)];
    CLinkNode* last = nullptr;
    // One pass does two jobs: it finds an observer that is already listed and otherwise stops with
    // last at the tail, where the new node goes.
    for (CLinkNode* node = head; node != nullptr; node = node->next) {
        if (node->observer == observer)
            return true;
        last = node;
    }
    auto* node = new CLinkNode(observer);
    // A list that already had a node has its id subscribed, so only the first node goes on to
    // subscribeAdapters.
    if (last != nullptr) {
        last->next = node;
        return true;
    }
    head = node;
    subscribeAdapters(id, true);
    return true;
}

bool CParameterObserverRegistry::removeObserver(std::int32_t id, IParamObserver* observer)
{
    if (id == kNoParameter || !checkParameterSlot(id, "CParameterObserverRegistry"))
        return false;
    CLinkNode*& head = mHeads[static_cast<std::size_t>(id)];
    CLinkNode* previous = nullptr;
    for (CLinkNode* node = head; node != nullptr; previous = node, node = node->next) {
        if (node->observer != observer)
            continue;
        // Without a previous node the head itself moves on. With A and B listed, removing A makes
        // B the head; removing B then empties the list, and the bridges leave the id.
        if (previous != nullptr)
            previous->next = node->next;
        else
            head = node->next;
        delete node;
        if (head == nullptr)
            subscribeAdapters(id, false);
        return true;
    }
    return false;
}

std::vector<IParamObserver*> CParameterObserverRegistry::getObservers(std::int32_t id) const
{
    std::vector<IParamObserver*> observers;
    // A query with an id out of range just gives an empty list, without the report that
    // checkParameterSlot is there for.
    if (id < 0 || id >= kParameterSlots)
        return observers;
    for (const CLinkNode* node = mHeads[static_cast<std::size_t>(id)]; node != nullptr; node = node->next)
        observers.push_back(node->observer);
    return observers;
}

template <class Call> void CParameterObserverRegistry::notify(const CParameterPtr& parameter, Call call)
{
    if (parameter.isNull()) {
        TCSI::assertFailed("cparameter", 616);
        return;
    }
    const std::int32_t id = parameter->getId();
    if (!checkParameterSlot(id, "CParameterObserverRegistry"))
        return;
    // An observer may remove itself from its handler: the next one is taken
    // before it runs.
    for (CLinkNode* node = mHeads[static_cast<std::size_t>(id)]; node != nullptr;) {
        CLinkNode* next = node->next;
        call(*node->observer, parameter);
        node = next;
    }
}

void CParameterObserverRegistry::notifyParameterChanged(const CParameterPtr& parameter)
{
    notify(parameter, [](IParamObserver& observer, const CParameterPtr& p) { observer.onParameterChanged(p); });
}

void CParameterObserverRegistry::notifyParameterIncrement(const CParameterPtr& parameter)
{
    notify(parameter, [](IParamObserver& observer, const CParameterPtr& p) { observer.onParameterIncrement(p); });
}

void CParameterObserverRegistry::subscribeAdapters(std::int32_t id, bool on)
{
    // A bridge that is switched off is skipped here; it picks up the observed ids in switchAdapter
    // when it is switched on.
    if (mChangeAdapter)
        mChangeAdapter->listenToParameter(id, on);
    if (mChangedAdapter)
        mChangedAdapter->listenToParameter(id, on);
}

// The result says whether a bridge was newly created, which listenToParameterChanges needs to
// replay the latest values once and not on a repeated call.
template <class Adapter> bool CParameterObserverRegistry::switchAdapter(std::unique_ptr<Adapter>& adapter, bool on)
{
    if (!on) {
        adapter.reset();
        return false;
    }
    if (adapter)
        return false;
    adapter = std::make_unique<Adapter>(*this);
    for (std::int32_t id = 0; id < kParameterSlots; ++id) {
        if (hasObservers(id))
            adapter->listenToParameter(id, true);
    }
    return true;
}

void CParameterObserverRegistry::listenToChangeRequests(bool on) { switchAdapter(mChangeAdapter, on); }

void CParameterObserverRegistry::listenToParameterChanges(bool on)
{
    if (!switchAdapter(mChangedAdapter, on))
        return;
    // The observers start from the values published so far.
    for (std::int32_t id = 0; id < kParameterSlots; ++id) {
        if (!hasObservers(id))
            continue;
        // Holds its own reference, so the parameter outlives the handlers even if the table gets a
        // newer one meanwhile.
        const CParameterPtr latest = PARI::getParameter(id);
        if (!latest.isNull())
            notifyParameterChanged(latest);
    }
}

bool CParameterObserverRegistry::hasObservers(std::int32_t id) const
{
    // The range check has to come first, as it guards the array index.
    return hasParameterSlot(id) && mHeads[static_cast<std::size_t>(id)] != nullptr;
}

} // namespace PARI
