/*
 * Keeps a process-wide table from kernel thread id to handle, priority and full name, and builds
 * Thread on pthreads over it. A thread enters the table on its first currentThreadId call and
 * leaves it when it ends, so an id not in the table cannot be named or prioritised. Thread::start
 * returns only once the new thread has registered and applied its options. The Thread object and
 * the running thread share one State, which lets a detached thread outlive its object.
 */
#include "platform/os/Thread.h"

#include "platform/os/Diagnostics.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#include <unordered_map>

namespace platform::os {
namespace {

    struct ThreadEntry {
        pthread_t handle;
        int priority = 0;
        std::string name; // full name; the OS keeps only 15 bytes of it
    };

    // Live threads by kernel id. Never destroyed: threads may end after the
    // static destructors of the process have run.
    struct ThreadTable {
        std::mutex mutex;
        std::unordered_map<std::uint32_t, ThreadEntry> entries;
    };

    ThreadTable& table()
    {
        static ThreadTable* t = new ThreadTable;
        return *t;
    }

    // Enters the calling thread into the table for as long as it lives.
    struct Registration {
        std::uint32_t id;
        Registration()
            : id(static_cast<std::uint32_t>(gettid()))
        {
            std::lock_guard lock(table().mutex);
            table().entries[id] = ThreadEntry { pthread_self(), 0, {} };
        }
        // Runs at thread exit. The kernel may give the id to a later thread, which must not find
        // this entry.
        ~Registration()
        {
            std::lock_guard lock(table().mutex);
            table().entries.erase(id);
        }
    };

    std::atomic<bool> niceRefusalReported { false };

    void applyNice(std::uint32_t threadId, int win32Priority)
    {
        const int nice = niceValueFor(win32Priority);
        // On Linux, PRIO_PROCESS with a kernel thread id changes that one thread, not the whole
        // process.
        if (setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), nice) == 0) {
            return;
        }
        // The exchange lets just the first refusal in the process through, whichever thread meets
        // it.
        if (!niceRefusalReported.exchange(true)) {
            reportDiagnostic(std::string("thread priorities are recorded only: the OS refused nice value ")
                + std::to_string(nice) + " (" + std::strerror(errno) + ")");
        }
    }

} // namespace

std::uint32_t currentThreadId()
{
    // The first call on a thread constructs the entry; later calls only read the id.
    thread_local Registration registration;
    return registration.id;
}

bool setThreadName(std::uint32_t threadId, std::string_view name)
{
    // Registers the caller, so a thread can name itself first thing. It must come before the lock:
    // registration takes the same mutex, which is not recursive.
    currentThreadId();
    // The OS takes 15 bytes and a terminator.
    char shortName[16] = {};
    // The view need not end in a null; the zeroed sixteenth byte supplies it.
    std::memcpy(shortName, name.data(), std::min<std::size_t>(name.size(), 15));
    std::lock_guard lock(table().mutex);
    auto it = table().entries.find(threadId);
    if (it == table().entries.end()) {
        return false;
    }
    // Stored before the OS is asked, so getThreadName returns the full name even if the OS call
    // fails.
    it->second.name.assign(name);
    // The entry outlives this call: its thread unregisters under the same lock.
    return pthread_setname_np(it->second.handle, shortName) == 0;
}

std::string getThreadName(std::uint32_t threadId)
{
    std::lock_guard lock(table().mutex);
    auto it = table().entries.find(threadId);
    return it == table().entries.end() ? std::string() : it->second.name;
}

bool isValidThreadPriority(int win32Priority)
{
    switch (win32Priority) {
    case -15:
    case -2:
    case -1:
    case 0:
    case 1:
    case 2:
    case 15:
        return true;
    default:
        return false;
    }
}

// The scale is inverted: a higher priority gives a lower nice value, so 2 becomes -6 and -2
// becomes 6. Values outside the accepted set give 0, as does 0 itself.
int niceValueFor(int win32Priority)
{
    switch (win32Priority) {
    case 15:
        return -10;
    case 2:
        return -6;
    case 1:
        return -3;
    case -1:
        return 3;
    case -2:
        return 6;
    case -15:
        return 19;
    default:
        return 0;
    }
}

// Succeeds once the priority is recorded, even if the OS refuses the nice value. An unprivileged
// process that sets 2 may keep its old nice value, yet getThreadPriority reports 2.
bool setThreadPriority(std::uint32_t threadId, int win32Priority)
{
    if (!isValidThreadPriority(win32Priority)) {
        return false;
    }
    currentThreadId();
    std::lock_guard lock(table().mutex);
    auto it = table().entries.find(threadId);
    if (it == table().entries.end()) {
        return false;
    }
    it->second.priority = win32Priority;
    applyNice(threadId, win32Priority);
    return true;
}

