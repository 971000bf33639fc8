/*
 * Keeps the process-wide table of threads and decides which thread each owner runs on.
 * Registration turns an owner's name into a configuration entry, from the file or from defaults,
 * and uses it to pick an existing working thread or make one; threads made elsewhere are recorded
 * by name. Lookups then go from OS thread id to thread, name or priority. One lock guards all the
 * maps, and since methods call each other while holding it, it has to be recursive.
 */
#include "frame/thm/cthreadmgr.h"

#include <atomic>

#include "frame/bti/itypedwriter.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "frame/thm/cthreadstartprobe.h"
#include "frame/thm/cworkingthread.h"
#include "frame/thmi/ithreadowner.h"
#include "frame/thmi/iwinthread.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMThread.h"
#include "oxf/OXF.h"

namespace THM {

namespace {
    // Atomic because they are read without a lock: mLock belongs to the instance and cannot guard
    // the pointer to it.
    std::atomic<CThreadMGR*> gInstance { nullptr };
    std::atomic<CThreadMGR::ConfigurationReader> gReader { nullptr };
} // namespace

void CThreadMGR::createInstance()
{
    if (gInstance.load() != nullptr) {
        ZEL_ASSERT(false);
        return;
    }
    gInstance.store(new CThreadMGR());
}

CThreadMGR* CThreadMGR::getInstance()
{
    CThreadMGR* instance = gInstance.load();
    ZEL_ASSERT(instance != nullptr);
    return instance;
}

bool CThreadMGR::hasInstance() { return gInstance.load() != nullptr; }

void CThreadMGR::destroyInstance()
{
    // The pointer is cleared before the delete, so hasInstance() is already false while the
    // destructor joins the working threads.
    CThreadMGR* instance = gInstance.exchange(nullptr);
    ZEL_ASSERT(instance != nullptr);
    delete instance;
}

void CThreadMGR::setConfigurationReader(ConfigurationReader reader) { gReader.store(reader); }

CThreadMGR::CThreadMGR()
{
    OMGuard guard(mLock);
    // The creating thread is taken to be the main one. It gets a name but no entry in mThreads, so
    // findThread() returns null for it until it is registered.
    const std::uint32_t id = OMOSFactory::instance()->getCurrentThreadId();
    nameOsThread(id, "Main");
    mThreadNames[id] = "Main";
    if (ConfigurationReader reader = gReader.load())
        mConfigurationLoaded = reader(mConfigurations);
}

CThreadMGR::~CThreadMGR()
{
    // The working threads are joined outside the lock: a thread still
    // finishing an event may ask for its name on the way out.
    std::map<std::uint32_t, std::unique_ptr<CWorkingThread>> workingThreads;
    {
        OMGuard guard(mLock);
        workingThreads.swap(mWorkingThreads);
        // These are plain pointers to threads that are about to be deleted, so they are dropped
        // before the lock is released.
        mThreads.clear();
    }
    workingThreads.clear();
}

void CThreadMGR::nameOsThread(std::uint32_t osThreadId, const char* name)
{
    if (OSSI::IOSServiceMGR* oss = OSSI::getInstance())
        oss->setThreadName(osThreadId, name);
}

void CThreadMGR::registerThreadOwner(THMI::IThreadOwner* owner)
{
    ZEL_ASSERT(owner != nullptr);
    if (owner == nullptr)
        return;

    if (owner->wantsWinThread()) {
        ZEL_ASSERT(THMI::IWinThread::hasInstance());
        if (!THMI::IWinThread::hasInstance())
            return;
        // Made outside the lock: starting the UI thread takes its dispatch
        // lock, which the UI thread holds when a manager it deletes
        // unregisters here.
        OMThread* uiThread = THMI::IWinThread::getInstance()->getThread();
        ZEL_ASSERT(uiThread != nullptr);
        if (uiThread == nullptr)
            return;
        OMGuard guard(mLock);
        owner->setThread(uiThread);
        registerNamedThread(uiThread, "WinThread");
        return;
    }

    OMGuard guard(mLock);
    CConfigurationItem* item = getConfiguration(owner);
    // Takes the first fit in order of thread id. A thread without owners is reused whatever its
    // priority; one in use needs equal OS priority and sharing allowed on both sides. An entry
    // that is not shareable thus gets an idle thread or a new one.
    for (auto& [id, workingThread] : mWorkingThreads) {
        const bool canTake = !workingThread->hasOwners()
            || (workingThread->getPriority() == item->getOsPriority() && item->isShareable()
                && workingThread->isShareable());
        if (canTake) {
            workingThread->addOwner(*owner, *item);
            // Unregistering cleared the entry; the thread is in use again.
            mThreads[id] = workingThread->getThread();
            return;
        }
    }

    auto workingThread = std::make_unique<CWorkingThread>(*owner, *item);
    const std::uint32_t id = workingThread->getOsThreadId();
    // mThreads only borrows the pointer while mWorkingThreads owns the object, so this line must
    // come before the move empties workingThread.
    mThreads[id] = workingThread->getThread();
    mWorkingThreads[id] = std::move(workingThread);
}

void CThreadMGR::unregisterThreadOwner(THMI::IThreadOwner* owner)
{
    OMGuard guard(mLock);
    ZEL_ASSERT(owner != nullptr);
    if (owner == nullptr || owner->wantsWinThread())
        return;
    OMThread* thread = owner->getThread();
    if (thread == nullptr)
        return;
    const std::uint32_t id = thread->getOsThreadId();
    // The working thread stays in its map after losing an owner, so that a later registration can
    // reuse it. The null entry below makes findThread() and the event count pass over it.
    auto it = mWorkingThreads.find(id);
    if (it != mWorkingThreads.end())
        it->second->removeOwner(*owner);
    mThreads[id] = nullptr;
}

// Call with the lock held. The default has priority 0, as there is no owner to ask; it is stored,
// so later calls return the same entry, which the map owns.
CConfigurationItem* CThreadMGR::namedThreadConfiguration(const std::string& name)
{
    auto it = mConfigurations.find(name);
    if (it == mConfigurations.end()) {
        auto item = std::make_unique<CConfigurationItem>(
            0, false, false, 0, static_cast<std::uint32_t>(OXF::defaultQueueSize));
        it = mConfigurations.emplace(name, std::move(item)).first;
    }
    return it->second.get();
}

void CThreadMGR::registerNamedThread(OMThread* thread, const char* name)
{
    ZEL_ASSERT(thread != nullptr);
    ZEL_ASSERT(name != nullptr);
    if (thread == nullptr || name == nullptr)
        return;
    // The priority and the OS thread id are used below, so the thread must be running first.
    CThreadStartProbe::waitUntilRunning(*thread);
    OMGuard guard(mLock);
    CConfigurationItem* item = namedThreadConfiguration(name);
    thread->setPriority(item->getOsPriority());
    const std::uint32_t id = thread->getOsThreadId();
    nameOsThread(id, name);
    mThreadNames[id] = name;
    mThreads[id] = thread;
}

void CThreadMGR::unregisterNamedThread(OMThread* thread)
{
    OMGuard guard(mLock);
    // Matches by pointer and never calls into the thread. The name in mThreadNames stays, so
    // getThreadName() still answers for that id.
    for (auto& [id, recorded] : mThreads)
        if (recorded == thread)
            recorded = nullptr;
}

OMThread* CThreadMGR::findThread(std::uint32_t osThreadId)
{
    OMGuard guard(mLock);
    auto it = mThreads.find(osThreadId);
    return it == mThreads.end() ? nullptr : it->second;
}

OMThread* CThreadMGR::getCurrentThread()
{
    OMGuard guard(mLock);
    auto it = mThreads.find(OMOSFactory::instance()->getCurrentThreadId());
    OMThread* thread = it == mThreads.end() ? nullptr : it->second;
    // An unregistered caller fails the assertion and gets null, so the result needs a check.
    ZEL_ASSERT(thread != nullptr);
    ZEL_ASSERT(thread == nullptr || thread != OMThread::defaultThread());
    return thread;
}

std::string CThreadMGR::getThreadName(std::uint32_t osThreadId)
{
    OMGuard guard(mLock);
    // Working threads come first, so their name wins if an id is also in mThreadNames.
    if (auto it = mWorkingThreads.find(osThreadId); it != mWorkingThreads.end())
        return it->second->getName();
    if (auto it = mThreadNames.find(osThreadId); it != mThreadNames.end())
        return it->second;
    return "???";
}

std::int32_t CThreadMGR::getPriorityOfThread(std::uint32_t osThreadId)
{
    OMGuard guard(mLock);
    CConfigurationItem* item = getConfigurationByName(getThreadName(osThreadId));
    ZEL_ASSERT(item != nullptr);
    return item == nullptr ? 0 : item->getOsPriority();
}

std::size_t CThreadMGR::getPendingEventCount(const OMThread* except)
{
    OMGuard guard(mLock);
    std::size_t count = 0;
    // Unregistered threads are null here and are skipped. A null except leaves out no thread.
    for (const auto& [id, thread] : mThreads)
        if (thread != nullptr && thread != except)
            count += thread->pendingPostedCount();
    return count;
}

std::vector<THMI::IWorkingThread*> CThreadMGR::getWorkingThreads(std::int32_t highestOsPriority)
{
    OMGuard guard(mLock);
    std::vector<THMI::IWorkingThread*> result;
    for (auto& [id, workingThread] : mWorkingThreads)
        if (workingThread->getPriority() <= highestOsPriority)
            result.push_back(workingThread.get());
    return result;
}

CConfigurationItem* CThreadMGR::getConfiguration(THMI::IThreadOwner* owner)
{
    OMGuard guard(mLock);
    ZEL_ASSERT(owner != nullptr);
    if (owner == nullptr)
        return nullptr;
    const std::string name = owner->getName();
    auto it = mConfigurations.find(name);
    // An entry already stored under the name wins over the owner's defaults, which are read just
    // once, when the entry is made.
    if (it == mConfigurations.end()) {
        auto item = std::make_unique<CConfigurationItem>(static_cast<std::uint32_t>(owner->getDefaultPriority()),
            owner->getDefaultShareable(), false, static_cast<std::uint32_t>(owner->getDefaultStackSize()),
            static_cast<std::uint32_t>(OXF::defaultQueueSize));
        it = mConfigurations.emplace(name, std::move(item)).first;
    }
    return it->second.get();
}

CConfigurationItem* CThreadMGR::getConfigurationByName(const std::string& name)
{
    OMGuard guard(mLock);
    auto it = mConfigurations.find(name);
    return it == mConfigurations.end() ? nullptr : it->second.get();
}

bool CThreadMGR::describeMissingConfiguration(std::string& text)
{
    OMGuard guard(mLock);
    if (!mConfigurationLoaded) {
        text = std::string("Configuration file '") + kConfigurationFileName + "' not found";
        return true;
    }
    text = "Following Thread-Owners have no configuration:";
    bool any = false;
    // Default entries appear only once an owner or named thread has asked for them, so call this
    // after registration. The result is false, with just the heading in text, when every entry
    // came from the file.
    for (const auto& [name, item] : mConfigurations) {
        if (!item->isFromFile()) {
            text += "\n    - " + name;
            any = true;
        }
    }
    return any;
}

void CThreadMGR::writeThreadTable(BTI::ITypedWriter& writer)
{
    OMGuard guard(mLock);
    // Writes pairs of id and name, working threads before named ones.
    for (const auto& [id, workingThread] : mWorkingThreads) {
        writer.writeULong(id);
        writer.writeString(workingThread->getName());
    }
    for (const auto& [id, name] : mThreadNames) {
        writer.writeULong(id);
        writer.writeString(name);
    }
}

void registerThreadOwner(THMI::IThreadOwner* owner)
{
    if (CThreadMGR* manager = CThreadMGR::getInstance())
        manager->registerThreadOwner(owner);
}

} // namespace THM
