/*
 * Keeps the process-wide lists of observables and writes out one list at a time by asking its
 * entries to report themselves. The instance appears on first use and stays until release(). One
 * lock, mLock, guards the lists, while gCreateLock guards only creation and release. The lists
 * hold plain pointers and own nothing, so an entry has to be removed before its object dies.
 */
#include "trace/tcsi/cobservablesadmin.h"

#include "frame/ossi/ossiassert.h"
#include "trace/tcsi/iobservable.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace TCSI {

namespace {
    // The source and lines the PC tools know these faults by.
    constexpr const char* kSource = "cobservablesadmin";
    // Initialised at compile time, so it is ready even when an observable of static lifetime calls
    // getInstance() before other initialisers have run.
    constinit std::mutex gCreateLock;
    std::atomic<CObservablesAdmin*> gInstance { nullptr };
} // namespace

CObservablesAdmin& CObservablesAdmin::getInstance()
{
    CObservablesAdmin* admin = gInstance.load(std::memory_order_acquire);
    if (admin != nullptr)
        return *admin;
    std::lock_guard<std::mutex> lock(gCreateLock);
    // Looked up again under the lock, since another thread may have created the registry after the
    // first load.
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
    // The pointer is taken out before the delete, so a later getInstance() builds a new, empty
    // registry; old entries are not carried over.
    CObservablesAdmin* admin = gInstance.exchange(nullptr, std::memory_order_acq_rel);
    if (admin == nullptr) {
        OSSI::assertFailed(kSource, 48);
        return;
    }
    delete admin;
}

bool CObservablesAdmin::exists() { return gInstance.load(std::memory_order_acquire) != nullptr; }

void CObservablesAdmin::add(std::vector<IObservable*>& list, IObservable* entry) { list.push_back(entry); }

void CObservablesAdmin::remove(std::vector<IObservable*>& list, IObservable* entry)
{
    // Erases the first match only, so an entry added twice needs two removals. An unknown entry is
    // ignored, for example one that was registered before a release().
    auto it = std::find(list.begin(), list.end(), entry);
    if (it != list.end())
        list.erase(it);
}

void CObservablesAdmin::addObservable(IObservable* observable)
{
    if (observable == nullptr) {
        OSSI::assertFailed(kSource, 77);
        return;
    }
    OMGuard guard(mLock);
    add(mObservables, observable);
}

void CObservablesAdmin::removeObservable(IObservable* observable)
{
    if (observable == nullptr) {
        OSSI::assertFailed(kSource, 95);
        return;
    }
    OMGuard guard(mLock);
    remove(mObservables, observable);
}

void CObservablesAdmin::addReactive(IObservable* reactive)
{
    if (reactive == nullptr) {
        OSSI::assertFailed(kSource, 86);
        return;
    }
    OMGuard guard(mLock);
    add(mReactives, reactive);
}

void CObservablesAdmin::removeReactive(IObservable* reactive)
{
    if (reactive == nullptr) {
        OSSI::assertFailed(kSource, 113);
        return;
    }
    OMGuard guard(mLock);
    remove(mReactives, reactive);
}

void CObservablesAdmin::writeObservables(BTI::ITypedWriter& writer)
{
    // Held across all reports, so a removal on another thread waits until the list is written and
    // no entry leaves it midway.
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
