#pragma once

#include "drive/usc/cuppershaftcontrolswc.h"

#include <cstdint>

class OMThread;

namespace IOPI {
class IDigitalOutput;
}

namespace USC {

// Normal sewing on the overlock: the sewing chart, and while the front
// cover is open only a slow turn into needle-up, or with the air threader
// active the threading pump instead of the shaft.
// Added to the sewing chart's active: FrontCoverIsOpen { Idle,
// SlowSpeedIsActive, AirThreaderIsActive, AirThreaderIsRunning }.
class CUpperShaftOverlockFrontCoverManager : public CUpperShaftControlSWC {
public:
    static constexpr const char* kPumpOutput = "doPumpMotorDisable";
    static constexpr std::uint32_t kSlowSpeed = 70;
    static constexpr unsigned kThreadingTimeoutMs = 60000;

    explicit CUpperShaftOverlockFrontCoverManager(OMThread* context);
    ~CUpperShaftOverlockFrontCoverManager() override;

    std::uint32_t getMaxSpeed() override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    using CUpperShaftControlSWC::onMessage;

    // The name of the innermost added state that is active, else the
    // sewing chart's.
    const char* getCoverState() const;

protected:
    OMTakeResult takeInStop(OMEvent& ev) override;

private:
    struct CoverChart;

    void dispatchCover(int id);
    void setPump(bool off);

    IOPI::IDigitalOutput* mPumpOutput = nullptr;
    OMChartPtr<CoverChart> mCoverChart;
};

} // namespace USC
