#pragma once

#include "swc/swc/iswcthreadtensionstrategy.h"

#include <array>
#include <cstddef>

namespace SWC {

// The needle-stroke family, each turning a needle move (or the thread
// consumption, or scale X) into the tension axis' offset.
class CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled : public ISwcThreadTensionShifter {
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
};

class CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled : public ISwcThreadTensionShifter {
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    void notifyNewThreadConsumption(float consumption) override;
};

class CSwcTTShifterEmpiricalStrategyScaleXControlled : public ISwcThreadTensionShifter {
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    bool notifyScaleChanged(PARI::CParameterPtr parameter) override;
};

class CSwcTTSNeedlePositionControlled : public ISwcThreadTensionShifter {
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
};

class CSwcTTSSignedNeedleStrokeControlled : public ISwcThreadTensionShifter {
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
};

class CSwcTTSUnsignedNeedleStrokeControlled : public ISwcThreadTensionShifter {
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
};

// Offsets in steps: 0 up to 1 mm, 0.05 up to 2, 0.075 up to 6, then 0.1.
class CSwcTTSOrvanStrategyNeedleStrokeControlled : public ISwcThreadTensionShifter {
public:
    using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
    void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
    static double steppedOffset(double stroke);
};

// The stitch-type shifters: the configured offset of the band of the
// stitch width (or length) becomes the Default of the thread tension,
// unless the user set a temporary tension.
class CSwcTTShifterBandStrategy : public ISwcThreadTensionShifter {
public:
    static constexpr std::size_t kEdges = 11;
    struct CBands {
        std::array<double, kEdges> edges;
        std::size_t count;
        std::array<double, kEdges> offsets;
        bool interpolated;
    };

    // The scale parameter and the stitch size of scale 1 (mm).
    CSwcTTShifterBandStrategy(CSwcConfiguration* configuration, CSwcAxisServer* axes, PARI::PARAM_ID scale,
        double fullSize, const char* name);

    bool notifyScaleChanged(PARI::CParameterPtr parameter) override;
    void applyCurrentScale() override;
    // The band look-up; always true.
    bool getCorrespondingThreadTensionValue(double key, double& value);

protected:
    virtual CBands bands() const = 0;

private:
    PARI::PARAM_ID mScale;
    double mFullSize;
    const char* mName;
};

class CSwcTTShifterStrategyDecorativeStitchPattern : public CSwcTTShifterBandStrategy {
public:
    CSwcTTShifterStrategyDecorativeStitchPattern(CSwcConfiguration* configuration, CSwcAxisServer* axes);

protected:
    CBands bands() const override;
};

class CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern : public CSwcTTShifterBandStrategy {
public:
    CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern(CSwcConfiguration* configuration, CSwcAxisServer* axes);

protected:
    CBands bands() const override;
};

class CSwcTTShifterStrategyScaleYOnlyStepStitchPattern : public CSwcTTShifterBandStrategy {
public:
    CSwcTTShifterStrategyScaleYOnlyStepStitchPattern(CSwcConfiguration* configuration, CSwcAxisServer* axes);

protected:
    CBands bands() const override;
};

} // namespace SWC
