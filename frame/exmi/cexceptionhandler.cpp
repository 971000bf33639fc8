/*
 * Moves exceptions from the manager's thread to a handler's own thread by queueing them to an
 * automaton, and takes the pair apart on destruction. The destructor unregisters first, so that no
 * new exceptions arrive, then detaches, so that queued ones are dropped, and finally has the
 * automaton end on its own thread.
 */
#include "frame/exmi/cexceptionhandler.h"

#include "frame/exmi/chandlerautomaton.h"
#include "frame/exmi/exmitrace.h"
#include "frame/exmi/iexception.h"
#include "frame/exmi/iexmmgr.h"
#include "oxf/OMThread.h"
#include "trace/tcsi/tcsiassert.h"

namespace EXMI {

CExceptionHandler::CExceptionHandler(OMThread* thread)
{
    if (thread == nullptr || thread == OMThread::defaultThread())
        TCSI::assertFailed("cexceptionhandler", 172);
    mAutomaton = new CHandlerAutomaton(this, thread);
    if (mAutomaton == nullptr)
        TCSI::assertFailed("cexceptionhandler", 175);
}

CExceptionHandler::~CExceptionHandler()
{
    if (mRegistered && IExmMGR::hasInstance()) {
        TCSI::CTraceArea& area = getTraceArea();
        if (area.isEnabled(TCSI::eTraceWarning)) {
            TCSI::TTraceLine line = area.openLine(TCSI::eTraceWarning, TCSI::eKindDefault);
            line->writeText("EXMI::CExceptionHandler deleted while still registered - handler will be unregistered!");
        }
        setRegistered(false);
    }
    if (mAutomaton == nullptr)
        return;
    // Exceptions still queued for the automaton must not reach this object.
    mAutomaton->detach();
    CHandlerAutomaton* automaton = mAutomaton;
    mAutomaton = nullptr;
    // An automaton that was never started would not process a terminate event, so it is deleted
    // directly.
    if (!automaton->isBehaviorStarted()) {
        delete automaton;
        return;
    }
    // The automaton ends on its own thread and the framework deletes it.
    automaton->setDeleteOnTerminate(true);
    if (!automaton->gen(new evEXMITerminate())) {
        TCSI::assertFailed("chandlerautomaton", 59);
        OMThread* thread = automaton->getThread();
        // A refused terminate event means the automaton will not end itself. It is deleted here
        // only if its thread is missing or has ended, since a running thread could still be
        // working in it.
        if (thread == nullptr || thread->hasEnded())
            delete automaton;
    }
}

void CExceptionHandler::setRegistered(bool registered)
{
    IExmMGR* manager = IExmMGR::getInstance();
    if (manager == nullptr)
        return;
    // Reached only with a manager, so without one the flag keeps its old value.
    mRegistered = registered;
    if (registered)
        manager->registerHandler(this);
    else
        manager->unregisterHandler(this);
}

bool CExceptionHandler::start()
{
    mStarted = mAutomaton != nullptr && mAutomaton->startBehavior();
    return mStarted;
}

void CExceptionHandler::handle(IException* exception)
{
    if (!mStarted)
        TCSI::assertFailed("cexceptionhandler", 160);
    if (mAutomaton == nullptr || exception == nullptr)
        return;
    // The event holds its own reference; a refused event has released it.
    mAutomaton->gen(new evEXMIException(exception));
}

} // namespace EXMI
