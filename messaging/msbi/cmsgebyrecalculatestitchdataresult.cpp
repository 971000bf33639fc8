/*
 * Keeps the stitch list alive as long as the result message exists, so a handler can read it
 * during its slot without a reference of its own.
 */
#include "messaging/msbi/cmsgebyrecalculatestitchdataresult.h"

#include "messaging/msbi/crecalcstitchlist.h"
#include "messaging/msbi/imsghandler.h"

namespace MSBI {

CMsgEbyRecalculateStitchDataResult::CMsgEbyRecalculateStitchDataResult(
    std::uintptr_t requestIdentity, CRecalcStitchList* stitches)
    : mRequestIdentity(requestIdentity)
    , mStitches(stitches)
{
    // A result without a list is accepted and counts nothing, here or in the destructor.
    if (mStitches != nullptr)
        mStitches->addRef();
}

CMsgEbyRecalculateStitchDataResult::~CMsgEbyRecalculateStitchDataResult()
{
    if (mStitches != nullptr)
        mStitches->release();
}

void CMsgEbyRecalculateStitchDataResult::dispatchTo(IMsgHandler& handler)
{
    handler.onMsgEbyRecalculateStitchDataResult(*this);
}

} // namespace MSBI
