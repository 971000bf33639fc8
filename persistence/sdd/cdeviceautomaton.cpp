#include "persistence/sdd/cdeviceautomaton.h"

#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace SDD {

namespace {
    constexpr const char* kSource = "cdeviceautomaton";

    bool isRequest(OMEventId id)
    {
        switch (id) {
        case evSDDCreateFolder::kId:
        case evSDDOpenCatalog::kId:
        case evSDDOpenCatalogPF::kId:
        case evSDDOpenReader::kId:
        case evSDDOpenWriter::kId:
        case evSDDCreateEntry::kId:
        case evSDDdeleteFolder::kId:
        case evSDDdeleteEntry::kId:
        case evSDDChangeCatalogEntry::kId:
        case evSDDMakeUniqueName::kId:
        case evSDDChangeCatalogFolder::kId:
            return true;
        default:
            return false;
        }
    }
} // namespace

// ROOT { alive { passive, active } }: entering alive chooses by the
// provider's availability.
struct CDeviceAutomaton::Chart : OMChart<CDeviceAutomaton, Chart> {
    using OMChart::OMChart;

    class CDeviceAutomaton_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CDeviceAutomaton_alive : public Composite {
    public:
        using Composite::Composite;
        void enterDefault() override
        {
            enterState();
            const TProviderPtr provider = o().provider();
            if (provider && provider->isAvailable()) {
                chart().active.enterDefault();
                return;
            }
            o().setProvider(nullptr);
            chart().passive.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evSDDregisterObserver::kId)
                return OMTakeResult::NotConsumed;
            auto& e = static_cast<evSDDregisterObserver&>(ev);
            o().updateObserver(e.mObserver, e.mAdd);
            return OMTakeResult::Consumed;
        }
    };

    class CDeviceAutomaton_passive : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evSDDActivate::kId) {
                auto& e = static_cast<evSDDActivate&>(ev);
                if (o().provider() || !e.mProvider || e.mProvider->getName() != o().m_name)
                    TCSI::assertFailed(kSource, __LINE__);
                SDDI::ILogicDeviceProvider* next = e.mProvider.get();
                return go(chart().active, [this, next] { o().setProvider(next); });
            }
            if (ev.getId() == evSDDPassivate::kId)
                return OMTakeResult::Consumed;
            if (isRequest(ev.getId())) {
                o().fail(ev);
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CDeviceAutomaton_active : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evSDDPassivate::kId)
                return go(chart().passive, [this] { o().setProvider(nullptr); });
            if (ev.getId() == evSDDActivate::kId)
                return OMTakeResult::Consumed;
            if (isRequest(ev.getId())) {
                o().forward(ev);
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    CDeviceAutomaton_ROOT root { *this };
    CDeviceAutomaton_alive alive { *this, root, OMInitial };
    CDeviceAutomaton_passive passive { *this, alive };
    CDeviceAutomaton_active active { *this, alive, OMInitial };
};

CDeviceAutomaton::CDeviceAutomaton(OMThread* thread, SDDI::ILogicDeviceProvider* provider)
    : OMReactive(thread)
    , m_name(provider != nullptr ? provider->getName() : std::string())
    , m_provider(provider)
{
    if (provider == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
    mChart.make(*this);
    if (!startBehavior())
        TCSI::assertFailed(kSource, __LINE__);
}

CDeviceAutomaton::~CDeviceAutomaton()
{
    // Destroyed off its thread (at the owner's end): no step runs meanwhile.
    // What is still queued finds no chart and ends unhandled (a request
    // answers as it ends); nothing of it may be dispatched once the lock is
    // let go, while the base parts are torn down.
    const auto step = leaveQueue();
    mChart.reset();
}

bool CDeviceAutomaton::isActive() const { return mChart->active.isActive(); }


TProviderPtr CDeviceAutomaton::provider() const
{
    std::lock_guard<std::mutex> lock(mProviderLock);
    return m_provider;
}

void CDeviceAutomaton::setProvider(SDDI::ILogicDeviceProvider* provider)
{
    TProviderPtr old;
    {
        std::lock_guard<std::mutex> lock(mProviderLock);
        old = m_provider;
        m_provider = provider;
    }
    // The last reference may go here, outside the lock.
}

float CDeviceAutomaton::space(float (SDDI::ILogicDeviceRequest::*query)())
{
    const TProviderPtr held = provider();
    if (!held)
        return -1.0F;
    return (held.get()->*query)();
}

float CDeviceAutomaton::getFreeSpace() { return space(&SDDI::ILogicDeviceRequest::getFreeSpace); }

float CDeviceAutomaton::getFreeUserSpace() { return space(&SDDI::ILogicDeviceRequest::getFreeUserSpace); }

float CDeviceAutomaton::getTotalSpace() { return space(&SDDI::ILogicDeviceRequest::getTotalSpace); }

float CDeviceAutomaton::getTotalUserSpace() { return space(&SDDI::ILogicDeviceRequest::getTotalUserSpace); }

void CDeviceAutomaton::post(OMEvent* event)
{
    if (!gen(event))
        TCSI::assertFailed(kSource, __LINE__);
}

void CDeviceAutomaton::changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties,
    bool deleteFile, SDDI::ILogicDeviceClientCB* callback)
{
    post(new evSDDChangeCatalogEntry(entry, properties, deleteFile, callback));
}

