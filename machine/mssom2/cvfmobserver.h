#pragma once

#include "drive/ussi/cmsgussstate.h"
#include "machine/mssom2/cmanualspeedsensor.h"
#include "machine/vfm/istateobserver.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <memory>

namespace VFM {
class CKeyCodeHandler;
}

namespace MSSOM2 {

// Turns one key function into calls of the sensor: the release at once, the
// press once the upper-shaft security is active. idle, waitUss.
class CManualSpeedSensor::CVFMObserver : public OMReactive,
                                         public USSI::CMsgUSSState::CMsgUSSStateReceiver,
                                         public VFM::IStateObserver {
public:
    enum EEvent : std::int16_t { toButtonPressed = 31000, toButtonReleased = 31001, toUSSActivated = 31002 };

    CVFMObserver(CManualSpeedSensor& sensor, std::uint16_t pressCode, std::uint16_t releaseCode, OMThread* thread);
    ~CVFMObserver() override;

    // Starts the handler and the chart and registers with the handler.
    void start();
    void stop();

    void onStateEntered(std::uint16_t functionCode) override;
    void onStateExited(std::uint16_t functionCode) override;
    void onMessage(const USSI::CMsgUSSState& message) override;

private:
    struct Chart;

    void raise(std::int16_t id);

    CManualSpeedSensor& mSensor;
    std::uint16_t mPressCode;
    std::uint16_t mReleaseCode;
    std::unique_ptr<VFM::CKeyCodeHandler> mHandler;
    OMChartPtr<Chart> mChart;
};

} // namespace MSSOM2
