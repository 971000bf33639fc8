#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace CCVI {

// The outcome of a check of the named condition set, or a violation of an
// asserted one (Ok false).
class CMsgCCVConditionSetResult : public MSGI::CTypedMessage<CMsgCCVConditionSetResult> {
public:
    ZEL_MESSAGE(CMsgCCVConditionSetResult)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("ConditionName", &CMsgCCVConditionSetResult::mConditionName, false),
            MSGI::attribute("Ok", &CMsgCCVConditionSetResult::mOk, false));
    }

    std::string mConditionName;
    bool mOk = false;
};

} // namespace CCVI
