#pragma once

#include "parameters/pari/cparametercmd.h"
#include "swc/swci/cmsgswcloadnewcombination.h"

#include <cstdint>
#include <string>

namespace SWC {

// Loads the combination of a storage device's catalogue entry whose
// property ParamName holds ParamValue into the sewing controller, and ends
// as the load ends: it keeps its message and looks at the result the
// controller notes on it.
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
    CCmdSWCLoadNewCombination() = default;
    ~CCmdSWCLoadNewCombination() override;

    void readFrom(SERI::IInputStreamer& streamer) override { readResolved(streamer, mParamName, true, &mParamValue); }
    void doExecute() override;
    void onTimeout() override;
    void onCancel() override;

    // How often the result is looked at, and how long a load may take: one
    // that has not ended by then (the controller halted in it) fails.
    static constexpr std::int32_t kPollMs = 20;
    static constexpr std::int32_t kLoadWaitMs = 20000;

    std::string mDeviceName;
    std::string mParamName;
    PARI::CVariantAttribute mParamValue;

private:
    void end(bool successful);
    void forgetLoad();

    const SWCI::CMsgSWCLoadNewCombination* mLoad = nullptr;
    std::string mEntryName;
    std::int32_t mWaitedMs = 0;
};

} // namespace SWC
