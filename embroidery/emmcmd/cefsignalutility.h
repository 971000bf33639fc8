#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <string>

namespace EMMCmd {

// Turns angles, the main shaft's move-enabled windows and speeds into the
// release and stop values of the module's stop signal. Angles in degrees
// of the main shaft, times in milliseconds. A generation may derive its
// own window limits.
class CEfSignalUtility : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "EMM_EFSignalUtility";
    static constexpr const char* kDefaultFabricWindow = "EMM_MoveEnabledDefaultFabric";
    static constexpr const char* kMediumFabricWindow = "EMM_MoveEnabledMediumFabric";
    static constexpr const char* kThickFabricWindow = "EMM_MoveEnabledThickFabric";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}

    // The direction of the delta, 0 to 360.
    virtual double getAngle(std::int32_t dx, std::int32_t dy);
    virtual double getCorrection(std::int32_t dx, std::int32_t dy);
    // The angle the shaft is at when a move of t ms at speed n must start
    // to end at angle, on the encoder grid and not before the window.
    virtual double getReleaseAngle(std::int32_t speed, double timeMs, double angle);
    // (x³·c3 - x²·c2 + x·c1 + c0) / 1000.
    virtual double evaluatePolynomial(double x, double c3, double c2, double c1, double c0);
    virtual std::int32_t getMoveEnabledStart();
    virtual std::int32_t getMoveEnabledEnd();
    virtual double getDegreesPerStep();

    // The move-enabled window for the fabric thickness; empty without one.
    std::string getMoveEnabledWindowName();
    double getMoveEnabledStartAngle();
    double getMoveEnabledEndAngle();
    // From the angle to the window's end at speed n; the largest value
    // when the shaft does not turn.
    std::int32_t getTimeToWindowEnd(double angle, std::int32_t speed);

    double mEfStopAngleReduction = 0.0;
    double mCorrectionFactor = 0.5;
    std::int32_t mOffsetAngle = 30;

private:
    // The window's start or end step; false without window data or name.
    bool getWindowSteps(std::int16_t& start, std::int16_t& end);
};

} // namespace EMMCmd
