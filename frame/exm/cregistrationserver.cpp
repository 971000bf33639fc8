#include "frame/exm/cregistrationserver.h"

#include <algorithm>

#include "frame/exm/exmevents.h"
#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexceptionhandler.h"
#include "frame/exmi/iexmmgr.h"
#include "trace/tcsi/itracecontroller.h"
#include "trace/tcsi/tcsiassert.h"

namespace EXM {

CRegistrationServer_ROOT::CRegistrationServer_ROOT(CRegistrationServer& owner) : OMComponentState(owner) {}

CRegistrationServer_Working::CRegistrationServer_Working(CRegistrationServer& owner, OMState* parent)
    : OMOrState(owner, parent), mOwner(owner)
{
}

OMTakeResult CRegistrationServer_Working::handleEvent(OMEvent& ev)
{
    switch (ev.getId()) {
    case evEXMRegister::kId: {
        EXMI::IExceptionHandler* handler = static_cast<evEXMRegister&>(ev).getHandler();
        if (handler == nullptr)
            TCSI::assertFailed("cregistrationserver", 97);
        else
            mOwner.registerHandler(handler);
        return OMTakeResult::Consumed;
    }
    case evEXMUnregister::kId: {
        EXMI::IExceptionHandler* handler = static_cast<evEXMUnregister&>(ev).getHandler();
        if (handler == nullptr)
            TCSI::assertFailed("cregistrationserver", 110);
        else
            mOwner.unregisterHandler(handler);
        return OMTakeResult::Consumed;
    }
    case evEXMPropagate::kId: {
        EXMI::IException* exception = static_cast<evEXMPropagate&>(ev).getException();
        if (exception == nullptr)
            TCSI::assertFailed("cregistrationserver", 80);
        else
            mOwner.propagate(exception);
        // The event's end releases its reference.
        return OMTakeResult::Consumed;
    }
    case evEXMLowMemory::kId:
        mOwner.raiseLowMemory(static_cast<evEXMLowMemory&>(ev).getValue());
        return OMTakeResult::Consumed;
    case evEXMTerminate::kId:
        mOwner.changeState(*this, mOwner.mFinal);
        return OMTakeResult::Consumed;
    default:
        return OMTakeResult::NotConsumed;
    }
}

CRegistrationServer_noDrainTrace::CRegistrationServer_noDrainTrace(CRegistrationServer& owner,
                                                                   OMState* parent)
    : OMLeafState(owner, parent), mOwner(owner)
{
}

OMTakeResult CRegistrationServer_noDrainTrace::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evEXMDrainTrace::kId) {
        mOwner.changeState(*this, mOwner.mDrainingTrace);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

CRegistrationServer_drainingTrace::CRegistrationServer_drainingTrace(CRegistrationServer& owner,
                                                                     OMState* parent)
    : OMLeafState(owner, parent), mOwner(owner)
{
}

void CRegistrationServer_drainingTrace::entryAction()
{
    mOwner.drainTrace();
    mOwner.mTimeout = mOwner.scheduleTimeout(CRegistrationServer::kDrainPauseMs);
}

void CRegistrationServer_drainingTrace::exitAction()
{
    mOwner.cancelTimeout(mOwner.mTimeout);
}

OMTakeResult CRegistrationServer_drainingTrace::handleEvent(OMEvent& ev)
{
    if (isTimeoutFor(ev, mOwner.mTimeout)) {
        mOwner.mTimeout = OMTimeoutHandle{};
        mOwner.changeState(*this, mOwner.mNoDrainTrace);
        return OMTakeResult::Consumed;
    }
    if (ev.getId() == evEXMDrainTrace::kId)
        return OMTakeResult::Consumed; // drained lately: dropped
    return OMTakeResult::NotConsumed;
}

CRegistrationServer_final::CRegistrationServer_final(CRegistrationServer& owner, OMState* parent)
    : OMLeafState(owner, parent)
{
}

OMTakeResult CRegistrationServer_final::handleEvent(OMEvent& ev)
{
    // Everything is dropped; there is no completion step to take.
    return ev.getId() == OMNullEventId ? OMTakeResult::NotConsumed : OMTakeResult::Consumed;
}

CRegistrationServer::CRegistrationServer(OMThread* thread)
    : OMReactive(thread), mRoot(*this), mWorking(*this, &mRoot), mNoDrainTrace(*this, &mWorking),
      mDrainingTrace(*this, &mWorking), mFinal(*this, &mRoot)
{
    mRoot.setDefaultChild(&mWorking);
    mWorking.setDefaultChild(&mNoDrainTrace);
    setRootState(&mRoot);
}

CRegistrationServer::~CRegistrationServer() = default;

void CRegistrationServer::registerHandler(EXMI::IExceptionHandler* handler)
{
    std::lock_guard<std::recursive_mutex> lock(mHandlerLock);
    if (std::find(mHandlers.begin(), mHandlers.end(), handler) == mHandlers.end())
        mHandlers.push_back(handler);
}

void CRegistrationServer::unregisterHandler(EXMI::IExceptionHandler* handler)
{
    std::lock_guard<std::recursive_mutex> lock(mHandlerLock);
    auto it = std::find(mHandlers.begin(), mHandlers.end(), handler);
    if (it != mHandlers.end())
        mHandlers.erase(it);
}

std::vector<EXMI::IExceptionHandler*> CRegistrationServer::getHandlers()
{
    std::lock_guard<std::recursive_mutex> lock(mHandlerLock);
    return mHandlers;
}

void CRegistrationServer::propagate(EXMI::IException* exception)
{
    // Under the lock: a handler being unregistered waits until the call is
    // over, and is not called afterwards. handle only queues the exception.
    std::lock_guard<std::recursive_mutex> lock(mHandlerLock);
    const std::vector<EXMI::IExceptionHandler*> handlers = mHandlers;
    for (EXMI::IExceptionHandler* handler : handlers) {
        if (std::find(mHandlers.begin(), mHandlers.end(), handler) != mHandlers.end())
            handler->handle(exception);
    }
}

void CRegistrationServer::raiseLowMemory(std::int32_t value)
{
    EXMI::IException* exception = nullptr;
    if (value != 0)
        exception = new EXMI::CZEL_OutOfMemory();
    else
        exception = new EXMI::CZEL_LowMemory();
    if (EXMI::IExmMGR* manager = EXMI::IExmMGR::peekInstance()) {
        manager->raiseException(exception);
    } else {
        exception->addRef();
        exception->release();
    }
}

void CRegistrationServer::drainTrace()
{
    if (TCSI::ITraceController* controller = TCSI::getTraceController())
        controller->drain();
}

} // namespace EXM
