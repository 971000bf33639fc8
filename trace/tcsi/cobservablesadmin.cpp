#include "trace/tcsi/cobservablesadmin.h"

#include "frame/ossi/ossiassert.h"
#include "trace/tcsi/iobservable.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace TCSI {

namespace {
    constinit std::mutex gCreateLock;
    std::atomic<CObservablesAdmin*> gInstance { nullptr };
} // namespace

CObservablesAdmin& CObservablesAdmin::getInstance()
{
    CObservablesAdmin* admin = gInstance.load(std::memory_order_acquire);
    if (admin != nullptr)
        return *admin;
    std::lock_guard<std::mutex> lock(gCreateLock);
    admin = gInstance.load(std::memory_order_acquire);
    if (admin == nullptr) {
        admin = new CObservablesAdmin();
        gInstance.store(admin, std::memory_order_release);
    }
    return *admin;
}

void CObservablesAdmin::release()
{
    std::lock_guard<std::mutex> lock(gCreateLock);
    CObservablesAdmin* admin = gInstance.exchange(nullptr, std::memory_order_acq_rel);
    ZEL_ASSERT(admin != nullptr);
    delete admin;
}

bool CObservablesAdmin::exists() { return gInstance.load(std::memory_order_acquire) != nullptr; }

void CObservablesAdmin::add(std::vector<IObservable*>& list, IObservable* entry) { list.push_back(entry); }

void CObservablesAdmin::remove(std::vector<IObservable*>& list, IObservable* entry)
{
    auto it = std::find(list.begin(), list.end(), entry);
    if (it != list.end())
        list.erase(it);
}

void CObservablesAdmin::addObservable(IObservable* observable)
{
    ZEL_ASSERT(observable != nullptr);
    if (observable == nullptr)
        return;
    OMGuard guard(mLock);
    add(mObservables, observable);
}

void CObservablesAdmin::removeObservable(IObservable* observable)
{
    ZEL_ASSERT(observable != nullptr);
    if (observable == nullptr)
        return;
    OMGuard guard(mLock);
    remove(mObservables, observable);
}

void CObservablesAdmin::addReactive(IObservable* reactive)
{
    ZEL_ASSERT(reactive != nullptr);
    if (reactive == nullptr)
        return;
    OMGuard guard(mLock);
    add(mReactives, reactive);
}

void CObservablesAdmin::removeReactive(IObservable* reactive)
{
    ZEL_ASSERT(reactive != nullptr);
    if (reactive == nullptr)
        return;
    OMGuard guard(mLock);
    remove(mReactives, reactive);
}

void CObservablesAdmin::writeObservables(BTI::ITypedWriter& writer)
{
    OMGuard guard(mLock);
    for (IObservable* observable : mObservables)
        observable->report(writer);
}

void CObservablesAdmin::writeReactives(BTI::ITypedWriter& writer)
{
    OMGuard guard(mLock);
    for (IObservable* reactive : mReactives)
        reactive->report(writer);
}

void CObservablesAdmin::writeThirdList(BTI::ITypedWriter& writer)
{
    OMGuard guard(mLock);
    for (IObservable* entry : mThirdList)
        entry->report(writer);
}

} // namespace TCSI
