#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace CMDI {

// The pattern command classes are made from: a class name, one long
// attribute, a registration and a doExecute. It succeeds at once.
class CCmdXXXYYY : public CTypedCmd<CCmdXXXYYY> {
public:
    ZEL_COMMAND(CCmdXXXYYY)

    static auto attributes() { return std::make_tuple(attribute("MyArgument", &CCmdXXXYYY::mMyArgument)); }

    void doExecute() override { notifySuccessful(); }

    std::int32_t mMyArgument = 1;
};

} // namespace CMDI
