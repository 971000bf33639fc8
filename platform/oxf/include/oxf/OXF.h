#pragma once

#include <cstddef>

class IOxfTickTimerFactory;

// The execution framework: start-up, tick and clean-up.
class OXF {
public:
    // tickMs: period of the timer tick that drives the timeouts; maxTimeouts:
    // initial size of the timeout pool (it grows beyond, with one warning);
    // realTime false selects the virtual clock of the test mode. False when
    // already initialised or the tick timer could not be made.
    static bool initialize(unsigned tickMs = 10, unsigned maxTimeouts = 100, bool realTime = true);
    // fork: the main thread's loop runs on its own OS thread and the caller
    // returns; otherwise the caller runs it until the main thread is ended.
    static void start(bool fork);
    // Stops the tick, ends the framework threads in reverse creation order
    // (bounded join), deletes the main thread and resets every global state.
    static void cleanup();
    static bool isInitialized();

    // The first factory registered wins; later calls answer false. May be
    // called from static initialisers, before main.
    static bool setTickTimerFactory(IOxfTickTimerFactory* factory);
    // Forgets the registered factory (tests).
    static void resetTickTimerFactory();

    static unsigned tickMs();
    // Called by the default event loop each time a thread runs out of events.
    static void setIdleHook(void (*hook)());
    static void (*idleHook())();

    // The framework's own tick: what a factory-made tick timer calls, from
    // the timer's callback only (it may pause the timer from there).
    static void tick(void* arg = nullptr);
    // The tick runs only while a timeout is pending, unless held: a counted
    // hold, from any thread, for a tick-timer factory whose callback drives
    // timers of its own (IOxfTickTimerFactory::tickOnDemand). Holds outlive
    // clean-up and re-initialisation.
    static void holdTick();
    static void releaseTick();

    static constexpr std::size_t defaultStackSize = 0; // the OS default
    static constexpr std::size_t defaultQueueSize = 100;
};

namespace oxf {

// Where the framework reports; standard error by default. Assertions of the
// framework (an endless completion loop, a wrong thread) go to the
// assertion hook when one is installed, else to the sink as "ASSERT: ...".
using DiagnosticSink = void (*)(const char* text);
using AssertionHook = void (*)(const char* file, int line, const char* text);
DiagnosticSink setDiagnosticSink(DiagnosticSink sink); // nullptr restores stderr; returns the previous sink
AssertionHook setAssertionHook(AssertionHook hook); // returns the previous hook

void diagnostic(const char* text);
void reportAssertion(const char* file, int line, const char* text);

} // namespace oxf

#define OXF_ASSERT(cond, text)                                                                                         \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::oxf::reportAssertion(__FILE__, __LINE__, text);                                                          \
    } while (0)
