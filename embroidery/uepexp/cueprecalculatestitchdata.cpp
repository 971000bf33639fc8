/*
 * Turns stitches into a keyed request, sends it or adds it to the shared collect message, and
 * matches incoming progress and results by that key. mKey is the state that decides everything: 0
 * means nothing is outstanding, and messages with another key are ignored. A request ends by a
 * result or by stopWork, and either way the key and the callback are cleared before onDone runs.
 */
#include "embroidery/uepexp/cueprecalculatestitchdata.h"

#include "embroidery/uepexp/uepexptrace.h"
#include "embroidery/uepi/istitchiterator.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdata.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataabort.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataprogress.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataresult.h"
#include "messaging/msbi/crecalcstitchlist.h"
#include "messaging/msbi/imsgbus.h"
#include "messaging/msbi/imsgbusmgr.h"
#include "trace/tcsi/tcsiassert.h"

#include <atomic>
#include <memory>

namespace UEPExp {

namespace {

    // Shared by all clients, so that each can tell its own answers from those for others. It
    // starts at 1 because 0 means no request.
    std::atomic<std::int32_t> gNextKey { 1 };
    std::atomic<MSBI::CMsgEbyRecalculateStitchData*> gCollect { nullptr };

    constexpr std::int32_t kBusPriority = 0;

    // Callers give the message up with this call and do not touch it again.
    void sendOnBus(MSBI::IMsg* message)
    {
        MSBI::IMsgBus* bus = MSBI::findBus();
        if (bus == nullptr) {
            traceText(TCSI::eTraceError, "CUepRecalculateStitchData: no message bus");
            message->addRef();
            message->release();
            return;
        }
        bus->send(message);
    }

} // namespace

CUepRecalculateStitchData::CUepRecalculateStitchData(OMThread* context)
    : MSBI::CMsgBusClient(context)
{
}

CUepRecalculateStitchData::~CUepRecalculateStitchData() { releaseResult(); }

// Stores the bare pointer without taking a reference, so whoever sets the message must keep it
// alive until null is set again.
void CUepRecalculateStitchData::setCollectMessage(MSBI::CMsgEbyRecalculateStitchData* message)
{
    ZEL_ASSERT(message == nullptr || gCollect.load() == nullptr);
    gCollect.store(message);
}

MSBI::CMsgEbyRecalculateStitchData* CUepRecalculateStitchData::getCollectMessage() { return gCollect.load(); }

void CUepRecalculateStitchData::releaseResult()
{
    if (mResult != nullptr)
        mResult->release();
    mResult = nullptr;
}

UEPI::IUepStopWorkCB* CUepRecalculateStitchData::requestRecalculation(UEPI::IStitchIterator& stitches, float scaleX,
    float scaleY, const UEPI::CRecalculationSettings& settings, UEPI::IUepProgressCB* progress)
{
    releaseResult();
    if (!mSubscribed) {
        setSubscribed(MSBI::CMsgEbyRecalculateStitchDataResult::kMsgId, true);
        setSubscribed(MSBI::CMsgEbyRecalculateStitchDataProgress::kMsgId, true);
        if (startBehavior()) {
            mSubscribed = true;
            subscribe(kBusPriority);
        } else {
            ZEL_ASSERT(false);
        }
    }
    // An older request is abandoned before mProgress is replaced, so its own callback gets
    // onDone(false). With no request outstanding this does nothing.
    stopWork();
    mKey = gNextKey.fetch_add(1);
    mProgress = progress;

    auto* list = new MSBI::CRecalcStitchList(0);
    std::vector<MSBI::CRecalcStitch>& records = list->getStitches();
    // A negative count would become a huge size in the cast.
    records.reserve(static_cast<std::size_t>(std::max(stitches.getCount(), 0)));
    std::int8_t dx = 0;
    std::int8_t dy = 0;
    std::int32_t kind = 0;
    while (stitches.getNextDelta(dx, dy, kind))
        records.push_back(
            { static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dy), static_cast<std::uint8_t>(kind) });

    // The limit counts only when forced: 6.5 is sent as 6.5 with the flag and as 0 without it. The
    // factor is sent in both cases.
    const float length = settings.forced ? settings.lengthLimit : 0.0F;
    auto request = std::make_unique<MSBI::CMsgEbyRecalculateStitchData::CRequest>(
        mKey, list, length, settings.factor, scaleX, scaleY);
    if (MSBI::CMsgEbyRecalculateStitchData* collect = gCollect.load()) {
        collect->addRequest(std::move(request));
        return this;
    }
    auto* message = new MSBI::CMsgEbyRecalculateStitchData;
    message->addRequest(std::move(request));
    sendOnBus(message);
    return this;
}

void CUepRecalculateStitchData::stopWork()
{
    if (mKey == 0)
        return;
    const std::int32_t key = mKey;
    // Cleared before the callback runs, so a nested stopWork returns at once and a late result no
    // longer matches.
    mKey = 0;
    UEPI::IUepProgressCB* progress = mProgress;
    mProgress = nullptr;
    sendOnBus(new MSBI::CMsgEbyRecalculateStitchDataAbort(key));
    if (progress != nullptr)
        progress->onDone(false);
    releaseResult();
}

// To be called from within onDone(true): once that callback returns, the result handler releases
// whatever was not taken.
MSBI::CRecalcStitchList* CUepRecalculateStitchData::takeResult()
{
    MSBI::CRecalcStitchList* result = mResult;
    mResult = nullptr;
    return result;
}

void CUepRecalculateStitchData::dispose()
{
    if (mSubscribed) {
        stopWork();
        // Must be cleared before unsubscribe, since onUnsubscribed asserts it.
        mSubscribed = false;
        // The bus confirms the detach before unsubscribe returns.
        unsubscribe();
    }
    delete this;
}

void CUepRecalculateStitchData::onUnsubscribed(bool)
{
    // Only dispose leaves the bus.
    ZEL_ASSERT(!mSubscribed);
}

void CUepRecalculateStitchData::onMsgEbyRecalculateStitchDataResult(MSBI::CMsgEbyRecalculateStitchDataResult& message)
{
    if (mKey == 0 || message.getRequestIdentity() != static_cast<std::uintptr_t>(mKey))
        return;
    releaseResult();
    mResult = message.getStitches();
    if (mResult != nullptr)
        mResult->addRef();
    UEPI::IUepProgressCB* progress = mProgress;
    mProgress = nullptr;
    mKey = 0;
    // A result without stitch data is a failed recalculation: the design
    // keeps its stitches.
    if (progress != nullptr)
        progress->onDone(mResult != nullptr);
    // Does nothing if the callback took the list, because takeResult has set mResult to null.
    releaseResult();
}

void CUepRecalculateStitchData::onMsgEbyRecalculateStitchDataProgress(
    MSBI::CMsgEbyRecalculateStitchDataProgress& message)
{
    if (mKey != 0 && message.getRequestIdentity() == static_cast<std::uintptr_t>(mKey) && mProgress != nullptr)
        mProgress->onProgress(message.getProgress());
}

} // namespace UEPExp
