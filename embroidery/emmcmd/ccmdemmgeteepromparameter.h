#pragma once

#include "embroidery/emmcmd/ceepromparametercmd.h"

namespace EMMCmd {

class IModuleEepromParameters;

// Reads a module parameter: succeeds when its value comes back.
class CCmdEMMGetEepromParameter : public CEepromParameterCmd<CCmdEMMGetEepromParameter> {
public:
    ZEL_COMMAND(CCmdEMMGetEepromParameter)

    static auto attributes()
    {
        using C = CCmdEMMGetEepromParameter;
        return std::make_tuple(CMDI::attribute<C, std::string>("ParamName", &C::mParamName));
    }

    bool request(IModuleEepromParameters& parameters);
};

} // namespace EMMCmd
