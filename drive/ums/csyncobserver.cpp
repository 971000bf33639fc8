#include "drive/ums/csyncobserver.h"

#include "drive/ums/cwindowencodermanager.h"
#include "drive/ums/umstrace.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "trace/tcsi/ctracearea.h"

#include <string>

namespace UMS {

namespace {

    IOPI::IDigitalInput* input(const char* name)
    {
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        if (points == nullptr || !points->hasIOPoint(name))
            return nullptr;
        return IOPI::asDigitalInput(points->getIOPoint(name));
    }

    bool readsOne(IOPI::IDigitalInput* in)
    {
        std::int32_t value = 0;
        return in != nullptr && in->getValue(value) && value == 1;
    }

    // Posts the observer's one event, or renews it while queued.
    void postEdge(OMReactive& observer, evUMSEncoder& ev, std::int32_t step, bool forward)
    {
        ev.mStep = static_cast<std::uint32_t>(step);
        ev.mForward = forward;
        if (ev.mQueued.exchange(true))
            return;
        if (!observer.gen(&ev))
            ev.mQueued.store(false);
    }

    std::string edgeText(const char* what, const evUMSEncoder& ev)
    {
        return std::string(what) + std::to_string(ev.mStep) + " Direction " + (ev.mForward ? "1" : "0");
    }

} // namespace

CSyncObserver::CSyncObserver(CWindowEncoderManager& manager, OMThread* thread)
    : OMReactive(thread)
    , mManager(manager)
    , mInput(input("diSyncState"))
{
    if (mInput != nullptr)
        startTimerCyclic(kPollMs);
}

CSyncObserver::~CSyncObserver()
{
    // The edge event is a member that may still be queued: it leaves the
    // queue before it goes, and no step runs meanwhile.
    const auto step = leaveQueue();
}

void CSyncObserver::onPosition(std::int32_t position, bool forward) { postEdge(*this, mEvent, position, forward); }

void CSyncObserver::onMessage(const MSGI::CMsgTimer&)
{
    if (mSynchronised || !readsOne(mInput))
        return;
    std::int32_t step = 0;
    mManager.readEncoderPosition(step);
    // Only an edge marks the observer: the first edge after a polled sync
    // is no second sync.
    stopTimer();
    mManager.onSync(static_cast<std::uint32_t>(step), mManager.getDirection() != 0);
}

OMTakeResult CSyncObserver::consumeEvent(OMEvent& ev)
{
    if (&ev != &mEvent)
        return OMTakeResult::NotConsumed;
    mEvent.mQueued.store(false);
    TCSI::CTraceArea& area = getTraceArea();
    if (area.isEnabled(TCSI::eTraceInfo))
        area.traceText(TCSI::eTraceInfo, edgeText("Sync Event on Edge ", mEvent));
    if (mSynchronised)
        area.traceText(TCSI::eTraceWarning, "Second Sync Event!");
    mSynchronised = true;
    mManager.onSync(mEvent.mStep, mEvent.mForward);
    if (isArmed())
        stopTimer();
    return OMTakeResult::Consumed;
}

CSyncLostObserver::CSyncLostObserver(CWindowEncoderManager& manager, OMThread* thread)
    : OMReactive(thread)
    , mManager(manager)
    , mInput(input("diSyncBad"))
{
    if (mInput != nullptr)
        startTimerCyclic(CSyncObserver::kPollMs);
}

CSyncLostObserver::~CSyncLostObserver()
{
    // The edge event is a member that may still be queued: it leaves the
    // queue before it goes, and no step runs meanwhile.
    const auto step = leaveQueue();
}

void CSyncLostObserver::onPosition(std::int32_t position, bool forward) { postEdge(*this, mEvent, position, forward); }

void CSyncLostObserver::onMessage(const MSGI::CMsgTimer&)
{
    if (readsOne(mInput))
        mManager.onSyncLost();
}

OMTakeResult CSyncLostObserver::consumeEvent(OMEvent& ev)
{
    if (&ev != &mEvent)
        return OMTakeResult::NotConsumed;
    mEvent.mQueued.store(false);
    getTraceArea().traceText(TCSI::eTraceFatalError, edgeText("Sync Lost on Edge ", mEvent));
    mManager.onSyncLost();
    return OMTakeResult::Consumed;
}

} // namespace UMS
