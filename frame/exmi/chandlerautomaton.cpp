/*
 * Takes exceptions off the queue on the handler's thread and has each one call the handler's
 * operation for its kind. The handler pointer and the detached flag are shared with the thread
 * that destroys the handler, so detach and onException take the same lock.
 */
#include "frame/exmi/chandlerautomaton.h"

#include "frame/exmi/cexceptionhandler.h"
#include "frame/exmi/iexception.h"
#include "oxf/OMChart.h"
#include "trace/tcsi/tcsiassert.h"

namespace EXMI {

evEXMIException::evEXMIException(IException* exception)
    : mException(exception)
{
    if (mException != nullptr)
        mException->addRef();
}

evEXMIException::~evEXMIException()
{
    if (mException != nullptr)
        mException->release();
}

// ROOT { catching }
struct CHandlerAutomaton::Chart : OMChart<CHandlerAutomaton, Chart> {
    using OMChart::OMChart;

    class CHandlerAutomaton_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CHandlerAutomaton_catching : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEXMIException::kId) {
                o().onException(static_cast<evEXMIException&>(ev).getException());
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == evEXMITerminate::kId)
                return terminate();
            return OMTakeResult::NotConsumed;
        }
    };

    CHandlerAutomaton_ROOT root { *this };
    CHandlerAutomaton_catching catching { *this, root, OMInitial };
};

CHandlerAutomaton::CHandlerAutomaton(CExceptionHandler* handler, OMThread* thread)
    : OMReactive(thread)
    , mHandler(handler)
{
    mChart.make(*this);
}

CHandlerAutomaton::~CHandlerAutomaton() = default;

void CHandlerAutomaton::detach()
{
    // onException holds this lock during the whole handler operation, so detach waits for a
    // running one to end. Called from within that operation, it passes at once because the lock is
    // recursive.
    std::lock_guard<std::recursive_mutex> lock(mHandlerLock);
    mDetached = true;
    mHandler = nullptr;
}

void CHandlerAutomaton::onException(IException* exception)
{
    std::lock_guard<std::recursive_mutex> lock(mHandlerLock);
    // Exceptions queued before the handler went away are dropped quietly.
    if (mDetached)
        return;
    if (mHandler == nullptr) {
        TCSI::assertFailed("chandlerautomaton", 93);
        return;
    }
    // The exception's class picks the operation, not its code, so no switch over kinds is needed
    // here and a new kind leaves this method unchanged.
    if (exception != nullptr)
        exception->accept(mHandler);
}

} // namespace EXMI
