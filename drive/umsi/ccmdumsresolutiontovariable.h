#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <string>

namespace UMSI {

// Sets the session variable Variable to the window encoder's resolution;
// fails when there is no window data.
class CCmdUMSResolutionToVariable : public CMDI::CTypedCmd<CCmdUMSResolutionToVariable> {
public:
    ZEL_COMMAND(CCmdUMSResolutionToVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Variable", &CCmdUMSResolutionToVariable::mVariable));
    }

    void doExecute() override;

    std::string mVariable;
};

} // namespace UMSI
