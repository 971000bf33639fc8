#pragma once

// The script commands that ask the hook-position sensor and keep its
// answers in session variables.

#include "axes/hsci/cmsghscgethookposition.h"
#include "axes/hsci/cmsghschookposition.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/cvariableobserver.h"
#include "messaging/msgi/cmsgtimer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace HSCI {

// Hands each hook position to its owner; built on the session's thread.
template <class Owner> class CHookPositionReceiver : public CMsgHSCHookPosition::CMsgHSCHookPositionReceiver {
public:
    explicit CHookPositionReceiver(Owner& owner)
        : mOwner(owner)
    {
    }
    void onMessage(const CMsgHSCHookPosition& message) override { mOwner.onPosition(message.mPosition); }

private:
    Owner& mOwner;
};

// Asks once and writes the position into the variable Variable. TimeoutMs
// below 100 waits 100 ms; negative waits without limit.
class CCmdHSCHookPositionToVariable : public CMDI::CTypedCmd<CCmdHSCHookPositionToVariable>,
                                      public CMsgHSCGetHookPosition::CMsgHSCGetHookPositionSender {
public:
    ZEL_COMMAND(CCmdHSCHookPositionToVariable)

    static constexpr std::int32_t kShortestTimeoutMs = 100;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Variable", &CCmdHSCHookPositionToVariable::mVariable),
            CMDI::attribute("TimeoutMs", &CCmdHSCHookPositionToVariable::mTimeoutMs));
    }

    CCmdHSCHookPositionToVariable();
    ~CCmdHSCHookPositionToVariable() override;

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override;
    void onPosition(std::int32_t position);

    std::string mVariable;
    std::int32_t mTimeoutMs = 0;

private:
    void stopWaiting();

    std::unique_ptr<CHookPositionReceiver<CCmdHSCHookPositionToVariable>> mReceiver;
};

// Keeps the variable Variable at the hook position for as long as it lives
// after its first run, asking every PollingTimeMs (the session variable of
// that name, followed when it changes, or a number); 0 or less asks once.
class CCmdHSCHookPositionToVariablePermanently
    : public CMDI::CTypedCmd<CCmdHSCHookPositionToVariablePermanently>,
      public CMsgHSCGetHookPosition::CMsgHSCGetHookPositionSender,
      public CMDI::CVariableObserver {
public:
    ZEL_COMMAND(CCmdHSCHookPositionToVariablePermanently)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Variable", &CCmdHSCHookPositionToVariablePermanently::mVariable),
            CMDI::attribute("PollingTimeMs", &CCmdHSCHookPositionToVariablePermanently::mPollingTimeMs));
    }

    CCmdHSCHookPositionToVariablePermanently();
    ~CCmdHSCHookPositionToVariablePermanently() override;

    void doExecute() override;
    void onVariableChanged(const std::string& name, double value) override;
    void onPosition(std::int32_t position);

    std::string mVariable;
    std::string mPollingTimeMs;

private:
    class CPollTimer : public MSGI::CMsgTimer::CMsgTimerReceiver {
    public:
        explicit CPollTimer(CCmdHSCHookPositionToVariablePermanently& command)
            : mCommand(command)
        {
        }
        void onMessage(const MSGI::CMsgTimer&) override { mCommand.send(0); }

    private:
        CCmdHSCHookPositionToVariablePermanently& mCommand;
    };

    void poll(double periodMs);

    std::unique_ptr<CHookPositionReceiver<CCmdHSCHookPositionToVariablePermanently>> mReceiver;
    std::unique_ptr<CPollTimer> mTimer;
};

// Switches the sensor on (Enable) or off.
class CCmdHSCStart : public CMDI::CTypedCmd<CCmdHSCStart>,
                     public CMsgHSCGetHookPosition::CMsgHSCGetHookPositionSender {
public:
    ZEL_COMMAND(CCmdHSCStart)

    static auto attributes() { return std::make_tuple(CMDI::attribute("Enable", &CCmdHSCStart::mEnable, false)); }

    void doExecute() override;

    bool mEnable = true;
};

} // namespace HSCI
