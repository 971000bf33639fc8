#pragma once

#include "machine/maci/cmodereceivers.h"
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MACI {

// Asks for the system mode by name ("" or "*" keeps that part of the
// current one) and succeeds when it is announced; a refusal is asked again
// every 200 ms, and the tenth timeout fails the command.
class CCmdMACChangeSystemMode : public CMDI::CTypedCmd<CCmdMACChangeSystemMode>,
                                public CMsgMACChangeSystemMode::Sender,
                                public IModeListener {
public:
    ZEL_COMMAND(CCmdMACChangeSystemMode)
    static constexpr std::int32_t kRetryMs = 200;
    static constexpr std::int32_t kTries = 10;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("RunMode", &CCmdMACChangeSystemMode::mRunMode),
            CMDI::attribute("SubMode", &CCmdMACChangeSystemMode::mSubMode));
    }

    void doExecute() override;
    void onTimeout() override;
    void onModeChanged(std::int32_t runMode, std::int32_t subMode) override;
    void onModeRefused(std::int32_t runMode, std::int32_t subMode) override;

    std::string mRunMode;
    std::string mSubMode;

private:
    // The requested pair; false (traced) for a name not in the tables.
    bool resolve(std::int32_t& runMode, std::int32_t& subMode);

    std::unique_ptr<CModeReceiver> mReceiver;
    std::int32_t mRetries = 0;
};

} // namespace MACI
