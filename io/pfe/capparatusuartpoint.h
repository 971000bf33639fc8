#pragma once

#include "io/pfe/crand15.h"
#include "io/pfe/cuartoutputpoint.h"
#include "messaging/msgi/cmsgtimer.h"
#include "thread/ttai/cmsgttaapparatusconfigurationchanged.h"

#include <mutex>
#include <string>

namespace PFE {

// The force gauge of the thread-tension calibration on its serial line:
// while open and connected it sends a reading line at every tick. Mode 0
// follows the tension stepper through the apparatus's calibration weights,
// with a slow ripple and noise; mode 1 reports four fifths of "Setpoint".
// What is written to it is ignored.
class CApparatusUartPoint : public CUartDevicePoint,
                            public MSGI::CMsgTimer::CMsgTimerReceiver,
                            public TTAI::CMsgTTAApparatusConfigurationChanged::Receiver {
public:
    static constexpr std::int32_t kLowerPointParameter = 427;
    static constexpr std::int32_t kHigherPointParameter = 428;

    const char* getClassName() const override { return "ApparatusUartPoint"; }
    void resolveOperands() override;
    // Starts the lines.
    bool enable() override;
    // Stops them and empties the buffers.
    bool disable() override;
    void onMessage(const MSGI::CMsgTimer& tick) override;
    void onMessage(const TTAI::CMsgTTAApparatusConfigurationChanged&) override {}

    // The line of a reading: a sign, seven places with one decimal, " g",
    // CR LF.
    static std::string formatReading(float reading);
    // The calibration weights' straight line at the stepper position; -1
    // without an apparatus configuration.
    static double computeForce(double position);

protected:
    void onCommand(const std::string&) override {}

private:
    CExpression* optionalOperand(const char* role);
    void sendReading(float reading);

    CExpression* mSetpoint = nullptr;
    CExpression* mConnected = nullptr;
    CExpression* mSimulationMode = nullptr;
    double mRate = 10.0;
    std::int32_t mPhase = 0;
    double mLastSetpoint = -1.0;
    double mOffset = -1.0;
    double mLastOutput = -1.0;
    // enable and disable come on the control software's thread.
    std::mutex mTimerLock;
    bool mTimerRunning = false;
    CRand15 mNoise;
};

} // namespace PFE
