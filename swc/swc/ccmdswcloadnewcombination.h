#pragma once

#include "parameters/pari/cparametercmd.h"
#include "swc/swci/cmsgswcloadnewcombination.h"

#include <string>

namespace SWC {

// Loads the combination of a storage device's catalogue entry whose
// property ParamName holds ParamValue into the sewing controller. It does
// not wait for the controller's reaction.
class CCmdSWCLoadNewCombination : public PARI::CParameterCmd<CCmdSWCLoadNewCombination>,
                                  public SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationSender {
public:
    ZEL_COMMAND(CCmdSWCLoadNewCombination)
    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("DeviceName", &CCmdSWCLoadNewCombination::mDeviceName),
            CMDI::attribute("ParamName", &CCmdSWCLoadNewCombination::mParamName),
            CMDI::attribute("ParamValue", &CCmdSWCLoadNewCombination::mParamValue));
    }
    void readFrom(SERI::IInputStreamer& streamer) override { readResolved(streamer, mParamName, true, &mParamValue); }
    void doExecute() override;

    std::string mDeviceName;
    std::string mParamName;
    PARI::CVariantAttribute mParamValue;
};

} // namespace SWC
