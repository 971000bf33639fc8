#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::os {

// Kernel thread id of the calling thread (gettid). The thread is entered in
// the layer's id table on first use and leaves it when it ends, so that
// setThreadName and setThreadPriority can reach it from other threads.
std::uint32_t currentThreadId();

// Names a thread for debuggers and `top -H`; at most 15 bytes reach the OS.
// False when the id is not a live thread of the table or the OS refuses.
bool setThreadName(std::uint32_t threadId, std::string_view name);

// The full name last given to a live thread; empty when it has none.
std::string getThreadName(std::uint32_t threadId);

// The Win32 thread priorities the system passes (idle -15, lowest -2 ...
// highest 2, time-critical 15).
bool isValidThreadPriority(int win32Priority);

// The per-thread nice value a Win32 priority is approximated by.
int niceValueFor(int win32Priority);

// Records the priority of a live thread and applies it to the OS on a best
// effort basis (nice value). Values other than the Win32 ones are refused as
// Win32 refuses them: false, nothing changes. An OS refusal (no privilege)
// keeps the recorded value and is reported once per process.
bool setThreadPriority(std::uint32_t threadId, int win32Priority);

// The recorded priority; 0 (normal) for a thread never set.
int getThreadPriority(std::uint32_t threadId);

// Stack size a thread gets for a configured size: the configured sizes are
// Win32 commit sizes, so at least 1 MiB; 0 keeps the OS default.
inline constexpr std::size_t kMinimumStackSize = std::size_t { 1 } << 20;
std::size_t effectiveStackSize(std::size_t configured);

struct ThreadOptions {
    std::string name; // empty: unnamed
    int priority = 0; // Win32 priority; invalid values are ignored
    std::size_t stackSize = 0; // configured size, see effectiveStackSize
};

// An OS thread of the layer: named, prioritised and sized before the body
// runs. Destroying a Thread joins it when the body has returned and detaches
// it otherwise (Linux cannot kill a thread; a body that never returns must not
// hang the caller).
class Thread {
public:
    Thread();
    ~Thread();
    Thread(Thread&&) noexcept;
    Thread& operator=(Thread&&) noexcept;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the body; returns once the thread exists and knows its id.
    // False when the thread could not be created or one already runs.
    bool start(std::function<void()> body, ThreadOptions options = {});

    bool joinable() const;
    bool finished() const; // the body has returned
    void join(); // no effect when not joinable or on itself
    void detach();
    std::uint32_t osId() const; // 0 before start
    std::size_t stackSize() const; // what the OS thread was given (0: OS default)

    struct State; // shared with the running thread

private:
    std::shared_ptr<State> mState;
};

} // namespace platform::os
