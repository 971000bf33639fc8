#pragma once

// The script commands that drive the tension stepper. Every stepper command
// fails at once while the tension handler has never reported a state (its
// configuration is not read); the waiting ones attach their state receiver
// only while they wait.

#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/icmdcb.h"
#include "messaging/cmdi/icmdcontext.h"
#include "thread/ttai/cmsgttascriptstatechanged.h"
#include "thread/ttai/cmsgttasettension.h"
#include "thread/ttai/cmsgttasteppermovetoposition.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace TTAI {

// Tells the regulation script's state; State defaults to 1.
class CCmdTTAScriptStateChanged : public CMDI::CTypedCmd<CCmdTTAScriptStateChanged>,
                                  public CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedSender {
public:
    ZEL_COMMAND(CCmdTTAScriptStateChanged)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("State", &CCmdTTAScriptStateChanged::mState, false));
    }

    void doExecute() override;

    std::int32_t mState = 1;
};

// Waits for the tension state ThreadTension (-1: any state report).
// TimeOut 0 fails at once, a positive one limits the wait, a negative one
// waits without limit.
class CCmdTTASetThreadTension : public CMDI::CTypedCmd<CCmdTTASetThreadTension>,
                                public CMsgTTASetTension::CMsgTTASetTensionSender {
public:
    ZEL_COMMAND(CCmdTTASetThreadTension)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("ThreadTension", &CCmdTTASetThreadTension::mThreadTension),
            CMDI::attribute("TimeOut", &CCmdTTASetThreadTension::mTimeOut));
    }

    CCmdTTASetThreadTension();
    ~CCmdTTASetThreadTension() override;

    void prepare() override;
    void doExecute() override;
    void onTimeout() override;
    void onCancel() override;

    std::int32_t mThreadTension = 0;
    std::int32_t mTimeOut = 0;

private:
    class CSetThreadTensionReceiver : public CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver {
    public:
        explicit CSetThreadTensionReceiver(CCmdTTASetThreadTension& command);
        void onMessage(const CMsgTTAStepperStateChanged& message) override;

    private:
        CCmdTTASetThreadTension& mCommand;
    };

    void stopWaiting();

    std::unique_ptr<CSetThreadTensionReceiver> mReceiver;
};

// Moves the stepper to PositionSteps and succeeds once it reports standing
// there. It has no time-out of its own: a position the handler limits to
// its range never completes it.
class CCmdTTAStepperMoveToPosition : public CMDI::CTypedCmd<CCmdTTAStepperMoveToPosition>,
                                     public CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender {
public:
    ZEL_COMMAND(CCmdTTAStepperMoveToPosition)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("PositionSteps", &CCmdTTAStepperMoveToPosition::mPositionSteps));
    }

    CCmdTTAStepperMoveToPosition();
    explicit CCmdTTAStepperMoveToPosition(std::int32_t positionSteps);
    ~CCmdTTAStepperMoveToPosition() override;

    void doExecute() override;
    void onCancel() override;

    std::int32_t mPositionSteps = 0;

private:
    class CStateReceiver : public CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver {
    public:
        explicit CStateReceiver(CCmdTTAStepperMoveToPosition& command);
        void onMessage(const CMsgTTAStepperStateChanged& message) override;

    private:
        CCmdTTAStepperMoveToPosition& mCommand;
    };

    void stopWaiting();

    std::unique_ptr<CStateReceiver> mReceiver;
};

// Moves to the value of the session variable PositionSteps, or to the text
// read as a number, and succeeds on the next reported position, which it
// writes back into that variable when there is one.
class CCmdTTAStepperMoveToVariable : public CMDI::CTypedCmd<CCmdTTAStepperMoveToVariable>,
                                     public CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender {
public:
    ZEL_COMMAND(CCmdTTAStepperMoveToVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("PositionSteps", &CCmdTTAStepperMoveToVariable::mPositionSteps));
    }

    CCmdTTAStepperMoveToVariable();
    ~CCmdTTAStepperMoveToVariable() override;

    void doExecute() override;
    void onCancel() override;

    std::string mPositionSteps;

private:
    class CStateReceiver : public CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver {
    public:
        explicit CStateReceiver(CCmdTTAStepperMoveToVariable& command);
        void onMessage(const CMsgTTAStepperStateChanged& message) override;

    private:
        CCmdTTAStepperMoveToVariable& mCommand;
    };

    void stopWaiting();

    std::unique_ptr<CStateReceiver> mReceiver;
};

// Keeps the stepper's present position in the session's position list.
class CCmdTTAStepperPushPosition : public CMDI::CTypedCmd<CCmdTTAStepperPushPosition> {
public:
    ZEL_COMMAND(CCmdTTAStepperPushPosition)

    // The session's pushed positions in the order pushed.
    class CTTAPositionContext : public CMDI::ICmdContext {
    public:
        std::list<std::int32_t> mPositions;
    };

    void doExecute() override;
};

// Takes the EARLIEST pushed position (first in, first out, not a stack)
// and moves there; succeeds when that move ends, whatever its result.
class CCmdTTAStepperPopPosition : public CMDI::CTypedCmd<CCmdTTAStepperPopPosition>, public CMDI::ICmdCB {
public:
    ZEL_COMMAND(CCmdTTAStepperPopPosition)

    CCmdTTAStepperPopPosition();
    ~CCmdTTAStepperPopPosition() override;

    void doExecute() override;
    void onCancel() override;

    OMThread* getThread() const override;
    void onFailed() override { onInnerDone(); }
    void onSuccessful() override { onInnerDone(); }

private:
    void onInnerDone();

    std::unique_ptr<CCmdTTAStepperMoveToPosition> mInner;
};

} // namespace TTAI
