#pragma once

#include "embroidery/uepi/crecalculationsettings.h"
#include "embroidery/uepi/iuepprogresscb.h"
#include "embroidery/uepi/iuepstopworkcb.h"
#include "messaging/msbi/cmsgbusclient.h"

#include <cstdint>

namespace MSBI {
class CMsgEbyRecalculateStitchData;
class CRecalcStitchList;
} // namespace MSBI
namespace UEPI {
class IStitchIterator;
}

namespace UEPExp {

// A design's end of the stitch recalculation: turns its stitches into a
// request on the message bus, listens for progress and result on the
// design owner's thread and hands the result back.
class CUepRecalculateStitchData : public MSBI::CMsgBusClient, public UEPI::IUepStopWorkCB {
public:
    explicit CUepRecalculateStitchData(OMThread* context);
    ~CUepRecalculateStitchData() override;

    // Sends (or, while a request message is being collected, adds) one
    // request with the iterator's deltas.
    UEPI::IUepStopWorkCB* requestRecalculation(UEPI::IStitchIterator& stitches, float scaleX, float scaleY,
        const UEPI::CRecalculationSettings& settings, UEPI::IUepProgressCB* progress);
    // Abandons the outstanding request: the service is told and the
    // callback gets onDone(false).
    void stopWork() override;
    // The result data, handed over with its reference; null when none.
    MSBI::CRecalcStitchList* takeResult();
    // Leaves the bus and deletes the client.
    void dispose();

    std::string getName() const override { return "CUepRecalculateStitchData"; }
    void onMsgEbyRecalculateStitchDataResult(MSBI::CMsgEbyRecalculateStitchDataResult& message) override;
    void onMsgEbyRecalculateStitchDataProgress(MSBI::CMsgEbyRecalculateStitchDataProgress& message) override;
    void onUnsubscribed(bool removed) override;

    std::int32_t getRequestKey() const { return mKey; }

    // Collect mode: while a message is set, requests are added to it instead
    // of being sent one by one. Setting a message while one is set is a
    // programming error.
    static void setCollectMessage(MSBI::CMsgEbyRecalculateStitchData* message);
    static MSBI::CMsgEbyRecalculateStitchData* getCollectMessage();

private:
    void releaseResult();

    bool mSubscribed = false;
    MSBI::CRecalcStitchList* mResult = nullptr;
    std::int32_t mKey = 0;
    UEPI::IUepProgressCB* mProgress = nullptr;
};

} // namespace UEPExp
