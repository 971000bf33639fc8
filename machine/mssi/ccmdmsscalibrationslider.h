#pragma once

#include "messaging/cmdi/ctypedcmd.h"
#include "parameters/pari/cmsgparchangeparameter.h"

namespace MSSI {

// Calibrates the lower (Upper false) or upper end of the speed slider from
// its position now; fails when the corrections leave no range.
class CCmdMSSCalibrationSlider : public CMDI::CTypedCmd<CCmdMSSCalibrationSlider>,
                                 public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    ZEL_COMMAND(CCmdMSSCalibrationSlider)

    static auto attributes() { return std::make_tuple(CMDI::attribute("Upper", &CCmdMSSCalibrationSlider::mUpper)); }

    void doExecute() override;

    bool mUpper = false;
};

} // namespace MSSI
