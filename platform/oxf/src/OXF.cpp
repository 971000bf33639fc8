#include "oxf/OXF.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "OMTimerManager.h"
#include "OxfInternal.h"
#include "oxf/IOxfTickTimerFactory.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMThread.h"
#include "platform/os/Activity.h"
#include "platform/os/Clock.h"

namespace {

constexpr int kJoinGuardMs = 2000;

struct Globals {
    std::mutex mu; // initialize / start / cleanup
    bool initialized = false;
    unsigned tickMs = 10;
    OMThread* mainThread = nullptr;
    OMOSTimer* tickTimer = nullptr;
    std::atomic<void (*)()> idleHook { nullptr };
};

Globals& globals()
{
    static Globals g;
    return g;
}

constinit std::atomic<OMThread*> g_mainThread { nullptr };
constinit std::atomic<bool> g_initialized { false };

// Function-local so that static initialisers of other modules may register
// before main.
std::atomic<IOxfTickTimerFactory*>& factorySlot()
{
    static std::atomic<IOxfTickTimerFactory*> slot { nullptr };
    return slot;
}

} // namespace

IOxfTickTimerFactory::~IOxfTickTimerFactory() = default;
bool IOxfTickTimerFactory::tickOnDemand() const { return false; }

bool OXF::initialize(unsigned tickMs, unsigned maxTimeouts, bool realTime)
{
    Globals& g = globals();
    std::lock_guard lk(g.mu);
    if (g.initialized) {
        oxf::diagnostic("OXF: initialize called twice");
        return false;
    }
    platform::os::Clock::useVirtual(!realTime);
    g.tickMs = tickMs == 0 ? 10 : tickMs;
    OMTimerManager::create(g.tickMs, maxTimeouts);
    // The main thread's queue grows: managers register on it before start.
    g.mainThread = new OMThread("SYM", 0, OXF::defaultStackSize, OXF::defaultQueueSize, true);
    g_mainThread.store(g.mainThread);
    IOxfTickTimerFactory* factory = factorySlot().load();
    g.tickTimer = factory ? factory->createTickTimer(g.tickMs, &OXF::tick, nullptr)
                          : OMOSFactory::instance()->createTickTimer(g.tickMs, &OXF::tick, nullptr);
    if (!g.tickTimer) {
        oxf::diagnostic("OXF: the tick timer could not be created");
        g_mainThread.store(nullptr);
        delete g.mainThread;
        g.mainThread = nullptr;
        OMTimerManager::destroy();
        platform::os::Clock::useVirtual(false);
        return false;
    }
    // Our own tick runs only while a timeout needs it; a factory's tick may
    // drive timers of its own as well, so it pauses only when the factory says
    // so. Paused here, before the manager knows it, so that no lock is held
    // while it waits for a tick in progress.
    const bool onDemand = !factory || factory->tickOnDemand();
    OMTimerManager::instance()->attachTicker(g.tickTimer, onDemand && g.tickTimer->suspend());
    g.initialized = true;
    g_initialized.store(true);
    return true;
}

void OXF::start(bool fork)
{
    OMThread* main;
    {
        Globals& g = globals();
        std::lock_guard lk(g.mu);
        if (!g.initialized)
            return;
        main = g.mainThread;
    }
    if (fork) {
        main->start();
        return;
    }
    // The caller's thread becomes the main thread until it is ended.
    bool expected = false;
    if (!main->mStarted.compare_exchange_strong(expected, true))
        return;
    platform::os::Activity::registerThread(main->getName());
    {
        std::lock_guard lk(main->mQmu);
        main->mActivity = platform::os::Activity::currentRecord();
    }
    main->run();
    {
        std::lock_guard lk(main->mQmu);
        main->mActivity = nullptr;
    }
    platform::os::Activity::retireThread();
}

void OXF::cleanup()
{
    Globals& g = globals();
    std::lock_guard lk(g.mu);
    if (!g.initialized)
        return;
    OMTimerManager::instance()->detachTicker();
    delete g.tickTimer; // no tick after this
    g.tickTimer = nullptr;
    // Threads waiting on the virtual clock return at once on the real one.
    if (platform::os::Clock::isVirtual())
        platform::os::Clock::useVirtual(false);

    // End the threads, newest first, each with a bounded join.
    OMThread* threads[256];
    std::size_t n = 0;
    oxf::detail::liveThreadsSnapshot(threads, n, 256);
    for (std::size_t i = n; i-- > 0;) {
        OMThread* t = threads[i];
        if (!t->isStarted() || t->hasEnded())
            continue;
        if (OMThread::current() == t)
            continue;
        t->endThread();
        if (t->waitEnded(kJoinGuardMs)) {
            t->mOs.join();
        } else {
            char text[160];
            std::snprintf(text, sizeof text, "OXF: thread \"%s\" still busy after %d ms at clean-up; detached",
                t->getName().c_str(), kJoinGuardMs);
            oxf::diagnostic(text);
            t->mOs.detach();
        }
    }
    g_mainThread.store(nullptr);
    OMThread* main = g.mainThread;
    g.mainThread = nullptr;
    if (main && (!main->isStarted() || main->hasEnded() || OMThread::current() != main))
        delete main;
    OMTimerManager::destroy();
    g.tickMs = 10;
    g.idleHook.store(nullptr);
    g.initialized = false;
    g_initialized.store(false);
}

bool OXF::isInitialized() { return g_initialized.load(); }

bool OXF::setTickTimerFactory(IOxfTickTimerFactory* factory)
{
    IOxfTickTimerFactory* expected = nullptr;
    return factory && factorySlot().compare_exchange_strong(expected, factory);
}

void OXF::resetTickTimerFactory() { factorySlot().store(nullptr); }

unsigned OXF::tickMs() { return globals().tickMs; }

void OXF::setIdleHook(void (*hook)()) { globals().idleHook.store(hook); }

void (*OXF::idleHook())() { return globals().idleHook.load(); }

void OXF::holdTick() { OMTimerManager::holdTick(); }

void OXF::releaseTick() { OMTimerManager::releaseTick(); }

void OXF::tick(void*)
{
    if (OMTimerManager* tm = OMTimerManager::instance())
        tm->tick();
}

OMThread* OMThread::defaultThread() { return g_mainThread.load(); }
