#pragma once

#include "messaging/cmdi/ctypedcmd.h"
#include "parameters/pari/cmsgparchangeparameter.h"

#include <cstdint>

namespace UMSCmd {

// Moves the regulation value of 55 rpm on by Increment.
class CCmdUMSCalibration55rpm : public CMDI::CTypedCmd<CCmdUMSCalibration55rpm>,
                                public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    ZEL_COMMAND(CCmdUMSCalibration55rpm)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Increment", &CCmdUMSCalibration55rpm::mIncrement));
    }

    void doExecute() override;

    std::int32_t mIncrement = 0;
};

} // namespace UMSCmd
