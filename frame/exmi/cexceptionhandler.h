#pragma once

#include "frame/exmi/iexceptionhandler.h"

class OMThread;

namespace EXMI {

class CHandlerAutomaton;

// Base of a component's exception handler: the exception manager hands each
// exception to handle, which queues it to the handler's own automaton; the
// per-kind operation then runs on the thread given at construction.
// Life: construct, start, setRegistered(true) ... setRegistered(false),
// destroy (on the handler's own thread).
class CExceptionHandler : public IExceptionHandler {
public:
    // thread: where the per-kind operations run; never the framework's
    // default thread.
    explicit CExceptionHandler(OMThread* thread);
    ~CExceptionHandler() override;
    CExceptionHandler(const CExceptionHandler&) = delete;
    CExceptionHandler& operator=(const CExceptionHandler&) = delete;

    // Registers with (true) or unregisters from (false) the exception
    // manager; nothing without a manager.
    void setRegistered(bool registered);
    bool isRegistered() const { return mRegistered; }

    bool start();
    bool isStarted() const { return mStarted; }

    void handle(IException* exception) override;

private:
    bool mRegistered = false;
    bool mStarted = false;
    CHandlerAutomaton* mAutomaton = nullptr;
};

} // namespace EXMI
