/*
 * Runs stitch recalculations from the bus one after another on the client's thread. A request puts
 * its items into mQueue, and startFirst() builds a task for the front item, which stays queued
 * while the task runs. A result or abort message with the item's key leads to finish(), which
 * drops the item and starts the next. While a stopped task still drains, mTask stays set, which
 * blocks startFirst(), and a timeout polls until the task can be released.
 */
#include "embroidery/esp/cespmsgbusclient.h"

#include "embroidery/esp/cembroiderystitchprocessor.h"
#include "embroidery/esp/esptrace.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdata.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataabort.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataresult.h"
#include "messaging/msbi/crecalcstitchlist.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <cmath>

namespace ESP {

CESPMsgBusClient::CItem::CItem(
    std::int32_t key_, MSBI::CRecalcStitchList* data_, float length_, float density_, float scaleX_, float scaleY_)
    : key(key_)
    , data(data_)
    , length(length_)
    , density(density_)
    , scaleX(scaleX_)
    , scaleY(scaleY_)
{
    // The item holds a reference of its own from queueing until its destructor, whatever the
    // request message does with its own.
    if (data != nullptr)
        data->addRef();
}

CESPMsgBusClient::CItem::~CItem()
{
    if (data != nullptr)
        data->release();
}

CESPMsgBusClient::CESPMsgBusClient(OMThread* thread)
    : MSBI::CMsgBusClient(thread)
{
}

CESPMsgBusClient::~CESPMsgBusClient()
{
    leaveBusOnDestruction();
    if (mTask != nullptr) {
        // Its body keeps a reference of its own until it has drained.
        mTask->abort();
        mTask->release();
        mTask = nullptr;
    }
    // A wait step still pending must not fire for a client that is gone.
    if (mWait)
        cancelTimeout(mWait);
}

// A stopped task that still drains counts as running here; 0 means that no task is held.
std::int32_t CESPMsgBusClient::getRunningKey() const { return mTask != nullptr ? mTask->getRequestKey() : 0; }

void CESPMsgBusClient::onMsgEbyRecalculateStitchData(MSBI::CMsgEbyRecalculateStitchData& message)
{
    for (const auto& request : message.getRequests())
        mQueue.push_back(std::make_unique<CItem>(request->getNumber(), request->getStitches(), request->getFirst0(),
            request->getFirst1(), request->getSecond0(), request->getSecond1()));
    startFirst();
}

void CESPMsgBusClient::onMsgEbyRecalculateStitchDataResult(MSBI::CMsgEbyRecalculateStitchDataResult& message)
{
    // The service sees its own results and so moves on.
    finish(static_cast<std::int32_t>(message.getRequestIdentity()));
}

void CESPMsgBusClient::onMsgEbyRecalculateStitchDataAbort(MSBI::CMsgEbyRecalculateStitchDataAbort& message)
{
    finish(message.getRequest());
}

// Drops every queued item with this key, waiting or running. A key that matches nothing leaves the
// queue and the task as they are.
void CESPMsgBusClient::finish(std::int32_t key)
{
    if (mTask != nullptr && mTask->getRequestKey() == key)
        mTask->abort();
    std::erase_if(mQueue, [key](const std::unique_ptr<CItem>& item) { return item->key == key; });
    if (mTask != nullptr && mTask->getRequestKey() == key && !releaseEndedTask()) {
        // Looked at again in steps until the pass has drained its input.
        if (!mWait)
            mWait = scheduleTimeout(kWaitStepMs);
        return;
    }
    startFirst();
}

bool CESPMsgBusClient::releaseEndedTask()
{
    if (mTask == nullptr)
        return true;
    // Started but not yet ended: its pass may still be draining.
    if (mTask->isStarted() && mTask->getRunState() != 2)
        return false;
    mTask->release();
    mTask = nullptr;
    return true;
}

OMTakeResult CESPMsgBusClient::consumeEvent(OMEvent& ev)
{
    if (ev.getId() != OMTimeoutEventId || !mWait || static_cast<OMTimeout&>(ev).getHandle() != mWait)
        return MSBI::CMsgBusClient::consumeEvent(ev);
    // The handle is cleared first, because finish() schedules a step only while none is set.
    mWait = OMTimeoutHandle {};
    if (!releaseEndedTask()) {
        mWait = scheduleTimeout(kWaitStepMs);
        return OMTakeResult::Consumed;
    }
    startFirst();
    return OMTakeResult::Consumed;
}

void CESPMsgBusClient::startFirst()
{
    if (mTask != nullptr || mQueue.empty())
        return;
    // The item is only read here; finish() takes it off the queue.
    const CItem& item = *mQueue.front();
    CEmbroideryStitchProcessor::CSettings settings;
    settings.scaleX = item.scaleX;
    settings.scaleY = item.scaleY;
    // The engine gets the reciprocal, so a requested 2 becomes 0.5; a value near zero counts as 1
    // to avoid the division.
    settings.density = std::fabs(item.density) < 1e-5F ? 1.0F : 1.0F / item.density;
    settings.length = item.length;
    mTask = new CEmbroideryStitchProcessor(item.key, item.data, settings);
    // Without data its result is on its way already.
    if (mTask->hasInput())
        mTask->start();
}

} // namespace ESP
