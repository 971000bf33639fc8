#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <string>

namespace SYMI {

// Script command: puts the id of the sub mode named SubMode into the session
// variable named Id; an unknown name gives -1 and fails the command.
class CCmdSYMGetSubModeStringToId : public CMDI::CTypedCmd<CCmdSYMGetSubModeStringToId> {
public:
    ZEL_COMMAND(CCmdSYMGetSubModeStringToId)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("SubMode", &CCmdSYMGetSubModeStringToId::mSubMode),
            CMDI::attribute("Id", &CCmdSYMGetSubModeStringToId::mId));
    }

    void doExecute() override;

    std::string mSubMode;
    std::string mId;
};

} // namespace SYMI
