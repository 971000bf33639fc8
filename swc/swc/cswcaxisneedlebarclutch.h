#pragma once

#include "axes/nbci/cmsgnbcenabledeclutch.h"
#include "axes/nbci/cmsgnbcsetneedlebarclutch.h"
#include "axes/nbci/cmsgnbcskipstitch.h"
#include "swc/swc/cswclogicalaxis.h"

namespace SWC {

// The clutch between the main shaft and the needle bar. Two parties (A and
// B) may involve it; declutching stays enabled while either does.
class CSwcAxisNeedleBarClutch : public CSwcLogicalAxis {
public:
    using CSwcLogicalAxis::CSwcLogicalAxis;

    // A clutch drive is there when it listens for commands.
    bool isAvailable() override;
    bool involveNeedleBarClutch(bool) override { return involve(mInvolvedA); }
    bool involveNeedleBarClutchSecondary(bool) override { return involve(mInvolvedB); }
    bool disinvolveNeedleBarClutch() override { return disinvolve(mInvolvedA, mInvolvedB); }
    bool disinvolveNeedleBarClutchSecondary() override { return disinvolve(mInvolvedB, mInvolvedA); }
    bool setNeedleBarClutch(bool engage) override;
    // The device's state when it published one, else the last command.
    void getNeedleBarClutchState(bool& clutched) override;
    bool isNeedleBarClutchStateDifferent(bool& clutched) override;
    void doSkipStitch(bool next) override;

    bool getMyIsNeedleBarClutchInvolved() override { return mInvolvedA; }
    void setMyIsNeedleBarClutchInvolved(bool involved) override { mInvolvedA = involved; }
    bool getMyNeedleBarClutchHasToBeEnabled() override { return mHasToBeEnabled; }
    void setMyNeedleBarClutchHasToBeEnabled(bool enabled) override { mHasToBeEnabled = enabled; }
    bool getMyNeedleBarClutchHasToBeEngaged() override { return mHasToBeEngaged; }
    void setMyNeedleBarClutchHasToBeEngaged(bool engaged) override { mHasToBeEngaged = engaged; }

private:
    bool involve(bool& flag);
    bool disinvolve(bool& flag, bool other);

    NBCI::CMsgNBCSetNeedleBarClutch::CMsgNBCSetNeedleBarClutchSender mClutchSender;
    NBCI::CMsgNBCEnableDeclutch::CMsgNBCEnableDeclutchSender mDeclutchSender;
    NBCI::CMsgNBCSkipStitch::CMsgNBCSkipStitchSender mSkipSender;
    bool mInvolvedA = false;
    bool mInvolvedB = false;
    bool mLastCommand = false;
    bool mHasToBeEnabled = false;
    bool mHasToBeEngaged = false;
};

} // namespace SWC
