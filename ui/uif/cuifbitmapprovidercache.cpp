/*
 * Tracks streamed providers in order of use, so that decoded pictures can be given up when the
 * bitmap pool needs room. The list holds the order, mEntries leads from a provider to its place in
 * it, and mNames from a name to its provider; add and remove must keep the three in step. The pool
 * calls freeOne through a hook, and freeing a picture leaves its provider listed.
 */
#include "ui/uif/cuifbitmapprovidercache.h"

#include <string>

#include "frame/ossi/ossiassert.h"
#include "peg/PegBitmapPool.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/uiftrace.h"

namespace UIF {

CUIFBitmapProviderCache& CUIFBitmapProviderCache::getInstance()
{
    // Allocated once and not deleted, so the pool's hooks, which hold this, stay valid until the
    // process ends.
    static CUIFBitmapProviderCache* cache = new CUIFBitmapProviderCache();
    return *cache;
}

CUIFBitmapProviderCache::CUIFBitmapProviderCache()
{
    PegBitmapPool& pool = PegBitmapPool::instance();
    pool.setNeedMemoryHook([this](std::size_t size) { return freeOne(size); });
    pool.setEventHook([this](int kind, std::size_t size) { poolEvent(kind, size); });
}

bool CUIFBitmapProviderCache::add(CUIFStreamedBitmapProvider* provider)
{
    if (provider == nullptr)
        return false;
    const std::string& name = provider->getName();
    traceUIF(TCSI::eTraceInfo, "add bitmap " + name + " to cache");
    // Providers without a name skip this test and the name index; findByName cannot reach them.
    if (!name.empty() && mNames.count(name) != 0) {
        traceUIF(TCSI::eTraceError, "BitmapProvider \"" + name + "\" is already in cache!");
        return false;
    }
    mList.push_front(provider);
    mEntries[provider] = mList.begin();
    if (!name.empty())
        mNames[name] = provider;
    return true;
}

void CUIFBitmapProviderCache::remove(CUIFStreamedBitmapProvider* provider)
{
    auto it = mEntries.find(provider);
    // A provider that was refused by add, or is already removed, is simply ignored.
    if (it == mEntries.end())
        return;
    traceUIF(TCSI::eTraceInfo, "remove bitmap " + provider->getName() + " from cache");
    mList.erase(it->second);
    mEntries.erase(it);
    auto named = mNames.find(provider->getName());
    // The name may belong to another provider, whose entry must stay.
    if (named != mNames.end() && named->second == provider)
        mNames.erase(named);
}

void CUIFBitmapProviderCache::touch(CUIFStreamedBitmapProvider* provider)
{
    auto it = mEntries.find(provider);
    ZEL_ASSERT(it != mEntries.end());
    if (it == mEntries.end())
        return;
    // splice relinks the node without copying it, so the iterator kept in mEntries remains valid.
    mList.splice(mList.begin(), mList, it->second);
}

CUIFStreamedBitmapProvider* CUIFBitmapProviderCache::findByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    auto it = mNames.find(name);
    return it != mNames.end() ? it->second : nullptr;
}

bool CUIFBitmapProviderCache::freeOne(std::size_t size)
{
    ZEL_ASSERT(size != 0);
    if (size == 0)
        return false;
    // From the back, the least recently used end, passing over providers with nothing decoded.
    for (auto it = mList.rbegin(); it != mList.rend(); ++it) {
        CUIFStreamedBitmapProvider* provider = *it;
        if (!provider->isLoaded())
            continue;
        traceUIF(TCSI::eTraceInfo,
            "Free Image: " + provider->getName() + " Size: " + std::to_string(provider->getMemorySize()));
        // One picture at most goes per call; if this one cannot be freed, no other is tried.
        return provider->freeBitmap();
    }
    return false;
}

void CUIFBitmapProviderCache::flush()
{
    for (CUIFStreamedBitmapProvider* provider : mList)
        provider->freeBitmap();
    if (PegScreen* screen = PegThing::screen())
        CUIFWidget::addDirtyRect(screen->screenRect());
}

void CUIFBitmapProviderCache::poolEvent(int kind, std::size_t size)
{
    switch (kind) {
    case PegBitmapPool::heapAllocated:
        traceUIF(
            TCSI::eTraceWarning, "BitmapPool: Allocated in heap: " + std::to_string(size) + ". Pool might be full.");
        break;
    case PegBitmapPool::poolAllocated:
        traceUIF(TCSI::eTraceInfo, "BitmapPool: Allocated in pool: " + std::to_string(size));
        break;
    case PegBitmapPool::heapReleased:
        traceUIF(TCSI::eTraceInfo, "BitmapPool: Deallocated from heap");
        break;
    case PegBitmapPool::poolReleased:
        traceUIF(TCSI::eTraceInfo, "BitmapPool: Deallocated from pool: " + std::to_string(size));
        break;
    default:
        break;
    }
}

} // namespace UIF
