/*
 * Keeps the clutch commands in step with the two parties' flags. Engaging needs at least one party
 * involved, and mLastCommand serves as the known state until the device publishes its own.
 */
#include "swc/swc/cswcaxisneedlebarclutch.h"

#include "axes/nbci/cmsgnbcstatechanged.h"

namespace SWC {

bool CSwcAxisNeedleBarClutch::isAvailable() { return NBCI::CMsgNBCSetNeedleBarClutch::getReceiverCount() > 0; }

bool CSwcAxisNeedleBarClutch::involve(bool& flag)
{
    if (!isAvailable())
        return false;
    flag = true;
    mDeclutchSender.send(true);
    return true;
}

bool CSwcAxisNeedleBarClutch::disinvolve(bool& flag, bool other)
{
    if (!isAvailable())
        return false;
    flag = false;
    // With A and B involved, A leaving only clears its flag; B leaving afterwards sends the
    // disable.
    if (!other)
        mDeclutchSender.send(false);
    return true;
}

bool CSwcAxisNeedleBarClutch::setNeedleBarClutch(bool engage)
{
    if (!isAvailable() || !areMovesEnabled())
        return false;
    if (mInvolvedA || mInvolvedB) {
        mClutchSender.send(static_cast<std::int32_t>(engage));
        mLastCommand = engage;
    } else if (mLastCommand) {
        // Nobody is involved, so engage is ignored and an earlier engage command is taken back,
        // once.
        mClutchSender.send(std::int32_t { 0 });
        mLastCommand = false;
    }
    return true;
}

void CSwcAxisNeedleBarClutch::getNeedleBarClutchState(bool& clutched)
{
    const auto state = NBCI::CMsgNBCStateChanged::getLastState();
    clutched = state.get() != nullptr ? state->mNeedleBarClutchStateClutched : mLastCommand;
}

bool CSwcAxisNeedleBarClutch::isNeedleBarClutchStateDifferent(bool& clutched)
{
    getNeedleBarClutchState(clutched);
    // Without a published state this compares mLastCommand with itself and answers false.
    return clutched != mLastCommand;
}

void CSwcAxisNeedleBarClutch::doSkipStitch(bool next)
{
    bool actual = false;
    // Called to fill actual; the answer is not needed.
    isNeedleBarClutchStateDifferent(actual);
    mSkipSender.send(actual, next, false);
}

} // namespace SWC
