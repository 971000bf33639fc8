#pragma once

#include "embroidery/emmcmd/ceepromparametercmd.h"

#include <cstdint>

namespace EMMCmd {

class IModuleEepromParameters;

// Writes a module parameter: succeeds when the module confirms the value.
class CCmdEMMSetEepromParameter : public CEepromParameterCmd<CCmdEMMSetEepromParameter> {
public:
    ZEL_COMMAND(CCmdEMMSetEepromParameter)

    static auto attributes()
    {
        using C = CCmdEMMSetEepromParameter;
        return std::make_tuple(CMDI::attribute<C, std::string>("ParamName", &C::mParamName),
            CMDI::attribute("ParamValue", &C::mParamValue));
    }

    bool request(IModuleEepromParameters& parameters);

    std::int32_t mParamValue = 0;
};

} // namespace EMMCmd
