#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace CCVI {

// The user cancelled a violated item of the named condition set; once until
// the set is checked again.
class CMsgCCVConditionSetUserCancelled : public MSGI::CTypedMessage<CMsgCCVConditionSetUserCancelled> {
public:
    ZEL_MESSAGE(CMsgCCVConditionSetUserCancelled)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(
            MSGI::attribute("ConditionName", &CMsgCCVConditionSetUserCancelled::mConditionName, false));
    }

    std::string mConditionName;
};

} // namespace CCVI
