/*
 * Turns SIGINT, SIGTERM and in-process requests into posts on one semaphore, on which
 * waitForTerminationSignal blocks. The handler only stores the signal number and posts. A post
 * made before the wait begins is counted, so it is not lost.
 */
#include "platform/os/Signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <semaphore.h>

namespace platform::os {
namespace {

    sem_t& terminationSemaphore()
    {
        static sem_t semaphore;
        static const bool ready = [] { return sem_init(&semaphore, 0, 0) == 0; }();
        (void)ready;
        return semaphore;
    }

    std::atomic<int> lastSignal { 0 };

    // Only async-signal-safe calls here: sem_post is one.
    void onSignal(int signal)
    {
        lastSignal.store(signal);
        sem_post(&terminationSemaphore());
    }

    void installHandlers()
    {
        static const bool installed = [] {
            // Initialises the semaphore before a handler can run, so the handler never performs
            // that first-time setup.
            terminationSemaphore();
            struct sigaction action {};
            action.sa_handler = onSignal;
            sigemptyset(&action.sa_mask);
            sigaction(SIGINT, &action, nullptr);
            sigaction(SIGTERM, &action, nullptr);
            return true;
        }();
        (void)installed;
    }

} // namespace

int waitForTerminationSignal()
{
    installHandlers();
    while (sem_wait(&terminationSemaphore()) != 0 && errno == EINTR) {}
    // Gives 0 when requestTermination ended the wait and no signal has arrived.
    return lastSignal.load();
}

void catchTerminationSignals() { installHandlers(); }

void requestTermination()
{
    installHandlers();
    sem_post(&terminationSemaphore());
}

} // namespace platform::os
