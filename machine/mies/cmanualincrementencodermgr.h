#pragma once

#include "machine/miei/imanualincrementencodermgr.h"

#include <memory>
#include <string>
#include <vector>

namespace MIES {

class CManualIncrementEncoder;

// The encoders' manager ("MIE", 11): makes knobs 1 and 2 in its create
// step; nothing else to do at boot.
class CManualIncrementEncoderMGR : public MIEI::IManualIncrementEncoderMGR {
public:
    static constexpr int kOwnerId = 11;

    CManualIncrementEncoderMGR();
    ~CManualIncrementEncoderMGR() override;

    int getDefaultPriority() const override { return kOwnerId; }

    MIEI::IManualIncrementEncoder* getEncoder(std::uint32_t code) override;

    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override { return true; }
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    void doTerminate() override;

private:
    std::vector<std::unique_ptr<CManualIncrementEncoder>> mEncoders;
};

} // namespace MIES
