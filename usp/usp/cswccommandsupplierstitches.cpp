/*
 * Turns a stored list of stitches into dual layered sew commands, adding the Y of an entry to the
 * X handed out before it. getNextCommand walks mCursor through the list and, once it is at the
 * end, leaves the last command and the owner's notice to the subclass's finishSequence.
 * getUpdatedCommands builds the command at the cursor anew and writes the same mAccumulatedX, so
 * the next stitch starts from the updated X. For the add-on stitches setStitches must come before
 * setFinalCommand, since their reset drops the final command.
 */
#include "usp/usp/cswccommandsupplierstitches.h"

#include "usp/usp/cprocessor.h"
#include "usp/usp/cswccoorddistributorcb.h"
#include "usp/usp/iswccmdsupplierstrategy.h"

#include <utility>

namespace USP {

CSwcCommandSupplierStitchList::CSwcCommandSupplierStitchList(CProcessor* processor)
    : mCursor(mStitches.begin())
    , mLast(mStitches.end())
    , mProcessor(processor)
{
}

void CSwcCommandSupplierStitchList::getNextCommand(RcCommandPtr& out)
{
    out.reset();
    if (mCursor == mStitches.end()) {
        finishSequence(out);
    } else {
        const RcCommandPtr& entry = *mCursor;
        double minX = 0.0;
        double maxX = 0.0;
        getMachineRangeX(mProcessor, minX, maxX);
        // The entries' Y steps the needle on from the previous X.
        if (entry)
            out = CCommand::create(eSewDualLayered, entry->getMyY() + mAccumulatedX, entry->getMyY(), entry->getMyFFY(),
                minX, maxX, entry->getMyFFX());
        if (out) {
            out->setBreakFlag(entry->getBreakFlag());
            out->setBreakMode(entry->getBreakMode());
            out->setMyThreadTension(entry->getMyThreadTension());
        }
        ++mCursor;
        // mLast leaves the end with the first command after a rewind and from then on steps once
        // per command; getUpdatedCommands reads the end position as nothing handed out yet.
        if (mLast == mStitches.end())
            mLast = mStitches.begin();
        if (mLast != mStitches.end())
            ++mLast;
    }
    if (out)
        mAccumulatedX = out->getMyX();
}

bool CSwcCommandSupplierStitchList::getUpdatedCommands(
    RcCommandList& list, bool first, const RcCommandPtr& current, PARI::PARAM_ID, bool)
{
    if (!current)
        return false;
    if (mLast == mStitches.end() && mCursor != mStitches.end())
        ++mCursor;
    if (mCursor != mStitches.end() && *mCursor && mProcessor != nullptr) {
        RcCommandPtr entry = *mCursor;
        IProcessor::CFetchFlags flags;
        mProcessor->getDualLayeredCommandUpdate(list, RcCommandPtr(), flags);
        if (!list.empty() && list.front())
            entry->setMyX(list.front()->getMyX());
        // The entry becomes the final command too, so the new command takes X and Y from it;
        // add-on stitches share the object, tie-up stitches clone it.
        setFinalCommand(entry);
        double minX = 0.0;
        double maxX = 0.0;
        getMachineRangeX(mProcessor, minX, maxX);
        const RcCommandPtr updated = CCommand::create(eSewDualLayered, mFinalCommand ? mFinalCommand->getMyX() : 0.0,
            mFinalCommand ? mFinalCommand->getMyY() : 0.0, entry->getMyFFY(), minX, maxX, entry->getMyFFX());
        list.clear();
        if (updated) {
            list.push_back(updated);
            list.push_back(updated->clone());
        }
    }
    if (list.empty() || !list.front())
        return false;
    const RcCommandPtr& chosen = first || list.size() < 2 ? list.front() : *std::next(list.begin());
    if (chosen)
        mAccumulatedX = chosen->getMyX();
    return true;
}

void CSwcCommandSupplierStitchList::reset()
{
    mActive = false;
    rewind();
}

void CSwcCommandSupplierStitchList::setStitches(const RcCommandList& stitches)
{
    // The list's copy clones every command.
    mStitches = stitches;
    // The iterators still refer to the replaced elements, so they must be set anew.
    reset();
}

void CSwcCommandSupplierStitchList::rewind()
{
    mCursor = mStitches.begin();
    mLast = mStitches.end();
}

void CSwcCommandSupplierStitchList::getRemainder(float& first, float& second) const
{
    first = 0.0F;
    second = 0.0F;
}

void CSwcCommandSupplierStitchList::notifySequenceEnd()
{
    if (CSwcCoordDistributorCB* owner = getCoordDistributorCB())
        owner->askUserCallbackFirst();
}

void CSwcCommandSupplierAddOnStitches::reset()
{
    mAccumulatedX = 0.0;
    mFinalCommand.reset();
    CSwcCommandSupplierStitchList::reset();
}

void CSwcCommandSupplierAddOnStitches::finishSequence(RcCommandPtr& out)
{
    if (mFinalCommand)
        out = mFinalCommand->clone();
    // The clone is taken and the owner told before the reset, which clears mFinalCommand and the
    // active flag.
    notifySequenceEnd();
    reset();
}

void CSwcCommandSupplierTieUpStitches::setFinalCommand(RcCommandPtr command)
{
    mFinalCommand = command ? command->clone() : RcCommandPtr();
}

void CSwcCommandSupplierTieUpStitches::finishSequence(RcCommandPtr& out)
{
    // Here the reset comes first, as it leaves mFinalCommand alone; a final command set during the
    // notice is thus the one handed out, shared and not cloned.
    reset();
    notifySequenceEnd();
    out = mFinalCommand;
}

} // namespace USP
