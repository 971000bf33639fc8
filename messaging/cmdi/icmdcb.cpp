#include "messaging/cmdi/icmdcb.h"

#include "frame/mmu/cpagedallocation.h"
#include "messaging/cmdi/cmdiassert.h"
#include "messaging/cmdi/cmdievents.h"
#include "oxf/OMReactive.h"
#include "oxf/OMThread.h"

namespace CMDI {

// It only consumes events and is never started, so it can follow the
// callback's thread.
class ICmdCB::CAsyncNotifier : public OMReactive, public MMU::CPagedAllocation<ICmdCB::CAsyncNotifier> {
public:
    explicit CAsyncNotifier(ICmdCB& callback);
    OMTakeResult consumeEvent(OMEvent& event) override;

private:
    ICmdCB& mCallback;
};

ICmdCB::CAsyncNotifier::CAsyncNotifier(ICmdCB& callback)
    : mCallback(callback)
{
}

OMTakeResult ICmdCB::CAsyncNotifier::consumeEvent(OMEvent& event)
{
    if (event.getId() == evCMDINotifySuccessful::kId) {
        mCallback.onSuccessful();
        return OMTakeResult::Consumed;
    }
    if (event.getId() == evCMDINotifyFailed::kId) {
        mCallback.onFailed();
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

ICmdCB::ICmdCB()
    : mNotifier(std::make_unique<CAsyncNotifier>(*this))
{
}

// The notifier goes first: a report still queued for it is dropped with it.
ICmdCB::~ICmdCB() = default;

void ICmdCB::postFailed() { post(new evCMDINotifyFailed()); }

void ICmdCB::postSuccessful() { post(new evCMDINotifySuccessful()); }

void ICmdCB::post(OMEvent* event)
{
    OMThread* thread = getThread();
    if (thread == nullptr)
        thread = OMThread::defaultThread();
    if (mNotifier->getThread() != thread)
        mNotifier->setThread(thread);
    // A refusal has disposed of the event already; the report is lost, which
    // is a fault of the configuration (queue too small).
    if (!mNotifier->gen(event))
        reportAssertion("icmdcb", 102);
}

} // namespace CMDI
