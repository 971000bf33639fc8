#pragma once

// The script commands that move the presser-foot stepper and read its
// position. A move waits for the stepper state that ends it; the state
// message's MinSteps and MaxSteps come swapped (MinSteps the device
// range's maximum), and none of the commands reads them.

#include "axes/pfpi/cmsgpfpsteppermovetoposition.h"
#include "axes/pfpi/cmsgpfpsteppermovetopositionmm.h"
#include "axes/pfpi/cmsgpfpstepperstatechanged.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace PFPI {

// What the move commands share: a state receiver made on the first run and
// kept with the command, which reports only while the command runs.
class CPFPMoveCmd {
public:
    class CStateReceiver : public CMsgPFPStepperStateChanged::CMsgPFPStepperStateChangedReceiver {
    public:
        explicit CStateReceiver(CPFPMoveCmd& owner)
            : mOwner(owner)
        {
        }
        void onMessage(const CMsgPFPStepperStateChanged& message) override { mOwner.onState(message); }

    private:
        CPFPMoveCmd& mOwner;
    };

    explicit CPFPMoveCmd(CMDI::ICmd& command)
        : mCommand(command)
    {
    }
    virtual ~CPFPMoveCmd() = default;
    CPFPMoveCmd(const CPFPMoveCmd&) = delete;
    CPFPMoveCmd& operator=(const CPFPMoveCmd&) = delete;

protected:
    // The receiver on the channel, made when there is none yet.
    void listen();
    void stopListening();
    // Whether the state ends the running command.
    virtual bool isDone(const CMsgPFPStepperStateChanged& message) const = 0;
    // Leaves the receiver on the channel when it has ended the command.
    virtual bool detachWhenDone() const { return true; }

    CMDI::ICmd& mCommand;

private:
    void onState(const CMsgPFPStepperStateChanged& message);

    std::unique_ptr<CStateReceiver> mReceiver;
};

// Sets the session variable Variable to the stepper's position in steps.
class CCmdPFPCurrentPositionToVariable : public CMDI::CTypedCmd<CCmdPFPCurrentPositionToVariable> {
public:
    ZEL_COMMAND(CCmdPFPCurrentPositionToVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Variable", &CCmdPFPCurrentPositionToVariable::mVariable));
    }

    void doExecute() override;

    std::string mVariable;
};

// Moves to PositionSteps and waits without limit until a state reports it.
class CCmdPFPStepperMoveToPosition : public CMDI::CTypedCmd<CCmdPFPStepperMoveToPosition>,
                                     public CPFPMoveCmd,
                                     public CMsgPFPStepperMoveToPosition::CMsgPFPStepperMoveToPositionSender {
public:
    ZEL_COMMAND(CCmdPFPStepperMoveToPosition)

    CCmdPFPStepperMoveToPosition()
        : CPFPMoveCmd(static_cast<CMDI::ICmd&>(*this))
    {
    }

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("PositionSteps", &CCmdPFPStepperMoveToPosition::mPositionSteps));
    }

    void doExecute() override;
    void onCancel() override { stopListening(); }

    std::int32_t mPositionSteps = 0;

private:
    bool isDone(const CMsgPFPStepperStateChanged& message) const override;
};

// Moves to PositionMm; ends at the first state that stands anywhere, or
// after kTimeoutMs when none comes (pressure control may take the move).
class CCmdPFPStepperMoveToPositionMm : public CMDI::CTypedCmd<CCmdPFPStepperMoveToPositionMm>,
                                       public CPFPMoveCmd,
                                       public CMsgPFPStepperMoveToPositionMm::CMsgPFPStepperMoveToPositionMmSender {
public:
    ZEL_COMMAND(CCmdPFPStepperMoveToPositionMm)
    static constexpr std::int32_t kTimeoutMs = 2000;

    CCmdPFPStepperMoveToPositionMm()
        : CPFPMoveCmd(static_cast<CMDI::ICmd&>(*this))
    {
    }

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("PositionMm", &CCmdPFPStepperMoveToPositionMm::mPositionMm));
    }

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override { stopListening(); }

    double mPositionMm = 0.0;

private:
    bool isDone(const CMsgPFPStepperStateChanged& message) const override;
};

// What the two variable moves share: the position from the session
// variable of that name, else from the text's leading number; neither
// fails with the trace "Position-Variable: <name> not defined!". They end
// at the first state that stands anywhere, without a time limit.
class CPFPVariableMoveCmd : public CPFPMoveCmd {
protected:
    using CPFPMoveCmd::CPFPMoveCmd;

    std::optional<double> variableOf(const std::string& name) const;
    void failUndefined(const std::string& name);
    bool isDone(const CMsgPFPStepperStateChanged& message) const override;
    bool detachWhenDone() const override { return false; }
};

class CCmdPFPStepperMoveToVariableMm : public CMDI::CTypedCmd<CCmdPFPStepperMoveToVariableMm>,
                                       public CPFPVariableMoveCmd,
                                       public CMsgPFPStepperMoveToPositionMm::CMsgPFPStepperMoveToPositionMmSender {
public:
    ZEL_COMMAND(CCmdPFPStepperMoveToVariableMm)

    CCmdPFPStepperMoveToVariableMm()
        : CPFPVariableMoveCmd(static_cast<CMDI::ICmd&>(*this))
    {
    }

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("PositionMm", &CCmdPFPStepperMoveToVariableMm::mPositionMm));
    }

    void doExecute() override;
    void onCancel() override { stopListening(); }

    std::string mPositionMm;
};

class CCmdPFPStepperMoveToVariablePosition : public CMDI::CTypedCmd<CCmdPFPStepperMoveToVariablePosition>,
                                             public CPFPVariableMoveCmd,
                                             public CMsgPFPStepperMoveToPosition::CMsgPFPStepperMoveToPositionSender {
public:
    ZEL_COMMAND(CCmdPFPStepperMoveToVariablePosition)

    CCmdPFPStepperMoveToVariablePosition()
        : CPFPVariableMoveCmd(static_cast<CMDI::ICmd&>(*this))
    {
    }

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Position", &CCmdPFPStepperMoveToVariablePosition::mPosition));
    }

    void doExecute() override;
    void onCancel() override { stopListening(); }

    std::string mPosition;
};

} // namespace PFPI
