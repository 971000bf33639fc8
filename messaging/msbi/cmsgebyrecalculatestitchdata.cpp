/*
 * Lets a request share a counted stitch list: it adds a reference when built and releases it when
 * destroyed. The message hands itself to the handler's slot for its class.
 */
#include "messaging/msbi/cmsgebyrecalculatestitchdata.h"

#include "messaging/msbi/crecalcstitchlist.h"
#include "messaging/msbi/imsghandler.h"

namespace MSBI {

CMsgEbyRecalculateStitchData::CRequest::CRequest(
    std::int32_t number, CRecalcStitchList* stitches, float first0, float first1, float second0, float second1)
    : mNumber(number)
    , mStitches(stitches)
    , mFirst0(first0)
    , mFirst1(first1)
    , mSecond0(second0)
    , mSecond1(second1)
{
    // The list may be null; the destructor makes the same check, so adds and releases stay paired.
    if (mStitches != nullptr)
        mStitches->addRef();
}

CMsgEbyRecalculateStitchData::CRequest::~CRequest()
{
    if (mStitches != nullptr)
        mStitches->release();
}

void CMsgEbyRecalculateStitchData::dispatchTo(IMsgHandler& handler) { handler.onMsgEbyRecalculateStitchData(*this); }

} // namespace MSBI
