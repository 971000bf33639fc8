#pragma once

#include "asl/asli/cmsgaslsetstitchlength.h"
#include "swc/swc/cswclogicalaxis.h"

namespace SWC {

// The stitch length the stitch-regulator foot regulates to; its range is
// the foot's latest published one (-4..4 mm, neutral band 0.4, without).
class CSwcAxisVSR : public CSwcLogicalAxis {
public:
    explicit CSwcAxisVSR(const char* name);

    // Sent on every call, in µm.
    void doMove(float aValue) override;
    bool getActualValue(float& value) override;
    void getMinSteps(std::int32_t& steps) override;
    void getMaxSteps(std::int32_t& steps) override;
    void getMinMm(float& mm) override;
    void getMaxMm(float& mm) override;
    void getNeutralLowerSteps(std::int32_t& steps) override;
    void getNeutralUpperSteps(std::int32_t& steps) override;
    void getNeutralLowerMm(float& mm) override;
    void getNeutralUpperMm(float& mm) override;

private:
    static float maxMm();
    static float neutralMm();
    static std::int32_t toSteps(float mm);

    ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthSender mSender;
    float mLastValue = 0.0F;
};

} // namespace SWC