// An unknown id reads as 0, the same as a thread whose priority was not changed.
int getThreadPriority(std::uint32_t threadId)
{
    std::lock_guard lock(table().mutex);
    auto it = table().entries.find(threadId);
    return it == table().entries.end() ? 0 : it->second.priority;
}

std::size_t effectiveStackSize(std::size_t configured)
{
    // Zero stays zero and tells start to leave the pthread default; other sizes are raised to the
    // minimum.
    return configured == 0 ? 0 : std::max(configured, kMinimumStackSize);
}

// Shared by the Thread object and its thread. The mutex covers the started handshake; finished is
// atomic because it is polled without the mutex.
struct Thread::State {
    std::mutex mutex;
    std::condition_variable cv;
    bool started = false;
    std::uint32_t osId = 0;
    std::atomic<bool> finished { false };
    std::function<void()> body;
    ThreadOptions options;
    pthread_t handle {};
    bool joinable = false;
    std::size_t stackSize = 0;
};

namespace {

    void* threadMain(void* arg)
    {
        // The new thread owns this heap-allocated pointer. start deletes it only when
        // pthread_create fails.
        auto* owned = static_cast<std::shared_ptr<Thread::State>*>(arg);
        std::shared_ptr<Thread::State> state = std::move(*owned);
        delete owned;
        const std::uint32_t id = currentThreadId();
        if (!state->options.name.empty()) {
            setThreadName(id, state->options.name);
        }
        // An invalid priority is ignored here, and 0 is what a fresh entry already holds.
        if (isValidThreadPriority(state->options.priority) && state->options.priority != 0) {
            setThreadPriority(id, state->options.priority);
        }
        // Moved to a local, so the captures die with the thread rather than with the Thread
        // object, which may live longer.
        std::function<void()> body = std::move(state->body);
        {
            std::lock_guard lock(state->mutex);
            state->osId = id;
            state->started = true;
        }
        state->cv.notify_all();
        if (body) {
            body();
        }
        state->finished.store(true);
        return nullptr;
    }

} // namespace

Thread::Thread() = default;
Thread::Thread(Thread&&) noexcept = default;

// Never waits for a running body: a finished thread is joined to free its resources, a running one
// is detached before its state is replaced.
Thread& Thread::operator=(Thread&& other) noexcept
{
    if (this != &other) {
        if (joinable()) {
            if (finished()) {
                join();
            } else {
                detach();
            }
        }
        mState = std::move(other.mState);
    }
    return *this;
}

Thread::~Thread()
{
    if (!joinable()) {
        return;
    }
    // A thread that destroys its own Thread object is detached, since it cannot join itself.
    if (finished() && !pthread_equal(mState->handle, pthread_self())) {
        join();
    } else {
        detach();
    }
}

bool Thread::start(std::function<void()> body, ThreadOptions options)
{
    if (joinable()) {
        return false;
    }
    auto state = std::make_shared<State>();
    state->body = std::move(body);
    state->options = std::move(options);
    state->stackSize = effectiveStackSize(state->options.stackSize);

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    if (state->stackSize != 0) {
        pthread_attr_setstacksize(&attr, state->stackSize);
    }
    auto* arg = new std::shared_ptr<State>(state);
    const int rc = pthread_create(&state->handle, &attr, threadMain, arg);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete arg;
        return false;
    }
    state->joinable = true;
    {
        std::unique_lock lock(state->mutex);
        // After this wait osId can be read without the lock, and the id is already in the table.
        // The predicate covers a thread that signalled before the wait began.
        state->cv.wait(lock, [&] { return state->started; });
    }
    mState = std::move(state);
    return true;
}

bool Thread::joinable() const { return mState && mState->joinable; }

bool Thread::finished() const { return mState && mState->finished.load(); }

// Does nothing on the thread itself or when there is nothing to join. The state is kept, so osId
// and stackSize still answer afterwards.
void Thread::join()
{
    if (!joinable() || pthread_equal(mState->handle, pthread_self())) {
        return;
    }
    pthread_join(mState->handle, nullptr);
    mState->joinable = false;
}

void Thread::detach()
{
    if (!joinable()) {
        return;
    }
    pthread_detach(mState->handle);
    mState->joinable = false;
}

std::uint32_t Thread::osId() const { return mState ? mState->osId : 0; }

std::size_t Thread::stackSize() const { return mState ? mState->stackSize : 0; }

} // namespace platform::os
