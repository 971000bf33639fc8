#pragma once

#include "machine/mssi/cmsgmsstogglestopposition.h"
#include "machine/mssom2/cmanualspeedsensor.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"

#include <cstdint>

namespace MSSOM2 {

// A long press of the needle stop-position key asks for the other stop
// position, once per press. idle, pressed.
class CManualSpeedSensor::CChangeNeedleStopPosition : public OMReactive,
                                                      public MSSI::CMsgMSSToggleStopPosition::Sender,
                                                      public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    enum EEvent : std::int16_t { toButtonPressed = 31000, toButtonReleased = 31001, toToggleStopPosition = 31002 };

    explicit CChangeNeedleStopPosition(OMThread* thread);
    ~CChangeNeedleStopPosition() override;

    // 0 never toggles.
    void setHoldTime(std::uint32_t ms) { mHoldMs = ms; }
    void raise(std::int16_t id);

    void onMessage(const MSGI::CMsgTimer& message) override;

private:
    struct Chart;

    std::uint32_t mHoldMs = 2000;
    OMChartPtr<Chart> mChart;
};

} // namespace MSSOM2
