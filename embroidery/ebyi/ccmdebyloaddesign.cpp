/*
 * Starts the load and leaves the ending to the catalogue's callbacks; a refused path fails at
 * once.
 */
#include "embroidery/ebyi/ccmdebyloaddesign.h"

namespace EBYI {

void CCmdEBYLoadDesign::doExecute()
{
    if (!mCatalog.load(mPath, this))
        notifyFailed();
}

void CCmdEBYLoadDesign::onStitchDataLoaded()
{
    // A callback may come after the command has ended.
    if (isRunning())
        notifySuccessful();
}

void CCmdEBYLoadDesign::onStitchDataLoadFailed(std::int32_t)
{
    if (isRunning())
        notifyFailed();
}

} // namespace EBYI
