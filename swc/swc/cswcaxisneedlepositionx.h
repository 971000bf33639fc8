/*
 * Declares the needle position axis, which sends moves through one sender and the permitted range
 * through another.
 */
#pragma once

#include "axes/npxi/cmsgnpxmovetopositionmm.h"
#include "axes/npxi/cmsgnpxsetmaxtraversingrangemm.h"
#include "swc/swc/cswcdeviceaxis.h"

namespace SWC {

// The needle's sideways position; every move is sent, with its neighbours.
class CSwcAxisNeedlePositionX : public CSwcDeviceAxis {
public:
    explicit CSwcAxisNeedlePositionX(const char* name);

    bool isAvailable() override;
    void doMove(float aPreviousValue, float aCurrentValue, float aNextValue) override;
    // A single position serves as its own neighbours: doMove(1.5) sends 1.5 three times.
    void doMove(float aValue) override { doMove(aValue, aValue, aValue); }
    void setStoredValue(float value) override { mStoredValue = value; }
    void getStoredValue(float& value) override { value = mStoredValue; }

protected:
    bool getDeviceState(FFYI::CStepMapping& mapping, std::optional<std::int32_t>& steps) override;
    void sendMaxTraversingRange() override;

private:
    NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmSender mMoveSender;
    NPXI::CMsgNPXSetMaxTraversingRangeMm::CMsgNPXSetMaxTraversingRangeMmSender mRangeSender;
    // Kept for callers only: setting it moves nothing, and doMove neither reads nor changes it.
    float mStoredValue = 0.0F;
};

} // namespace SWC
