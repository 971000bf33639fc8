#pragma once

// The script commands that move the needle position X and read its
// position. The three moves wait until a state reports their target.

#include "axes/npxi/cmsgnpxmovetopositionmm.h"
#include "axes/npxi/cmsgnpxmovetopositionsteps.h"
#include "axes/npxi/cmsgnpxstatechanged.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/icmdcontext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NPXI {

// What the three move commands share: the check of the expected position
// against the latest state, the send, and the wait for the state that
// reports it.
class CNPXMoveCmd {
public:
    class CStateReceiver : public CMsgNPXStateChanged::CMsgNPXStateChangedReceiver {
    public:
        explicit CStateReceiver(CNPXMoveCmd& owner)
            : mOwner(owner)
        {
        }
        void onMessage(const CMsgNPXStateChanged& message) override { mOwner.onState(message); }

    private:
        CNPXMoveCmd& mOwner;
    };

    explicit CNPXMoveCmd(CMDI::ICmd& command)
        : mCommand(command)
    {
    }
    virtual ~CNPXMoveCmd() = default;
    CNPXMoveCmd(const CNPXMoveCmd&) = delete;
    CNPXMoveCmd& operator=(const CNPXMoveCmd&) = delete;

protected:
    // Ends the command at once, or sends the move and waits; none fails.
    void moveTo(std::optional<std::int32_t> expected);
    // The move message of the command.
    virtual void sendMove(std::int32_t expected) = 0;
    void stopWaiting();

private:
    void onState(const CMsgNPXStateChanged& message);

    CMDI::ICmd& mCommand;
    std::unique_ptr<CStateReceiver> mReceiver;
    std::int32_t mExpected = 0;
};

// A move command of its class that sends its move with the message class.
template <class Derived, class Message>
class CNPXMove : public CMDI::CTypedCmd<Derived>, public CNPXMoveCmd, public MSGI::CTypedMsgSender<Message> {
public:
    CNPXMove()
        : CNPXMoveCmd(static_cast<CMDI::ICmd&>(*this))
    {
    }
    void onCancel() override { stopWaiting(); }
};

// Moves to Mm and waits until the state reports it.
class CCmdNPXMoveToPositionMm : public CNPXMove<CCmdNPXMoveToPositionMm, CMsgNPXMoveToPositionMm> {
public:
    ZEL_COMMAND(CCmdNPXMoveToPositionMm)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Mm", &CCmdNPXMoveToPositionMm::mMm),
            CMDI::attribute("Behavior", &CCmdNPXMoveToPositionMm::mBehavior));
    }

    void doExecute() override;

    float mMm = 0.0F;
    std::int32_t mBehavior = 0;

private:
    void sendMove(std::int32_t) override { send(mMm, mBehavior); }
};

// Moves to the mm value of the session variable Variable, sent in steps.
class CCmdNPXMoveToVariableMm : public CNPXMove<CCmdNPXMoveToVariableMm, CMsgNPXMoveToPositionSteps> {
public:
    ZEL_COMMAND(CCmdNPXMoveToVariableMm)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Variable", &CCmdNPXMoveToVariableMm::mVariable),
            CMDI::attribute("Behavior", &CCmdNPXMoveToVariableMm::mBehavior));
    }

    void doExecute() override;

    std::string mVariable;
    std::int32_t mBehavior = 0;

private:
    void sendMove(std::int32_t expected) override { send(expected, mBehavior); }
};

// Moves to the step value of the session variable Variable, truncated.
class CCmdNPXMoveToVariableSteps : public CNPXMove<CCmdNPXMoveToVariableSteps, CMsgNPXMoveToPositionSteps> {
public:
    ZEL_COMMAND(CCmdNPXMoveToVariableSteps)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Variable", &CCmdNPXMoveToVariableSteps::mVariable),
            CMDI::attribute("Behavior", &CCmdNPXMoveToVariableSteps::mBehavior));
    }

    void doExecute() override;

    std::string mVariable;
    std::int32_t mBehavior = 0;

private:
    void sendMove(std::int32_t expected) override { send(expected, mBehavior); }
};

// Keeps the needle's present position in mm on the session's stack.
class CCmdNPXPushPositionMm : public CMDI::CTypedCmd<CCmdNPXPushPositionMm> {
public:
    ZEL_COMMAND(CCmdNPXPushPositionMm)

    // The session's pushed positions, the latest last.
    class CNPXPositionContext : public CMDI::ICmdContext {
    public:
        std::vector<float> mPositions;
    };

    void doExecute() override;
};

// Moves back to the latest pushed position and succeeds once that move
// has ended, however it ended.
class CCmdNPXPopPositionMm : public CMDI::CTypedCmdHolder<CCmdNPXPopPositionMm> {
public:
    ZEL_COMMAND(CCmdNPXPopPositionMm)

    CCmdNPXPopPositionMm();
    ~CCmdNPXPopPositionMm() override;

    static auto attributes() { return std::make_tuple(CMDI::attribute("Behavior", &CCmdNPXPopPositionMm::mBehavior)); }

    void doExecute() override;
    void onCancel() override;
    void onFailed() override { endInner(); }
    void onSuccessful() override { endInner(); }

    std::int32_t mBehavior = 0;

private:
    void endInner();

    std::unique_ptr<CCmdNPXMoveToPositionMm> mInner;
};

// Sets the variable Variable to the needle's present position in mm.
class CCmdNPXPositionMmToVariable : public CMDI::CTypedCmd<CCmdNPXPositionMmToVariable> {
public:
    ZEL_COMMAND(CCmdNPXPositionMmToVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Variable", &CCmdNPXPositionMmToVariable::mVariable));
    }

    void doExecute() override;

    std::string mVariable;
};

} // namespace NPXI
