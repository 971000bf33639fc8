#pragma once

#include "frame/ossi/iosservicemgr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace CCVI {

// Stops observing the named condition set.
class CMsgCCVIgnoreConditionSet : public MSGI::CTypedMessage<CMsgCCVIgnoreConditionSet> {
public:
    ZEL_MESSAGE(CMsgCCVIgnoreConditionSet)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("ConditionName", &CMsgCCVIgnoreConditionSet::mConditionName, false));
    }

    std::string mConditionName;
    // The requester: the thread the message was made on, that is the
    // sender's (a PC tool's request counts as the service port's).
    std::uint32_t mRequester = OSSI::getCurrentThreadId();
};

} // namespace CCVI
