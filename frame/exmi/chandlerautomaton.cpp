#include "frame/exmi/chandlerautomaton.h"

#include "frame/exmi/cexceptionhandler.h"
#include "frame/exmi/iexception.h"
#include "trace/tcsi/tcsiassert.h"

namespace EXMI {

evEXMIException::evEXMIException(IException* exception) : mException(exception)
{
    if (mException != nullptr)
        mException->addRef();
}

evEXMIException::~evEXMIException()
{
    if (mException != nullptr)
        mException->release();
}

CHandlerAutomaton_ROOT::CHandlerAutomaton_ROOT(CHandlerAutomaton& owner) : OMComponentState(owner) {}

CHandlerAutomaton_catching::CHandlerAutomaton_catching(CHandlerAutomaton& owner, OMState* parent)
    : OMLeafState(owner, parent), mOwner(owner)
{
}

OMTakeResult CHandlerAutomaton_catching::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evEXMIException::kId) {
        mOwner.onException(static_cast<evEXMIException&>(ev).getException());
        return OMTakeResult::Consumed;
    }
    if (ev.getId() == evEXMITerminate::kId) {
        mOwner.onTerminate();
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

CHandlerAutomaton::CHandlerAutomaton(CExceptionHandler* handler, OMThread* thread)
    : OMReactive(thread), mHandler(handler), mRoot(*this), mCatching(*this, &mRoot)
{
    mRoot.setDefaultChild(&mCatching);
    setRootState(&mRoot);
}

CHandlerAutomaton::~CHandlerAutomaton() = default;

void CHandlerAutomaton::detach()
{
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
    if (exception != nullptr)
        exception->accept(mHandler);
}

void CHandlerAutomaton::onTerminate()
{
    mCatching.exitState();
    markTerminated();
}

} // namespace EXMI
