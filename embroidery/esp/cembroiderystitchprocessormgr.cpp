/*
 * Creates the bus client, starts and subscribes it, and takes it down again. The calls build on
 * each other: doInitialize fails its token unless doCreateSubSystem has made a client, and the
 * client leaves the bus in doPrepareTerminate before doTerminate destroys it.
 */
#include "embroidery/esp/cembroiderystitchprocessormgr.h"

#include "embroidery/esp/cespmsgbusclient.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdata.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataabort.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataresult.h"
#include "trace/tcsi/tcsiassert.h"

namespace ESP {

namespace {
    constexpr std::int32_t kBusPriority = 0;
} // namespace

CEmbroideryStitchProcessorMGR::CEmbroideryStitchProcessorMGR() = default;

CEmbroideryStitchProcessorMGR::~CEmbroideryStitchProcessorMGR()
{
    // Covers a manager destroyed without doTerminate; after doTerminate the pointer is empty and
    // this does nothing.
    mClient.reset();
    ESPI::IEmbroideryStitchProcessorMGR::clearInstance(this);
}

void CEmbroideryStitchProcessorMGR::doCreateSubSystem()
{
    ZEL_ASSERT(!mClient);
    if (!mClient)
        mClient = std::make_unique<CESPMsgBusClient>(getThread());
}

void CEmbroideryStitchProcessorMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if (!mClient || !mClient->startBehavior()) {
        if (token)
            token->fail();
        return;
    }
    mClient->subscribe(kBusPriority);
    mClient->setSubscribed(MSBI::CMsgEbyRecalculateStitchData::kMsgId, true);
    mClient->setSubscribed(MSBI::CMsgEbyRecalculateStitchDataAbort::kMsgId, true);
    mClient->setSubscribed(MSBI::CMsgEbyRecalculateStitchDataResult::kMsgId, true);
}

void CEmbroideryStitchProcessorMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr)
{
    // The client may exist without a subscription, when it could not start and doInitialize
    // returned early.
    if (mClient && mClient->isSubscribedToBus())
        mClient->unsubscribe();
}

void CEmbroideryStitchProcessorMGR::doTerminate() { mClient.reset(); }

} // namespace ESP