void CDeviceAutomaton::changeCatalogFolder(
    const PCC::CCatalogNodePtr& folder, SDDI::CPropertySet* properties, SDDI::ILogicDeviceClientCB* callback)
{
    post(new evSDDChangeCatalogFolder(folder, properties, callback));
}

void CDeviceAutomaton::createCatalogEntry(const std::string& name, SDDI::CPropertySet* properties,
    const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    post(new evSDDCreateEntry(name, properties, folder, callback));
}

void CDeviceAutomaton::createCatalogFolder(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    post(new evSDDCreateFolder(name, folder, callback));
}

void CDeviceAutomaton::deleteCatalogEntry(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    post(new evSDDdeleteEntry(name, folder, callback));
}

void CDeviceAutomaton::deleteCatalogFolder(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    post(new evSDDdeleteFolder(name, folder, callback));
}

void CDeviceAutomaton::makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    post(new evSDDMakeUniqueName(folder, callback));
}

void CDeviceAutomaton::openCatalog(SDDI::ILogicDeviceClientCB* callback)
{
    if (callback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    post(new evSDDOpenCatalog(callback));
}

void CDeviceAutomaton::openCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback)
{
    if (filter == nullptr || callback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    post(new evSDDOpenCatalogPF(filter, callback));
}

void CDeviceAutomaton::openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    if (!entry || callback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    post(new evSDDOpenReader(entry, callback));
}

void CDeviceAutomaton::openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    if (!entry || callback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    post(new evSDDOpenWriter(entry, callback));
}

void CDeviceAutomaton::registerObserver(SDDI::ILogicDeviceClientCB* observer)
{
    post(new evSDDregisterObserver(observer, true));
}

void CDeviceAutomaton::unregisterObserver(SDDI::ILogicDeviceClientCB* observer)
{
    post(new evSDDregisterObserver(observer, false));
}

void CDeviceAutomaton::activate(SDDI::ILogicDeviceProvider* provider)
{
    if (provider == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    post(new evSDDActivate(provider));
}

void CDeviceAutomaton::passivate(SDDI::ILogicDeviceProvider* provider)
{
    if (provider == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    post(new evSDDPassivate(provider));
}

void CDeviceAutomaton::updateObserver(SDDI::ILogicDeviceClientCB* observer, bool add)
{
    if (observer == nullptr)
        return;
    auto found = std::find(mObservers.begin(), mObservers.end(), observer);
    if (add && found == mObservers.end())
        mObservers.push_back(observer);
    else if (!add && found != mObservers.end())
        mObservers.erase(found);
    observer->logicDeviceSuccess();
}

void CDeviceAutomaton::tellObservers(const PCC::CCatalogNodePtr& folder)
{
    const std::vector<SDDI::ILogicDeviceClientCB*> observers = mObservers;
    for (SDDI::ILogicDeviceClientCB* observer : observers)
        observer->logicDeviceCatalogChanged(folder);
}

void CDeviceAutomaton::fail(OMEvent& ev)
{
    auto* request = dynamic_cast<CSDDRequest*>(&ev);
    if (request == nullptr || request->mCallback == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    request->mCallback->logicDeviceError();
}

void CDeviceAutomaton::changeNode(const PCC::CCatalogNodePtr& node, OMEvent& ev)
{
    SDDI::ILogicDeviceClientCB* callback = dynamic_cast<CSDDRequest&>(ev).mCallback;
    if (!node) {
        // Every request gets an answer, an empty node too.
        fail(ev);
        return;
    }
    const PCC::CCatalogNodePtr parent = node->getParent();
    if (!parent) {
        // The root has no parent to change it in.
        TCSI::assertFailed(kSource, __LINE__);
        fail(ev);
        return;
    }
    const TProviderPtr held = provider();
    PCC::IChildNodeFactory* factory = parent->getChildNodeFactory();
    std::unique_lock<std::recursive_mutex> lock;
    if (factory != nullptr)
        lock = std::unique_lock<std::recursive_mutex>(factory->getLock());
    if (ev.getId() == evSDDChangeCatalogEntry::kId) {
        auto& e = static_cast<evSDDChangeCatalogEntry&>(ev);
        held->changeCatalogEntry(e.mEntry, e.mProperties.get(), e.mDeleteFile, callback);
    } else {
        auto& e = static_cast<evSDDChangeCatalogFolder&>(ev);
        held->changeCatalogFolder(e.mFolder, e.mProperties.get(), callback);
    }
    tellObservers(parent);
}

void CDeviceAutomaton::forward(OMEvent& ev)
{
    const TProviderPtr held = provider();
    if (!held) {
        TCSI::assertFailed(kSource, __LINE__);
        fail(ev);
        return;
    }
    SDDI::ILogicDeviceClientCB* callback = dynamic_cast<CSDDRequest&>(ev).mCallback;
    // A name from a client names something inside its folder, never a path.
    auto plain = [&](const std::string& name) {
        if (SDDI::isPlainName(name))
            return true;
        fail(ev);
        return false;
    };
    switch (ev.getId()) {
    case evSDDOpenReader::kId:
        held->openCatalogEntryReader(static_cast<evSDDOpenReader&>(ev).mEntry, callback);
        break;
    case evSDDOpenWriter::kId:
        held->openCatalogEntryWriter(static_cast<evSDDOpenWriter&>(ev).mEntry, callback);
        break;
    case evSDDMakeUniqueName::kId:
        held->makeUniqueEntryName(static_cast<evSDDMakeUniqueName&>(ev).mFolder, callback);
        break;
    case evSDDOpenCatalog::kId:
        held->openCatalog(callback);
        break;
    case evSDDOpenCatalogPF::kId:
        held->openCatalogPF(static_cast<evSDDOpenCatalogPF&>(ev).mFilter.get(), callback);
        break;
    case evSDDCreateFolder::kId: {
        auto& e = static_cast<evSDDCreateFolder&>(ev);
        if (plain(e.mName)) {
            held->createCatalogFolder(e.mName, e.mFolder, callback);
            tellObservers(e.mFolder);
        }
        break;
    }
    case evSDDCreateEntry::kId: {
        auto& e = static_cast<evSDDCreateEntry&>(ev);
        if (plain(e.mName)) {
            held->createCatalogEntry(e.mName, e.mProperties.get(), e.mFolder, callback);
            tellObservers(e.mFolder);
        }
        break;
    }
    case evSDDdeleteEntry::kId: {
        auto& e = static_cast<evSDDdeleteEntry&>(ev);
        if (plain(e.mName)) {
            held->deleteCatalogEntry(e.mName, e.mFolder, callback);
            tellObservers(e.mFolder);
        }
        break;
    }
    case evSDDdeleteFolder::kId: {
        auto& e = static_cast<evSDDdeleteFolder&>(ev);
        if (plain(e.mName)) {
            held->deleteCatalogFolder(e.mName, e.mFolder, callback);
            tellObservers(e.mFolder);
        }
        break;
    }
    case evSDDChangeCatalogEntry::kId:
        changeNode(static_cast<evSDDChangeCatalogEntry&>(ev).mEntry, ev);
        break;
    case evSDDChangeCatalogFolder::kId:
        changeNode(static_cast<evSDDChangeCatalogFolder&>(ev).mFolder, ev);
        break;
    default:
        break;
    }
}

} // namespace SDD
