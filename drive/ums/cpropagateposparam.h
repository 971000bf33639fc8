#pragma once

#include "drive/umsi/cmsgumsdrivestate.h"
#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/tcsi/cobservablefloat.h"

#include <cstdint>

namespace IOPI {
class IDigitalInput;
}

namespace UMS {

class CWindowEncoderManager;

// While the motor stands, publishes the shaft's angle (SRC_PPRINT_POSITION)
// and the absolute position's two bits (SRC_PPRINT_1) every 100 ms when they
// changed.
class CPropagatePosParam : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                           public MSGI::CMsgTimer::CMsgTimerReceiver,
                           public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver {
public:
    static constexpr std::uint32_t kPeriodMs = 100;

    explicit CPropagatePosParam(CWindowEncoderManager& manager);

    void onMessage(const MSGI::CMsgTimer& tick) override;
    void onMessage(const UMSI::CMsgUMSDriveState& state) override;

private:
    // Sends what changed since the last call, everything on the first.
    void publish();

    CWindowEncoderManager& mManager;
    // The angle last published, in degrees, observable in its own area.
    TCSI::CObservableFloat mAngle;
    IOPI::IDigitalInput* mAbsolute = nullptr;
    std::int32_t mLastStep = -1;
    std::int32_t mLastBits = -1;
    bool mForce = true;
};

} // namespace UMS
