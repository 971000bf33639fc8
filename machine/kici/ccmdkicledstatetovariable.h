#pragma once

#include "machine/kici/cmsgkicactivateled.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace KICI {

// Writes the LED's state into the session variable Variable (1 on, 0 off or
// never reported). With UpdatePermanently it writes it again at every later
// message of that LED, until it is cancelled or destroyed.
class CCmdKICLEDStateToVariable : public CMDI::CTypedCmd<CCmdKICLEDStateToVariable> {
public:
    ZEL_COMMAND(CCmdKICLEDStateToVariable)

    static auto attributes()
    {
        return std::make_tuple(
            CMDI::optionalAttribute("LEDID", &CCmdKICLEDStateToVariable::mLEDID, CMsgKICActivateLED::kAnyLED),
            CMDI::attribute("Variable", &CCmdKICLEDStateToVariable::mVariable),
            CMDI::attribute("UpdatePermanently", &CCmdKICLEDStateToVariable::mUpdatePermanently));
    }

    void doExecute() override;
    void onCancel() override;

    std::int32_t mLEDID = CMsgKICActivateLED::kAnyLED;
    std::string mVariable;
    bool mUpdatePermanently = false;

private:
    class CLEDStateReceiver : public CMsgKICActivateLED::Receiver {
    public:
        explicit CLEDStateReceiver(CCmdKICLEDStateToVariable& command)
            : mCommand(command)
        {
        }
        void onMessage(const CMsgKICActivateLED& message) override;

    private:
        CCmdKICLEDStateToVariable& mCommand;
    };

    // False without a session.
    bool write(bool on);

    std::unique_ptr<CLEDStateReceiver> mReceiver;
};

} // namespace KICI
