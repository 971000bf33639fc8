#pragma once

#include "frame/ossi/iosservicemgr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace CCVI {

// Checks the named condition set and keeps asserting it; a later violation is answered by CMsgCCVConditionSetResult with Ok false.
class CMsgCCVCheckAndAssertConditionSet : public MSGI::CTypedMessage<CMsgCCVCheckAndAssertConditionSet> {
public:
    ZEL_MESSAGE(CMsgCCVCheckAndAssertConditionSet)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(
            MSGI::attribute("ConditionName", &CMsgCCVCheckAndAssertConditionSet::mConditionName, false),
            MSGI::optionalAttribute("Query", &CMsgCCVCheckAndAssertConditionSet::mQuery, false));
    }

    std::string mConditionName;
    bool mQuery = false;
    // The requester: the thread the message was made on, that is the
    // sender's (a PC tool's request counts as the service port's).
    std::uint32_t mRequester = OSSI::getCurrentThreadId();
};

} // namespace CCVI
