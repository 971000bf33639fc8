/*
 * Lets a test see which calls the code under test makes on the upper shaft. The manager registers
 * itself when built and hands its one control to one thread at a time. The control logs its calls
 * and keeps the callbacks it was given; nothing here calls them, so a test does that itself
 * through the kept pointers. Manager and control are separate recorders, so the order of calls
 * between the two is not kept.
 */
#pragma once

// For tests only: an upper-shaft control that records each call by the
// owner's names ("stopAtStopPosition 0"), and a manager that hands it out
// and records for which type and thread.

#include "drive/usci/iuppershaftcontrol.h"
#include "drive/usci/iuppershaftcontrolcb.h"
#include "drive/usci/iuppershaftcontrolmgr.h"
#include "swc/testing/ccallrecorder.h"

#include <string>

class OMThread;

namespace SWC::test {

class CRecordingUpperShaftControl : public USCI::IUpperShaftControl, public CCallRecorder {
public:
    // The callbacks last set and not yet taken back; they are not owned here.
    USCI::IUpperShaftControlCB* started = nullptr;
    USCI::IUpperShaftControlCB* stopped = nullptr;

    void cancelFading() override { record("cancelFading"); }
    void disableStart() override { record("disableStart"); }
    void enableStart() override { record("enableStart"); }
    void setStartedCB(USCI::IUpperShaftControlCB* callback) override
    {
        record("setStartedCB");
        started = callback;
    }
    void setStoppedCB(USCI::IUpperShaftControlCB* callback) override
    {
        record("setStoppedCB");
        stopped = callback;
    }
    USCI::IUpperShaftControlCB* resetStartedCB(USCI::IUpperShaftControlCB* callback) override
    {
        record("resetStartedCB");
        return reset(started, callback);
    }
    USCI::IUpperShaftControlCB* resetStoppedCB(USCI::IUpperShaftControlCB* callback) override
    {
        record("resetStoppedCB");
        return reset(stopped, callback);
    }
    void resumeSoftStop() override { record("resumeSoftStop"); }
    void setMaxSpeed(std::uint32_t speed) override { record("setMaxSpeed", speed); }
    void setRunCondition(const std::string& conditionSet) override { record("setRunCondition", conditionSet); }
    void setStartCondition(const std::string& conditionSet) override { record("setStartCondition", conditionSet); }
    void startFading() override { record("startFading"); }
    void applyFadingSpeed() override { record("applyFadingSpeed"); }
    void startKickback() override { record("startKickback"); }
    void stopNeedleDown(bool softStop) override { record("stopNeedleDown", softStop); }
    void stopAtStopPosition(bool softStop) override { record("stopAtStopPosition", softStop); }
    void stopNeedleUp(bool softStop) override { record("stopNeedleUp", softStop); }

private:
    // Returns what the slot held in either case, but clears it only if that is the given callback.
    // With A held, a reset of B returns A and keeps it, while a reset of A returns A and leaves
    // null. So an earlier owner cannot drop a newer callback.
    static USCI::IUpperShaftControlCB* reset(USCI::IUpperShaftControlCB*& held, USCI::IUpperShaftControlCB* callback)
    {
        USCI::IUpperShaftControlCB* before = held;
        if (held == callback)
            held = nullptr;
        return before;
    }
};

// Registers itself as the process's manager while it lives.
class CRecordingUpperShaftControlMGR : public USCI::IUpperShaftControlMGR, public CCallRecorder {
public:
    CRecordingUpperShaftControl control;
    // The thread that has the control now; null means it is free.
    OMThread* context = nullptr;
    // Makes createControl() fail although the control is free.
    bool refuse = false;

    CRecordingUpperShaftControlMGR() { registerInstance(this); }
    ~CRecordingUpperShaftControlMGR() override { unregisterInstance(this); }

    USCI::IUpperShaftControl* createControl(std::int32_t type, OMThread* thread) override
    {
        // Logged before the check, so refused requests show up as well.
        record("createControl", type);
        if (refuse || context != nullptr)
            return nullptr;
        context = thread;
        return &control;
    }
    USCI::IUpperShaftControl* getControl(OMThread* thread) override
    {
        // Without the null test a null thread would match a free control.
        return thread == context && context != nullptr ? &control : nullptr;
    }
    USCI::IUpperShaftControl* getControl(std::int32_t, OMThread*, bool) override { return nullptr; }
    bool releaseControl(OMThread* thread) override
    {
        record("releaseControl");
        // Only the thread that holds the control can give it back. The kept callbacks and the log
        // stay as they are.
        if (thread != context)
            return false;
        context = nullptr;
        return true;
    }
};

} // namespace SWC::test
