#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <string>

namespace USCI {

// Names the start and the run condition set of the session's control.
class CCmdUSCSetStartRunConditions : public CMDI::CTypedCmd<CCmdUSCSetStartRunConditions> {
public:
    ZEL_COMMAND(CCmdUSCSetStartRunConditions)
    static auto attributes()
    {
        return std::make_tuple(
            CMDI::optionalAttribute("StartCondition", &CCmdUSCSetStartRunConditions::mStartCondition, std::string()),
            CMDI::optionalAttribute("RunCondition", &CCmdUSCSetStartRunConditions::mRunCondition, std::string()));
    }
    void doExecute() override;

    std::string mStartCondition;
    std::string mRunCondition;
};

} // namespace USCI
