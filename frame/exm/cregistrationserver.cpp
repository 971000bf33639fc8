/*
 * Runs the exception manager's event handling as a state chart and keeps the list of handlers that
 * exceptions are passed to. The Working state takes the register, unregister, propagate,
 * low-memory and terminate events, while its two substates decide whether a drain request is
 * carried out or dropped. The list can also be changed by direct calls from other threads, so
 * propagation holds the same lock as they do. A low-memory event does not go straight to the
 * handlers: it becomes a new exception given to the manager.
 */
#include "frame/exm/cregistrationserver.h"

#include <algorithm>

#include "frame/exm/exmevents.h"
#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexceptionhandler.h"
#include "frame/exmi/iexmmgr.h"
#include "oxf/OMChart.h"
#include "trace/tcsi/itracecontroller.h"
#include "trace/tcsi/tcsiassert.h"

namespace EXM {

// ROOT { Working { noDrainTrace (initial), drainingTrace (500 ms) }, final }
struct CRegistrationServer::Chart : OMChart<CRegistrationServer, Chart> {
    using OMChart::OMChart;

    class CRegistrationServer_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Handles registrations, exceptions and alarms until terminated.
    class CRegistrationServer_Working : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override;
    };

    class CRegistrationServer_noDrainTrace : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The drain itself is done by the entry action of drainingTrace, so entering that
            // state both drains and starts the pause.
            if (ev.getId() == evEXMDrainTrace::kId)
                return go(chart().drainingTrace);
            return OMTakeResult::NotConsumed;
        }
    };

    // The log was drained less than 500 ms ago: further drain requests are
    // dropped.
    class CRegistrationServer_drainingTrace : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().drainTrace(); }
        // With requests at 0, 200 and 600 ms, the first drains, the second is dropped, and the
        // third drains again because the timeout at 500 ms has led back to noDrainTrace.
        unsigned timeoutMs() const override { return CRegistrationServer::kDrainPauseMs; }
        OMTakeResult onTimeout() override { return go(chart().noDrainTrace); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEXMDrainTrace::kId)
                return OMTakeResult::Consumed; // drained lately: dropped
            // Left unconsumed so that registrations and exceptions still reach Working during the
            // pause.
            return OMTakeResult::NotConsumed;
        }
    };

    // After the terminate step: every event is dropped.
    class CRegistrationServer_final : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Everything is dropped; there is no completion step to take.
            return ev.getId() == OMNullEventId ? OMTakeResult::NotConsumed : OMTakeResult::Consumed;
        }
    };

    // Members are built in the order of their declaration, so a parent state has to stand before
    // the states that are constructed with it.
    CRegistrationServer_ROOT root { *this };
    CRegistrationServer_Working working { *this, root, OMInitial };
    CRegistrationServer_noDrainTrace noDrainTrace { *this, working, OMInitial };
    CRegistrationServer_drainingTrace drainingTrace { *this, working };
    CRegistrationServer_final finalState { *this, root };
};

OMTakeResult CRegistrationServer::Chart::CRegistrationServer_Working::handleEvent(OMEvent& ev)
{
    switch (ev.getId()) {
    case evEXMRegister::kId: {
        EXMI::IExceptionHandler* handler = static_cast<evEXMRegister&>(ev).getHandler();
        if (handler == nullptr)
            TCSI::assertFailed("cregistrationserver", 97);
        else
            o().registerHandler(handler);
        return OMTakeResult::Consumed;
    }
    case evEXMUnregister::kId: {
        EXMI::IExceptionHandler* handler = static_cast<evEXMUnregister&>(ev).getHandler();
        if (handler == nullptr)
            TCSI::assertFailed("cregistrationserver", 110);
        else
            o().unregisterHandler(handler);
        return OMTakeResult::Consumed;
    }
    case evEXMPropagate::kId: {
        EXMI::IException* exception = static_cast<evEXMPropagate&>(ev).getException();
        if (exception == nullptr)
            TCSI::assertFailed("cregistrationserver", 80);
        else
            o().propagate(exception);
        // The event's end releases its reference.
        return OMTakeResult::Consumed;
    }
    case evEXMLowMemory::kId:
        o().raiseLowMemory(static_cast<evEXMLowMemory&>(ev).getValue());
        return OMTakeResult::Consumed;
    case evEXMTerminate::kId:
        // Leaves Working as a whole, whichever substate is active, so no handler is called by this
        // chart afterwards.
        return go(chart().finalState);
    default:
        return OMTakeResult::NotConsumed;
    }
}

CRegistrationServer::CRegistrationServer(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CRegistrationServer::~CRegistrationServer() = default;

// True for the whole pause after a drain, not just while the drain runs.
bool CRegistrationServer::isDraining() const { return mChart->drainingTrace.isActive(); }

bool CRegistrationServer::isFinal() const { return mChart->finalState.isActive(); }

void CRegistrationServer::registerHandler(EXMI::IExceptionHandler* handler)
{
    std::lock_guard<std::recursive_mutex> lock(mHandlerLock);
    // A handler is listed once however often it registers; a second entry would have it called
    // twice for one exception.
    if (std::find(mHandlers.begin(), mHandlers.end(), handler) == mHandlers.end())
        mHandlers.push_back(handler);
}

void CRegistrationServer::unregisterHandler(EXMI::IExceptionHandler* handler)
{
    std::lock_guard<std::recursive_mutex> lock(mHandlerLock);
    auto it = std::find(mHandlers.begin(), mHandlers.end(), handler);
    // A handler that is not in the list is ignored, so unregistering twice changes nothing.
    if (it != mHandlers.end())
        mHandlers.erase(it);
}

std::vector<EXMI::IExceptionHandler*> CRegistrationServer::getHandlers()
{
    std::lock_guard<std::recursive_mutex> lock(mHandlerLock);
    // The caller gets a copy made under the lock and can walk it while the list changes, but the
    // copy does not keep the handlers alive.
    return mHandlers;
}

void CRegistrationServer::propagate(EXMI::IException* exception)
{
    // Under the lock: a handler being unregistered waits until the call is
    // over, and is not called afterwards. handle only queues the exception.
    std::lock_guard<std::recursive_mutex> lock(mHandlerLock);
    // The lock is recursive, so a handler may change mHandlers from within handle; walking a copy
    // keeps the loop's iterators valid. The search then leaves out a handler removed meanwhile:
    // with A, B and C listed and A removing B, only A and C are called. One added during the loop
    // waits for the next exception.
    const std::vector<EXMI::IExceptionHandler*> handlers = mHandlers;
    for (EXMI::IExceptionHandler* handler : handlers) {
        if (std::find(mHandlers.begin(), mHandlers.end(), handler) != mHandlers.end())
            handler->handle(exception);
    }
}

void CRegistrationServer::raiseLowMemory(std::int32_t value)
{
    EXMI::IException* exception = nullptr;
    // Value 1 gives an out-of-memory exception of severity 2, value 0 a low-memory one of severity
    // 0; other nonzero values count as out of memory.
    if (value != 0)
        exception = new EXMI::CZEL_OutOfMemory();
    else
        exception = new EXMI::CZEL_LowMemory();
    if (EXMI::IExmMGR* manager = EXMI::IExmMGR::peekInstance()) {
        manager->raiseException(exception);
    } else {
        // Without a manager nobody takes the new exception over, so one reference is taken and
        // given back to end its life through the count.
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
