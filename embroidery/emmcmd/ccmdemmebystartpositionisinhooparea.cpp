/*
 * Tests the start position against the current hoop first and asks mCheck for another hoop only
 * when it lies outside. prepare() must have obtained mCheck before doExecute() runs, or the
 * command fails without touching the variable.
 */
#include "embroidery/emmcmd/ccmdemmebystartpositionisinhooparea.h"

#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmd/itemgeometry.h"

namespace EMMCmd {

void CCmdEMMEbyStartPositionIsInHoopArea::prepare()
{
    // Scripts may still run after the creator went at the prepare-termination step.
    IModuleCmdCreator* creator = IModuleCmdCreator::getInstance();
    mCheck.reset(creator != nullptr ? creator->createStartPositionCheck() : nullptr);
}

void CCmdEMMEbyStartPositionIsInHoopArea::doExecute()
{
    if (!mCheck) {
        notifyFailed();
        return;
    }
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    const bool inside = hoop != nullptr && hoop->isPointInCurrentHoop(mPositionX, mPositionY);
    std::uint16_t key = 0;
    if (!inside && mCheck->isInOtherHoop(mPositionX, mPositionY))
        key = mCheck->getHoopTypeAt(mPositionX, mPositionY, mStitchIndex);
    // Written on both outcomes, so a key left by an earlier run is replaced by 0 when no other
    // hoop fits.
    setSessionVariable(*this, mHoopType, key);
    if (inside)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace EMMCmd
