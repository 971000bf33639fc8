/*
 * Runs a module move that depends on the state of the main drive. prepare borrows the move object,
 * doExecute sends the request through Derived and keeps the returned state, and setMoveState
 * updates it afterwards. Independently, system mode messages switch the watching of the session's
 * variables on and off, and each change is checked against the current move state. Derived
 * supplies request, watchesIn and mVariable.
 */
#pragma once

#include "embroidery/ebyi/cmsgebyerrorcode.h"
#include "embroidery/emmcmd/emovestate.h"
#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmd/imovemoduledriverunning.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/cvariableobserver.h"
#include "trace/tcsi/tracetypes.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace EMMCmd {

// A module move while the main drive runs. In the system modes Derived
// names (Derived::watchesIn) it watches a session variable that says
// whether the drive runs: the drive starting before the module took the
// move, or stopping while the module still moves, fails the move with
// error code 4. The move object is the creator's.
template <class Derived>
class CDriveRunningMoveCmd : public CMDI::CTypedCmd<Derived>,
                             public EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender,
                             public CMDI::CVariableObserver,
                             public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver {
public:
    static constexpr std::int32_t kDriveStateError = 4;

    void prepare() override
    {
        IModuleCmdCreator* creator = IModuleCmdCreator::getInstance();
        mMove = creator != nullptr ? creator->getMoveModuleDriveRunning() : nullptr;
    }
    void doExecute() override
    {
        IMoveModuleDriveRunning* move = getMove();
        if (move == nullptr) {
            this->notifyFailed();
            return;
        }
        // Kept in the member because onVariableChanged judges later changes by it. Done and failed
        // end the command here; other states leave it running.
        mMoveState = static_cast<Derived&>(*this).request(*move);
        if (mMoveState == eDone)
            this->notifySuccessful();
        else if (mMoveState == eFailed)
            this->notifyFailed();
        else
            static_cast<Derived&>(*this).checkPendingResult(mMoveState);
    }
    // Does nothing by default. It isn't virtual: the call goes through Derived, so a version
    // declared there hides this one.
    void checkPendingResult(std::int32_t) {}

    void onMessage(const MACI::CMsgMACSystemModeChanged&) override
    {
        std::int32_t runMode = 0;
        std::int32_t subMode = 0;
        MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
        if (Derived::watchesIn(runMode, subMode))
            startWatching();
        else
            stopObserving();
    }
    void onVariableChanged(const std::string& name, double value) override
    {
        // Watching follows the system mode and not the command's run, so changes can come while no
        // move is running. Changes of other variables are dropped by name.
        if (!this->isRunning() || name != static_cast<Derived&>(*this).mVariable)
            return;
        // Fractions are cut off, so 0.9 counts as a stopped drive and 1.0 as a running one;
        // negative values count as stopped.
        const std::int32_t v = truncated(value);
        if (v > 0 && mMoveState == ePending)
            failDriveState(name, v, "myState == EMMCmd::ePending");
        else if (v <= 0 && mMoveState == eAcknowledged)
            failDriveState(name, v, "myState == EMMCmd::eAcknowledged");
    }

    // The creator's: a running command's answer may come after the shutdown
    // has removed it.
    IMoveModuleDriveRunning* getMove() const { return IModuleCmdCreator::isInstalled() ? mMove : nullptr; }
    std::int32_t getMoveState() const { return mMoveState; }
    void setMoveState(std::int32_t state) { mMoveState = state; }
    bool isWatching() const { return isObserving(); }

protected:
    CDriveRunningMoveCmd() = default;

private:
    static std::int32_t truncated(double value)
    {
        // NaN is the one value unequal to itself. It and values beyond the int32 range need
        // handling first, because casting them is undefined behaviour.
        if (value != value)
            return 0;
        if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
            return std::numeric_limits<std::int32_t>::min();
        if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(value);
    }
    void startWatching()
    {
        CMDI::CCmdSession* session = this->getSession();
        // The first test prevents a second registration when one watched mode follows another.
        // Without a session nothing is watched until a later mode message tries again.
        if (isObserving() || session == nullptr)
            return;
        startObserving(*session->getVariableContext(true));
    }
    void failDriveState(const std::string& name, std::int32_t value, const char* state)
    {
        // Large enough for the longest case: -2147483648 takes 11 characters, plus the space and
        // the terminating zero, 13 in all.
        char number[16];
        std::snprintf(number, sizeof number, "%d ", value);
        this->trace(name + " has value " + number, TCSI::eTraceError);
        this->trace(state, TCSI::eTraceError);
        EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender::send(kDriveStateError);
        this->notifyFailed();
    }

    // Starts as done, a state that neither check in onVariableChanged reacts to.
    std::int32_t mMoveState = eDone;
    // Borrowed, so it is not deleted here; use getMove, which checks that the creator still
    // exists.
    IMoveModuleDriveRunning* mMove = nullptr;
};

} // namespace EMMCmd
