#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <string>

namespace CMDI {

// Sets the variable Name to Value (the variable context is made when the
// session has none).
class CCmdSetVariable : public CTypedCmd<CCmdSetVariable> {
public:
    ZEL_COMMAND(CCmdSetVariable)

    static auto attributes()
    {
        return std::make_tuple(
            attribute("Name", &CCmdSetVariable::mName), attribute("Value", &CCmdSetVariable::mValue));
    }

    void doExecute() override;

    std::string mName;
    double mValue = 0.0;
};

// Adds Value to the existing variable Name.
class CCmdIncrementVariable : public CTypedCmd<CCmdIncrementVariable> {
public:
    ZEL_COMMAND(CCmdIncrementVariable)

    static auto attributes()
    {
        return std::make_tuple(
            attribute("Name", &CCmdIncrementVariable::mName), attribute("Value", &CCmdIncrementVariable::mValue));
    }

    void doExecute() override;

    std::string mName;
    double mValue = 0.0;
};

} // namespace CMDI
