#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace SRCI {

// The pass or fail state of one production-test step. Made by name through
// the message factory; no component has a typed sender of it.
class CMsgSRCProductionTestStatus : public MSGI::CTypedMessage<CMsgSRCProductionTestStatus> {
public:
    ZEL_MESSAGE(CMsgSRCProductionTestStatus)
    enum EStatus : std::int32_t { eStatusNotYetDone = 0, eStatusPassed = 1, eStatusFailed = 2 };

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Test", &CMsgSRCProductionTestStatus::mTest),
            MSGI::attribute("IsEnabled", &CMsgSRCProductionTestStatus::mIsEnabled),
            MSGI::attribute("Status", &CMsgSRCProductionTestStatus::mStatus));
    }

    CMsgSRCProductionTestStatus() = default;
    void traceSend(TCSI::CTraceArea& area) override;
    // "Test: <sub mode>  Enabled: <True|False>  Status: <status>".
    std::string describeStatus() const;

    // A sub-mode id: the production-test step.
    std::int32_t mTest = 0;
    bool mIsEnabled = false;
    std::int32_t mStatus = 0;
};

} // namespace SRCI
