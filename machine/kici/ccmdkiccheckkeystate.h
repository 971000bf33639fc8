#pragma once

#include "machine/kici/cmsgkickeystatechanged.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>

namespace KICI {

// Waits until the key is in the state KeyPressed: at once when it is; else
// TimeoutMs 0 fails at once, positive limits the wait, negative waits
// without limit.
class CCmdKICCheckKeyState : public CMDI::CTypedCmd<CCmdKICCheckKeyState> {
public:
    ZEL_COMMAND(CCmdKICCheckKeyState)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdKICCheckKeyState::mTimeoutMs),
            CMDI::attribute("KeyCode", &CCmdKICCheckKeyState::mKeyCode),
            CMDI::attribute("KeyPressed", &CCmdKICCheckKeyState::mKeyPressed));
    }

    ~CCmdKICCheckKeyState() override;

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override;

    std::int32_t mTimeoutMs = 0;
    std::int32_t mKeyCode = 0;
    bool mKeyPressed = false;

private:
    class CKeyStateReceiver : public CMsgKICKeyStateChanged::Receiver {
    public:
        explicit CKeyStateReceiver(CCmdKICCheckKeyState& command)
            : mCommand(command)
        {
        }
        void onMessage(const CMsgKICKeyStateChanged& message) override;

    private:
        CCmdKICCheckKeyState& mCommand;
    };

    void unsubscribe();

    std::unique_ptr<CKeyStateReceiver> mReceiver;
    bool mSubscribed = false;
};

} // namespace KICI
