#pragma once

#include "swc/swc/cinoperation.h"

#include <cstdint>

namespace SWC {

class CSwcCombinationStarter;

// The geometry and pattern-shape inputs: they decide what of a request for
// the pattern's shape reaches the processor.

// The pattern scale: a request is limited to the processor's range and
// rounded to 0.0001. A scale is set, never stepped: an increment is refused.
class CInOpScaleXY : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
    void onParameterIncrement(PARI::CParameterPtr parameter) override;
};

// The combination scale rescales every pattern by the ratio of the request
// to the combination-wide scale.
class CInOpCombinationScaleXY : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

// Gives every pattern the same scale, or the same overall size.
class CInOpMakeSameXY : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;

private:
    void makeSameScale();
    void makeSameSize(PARI::PARAM_ID overall, PARI::PARAM_ID extrema, PARI::PARAM_ID scale, PARI::PARAM_ID resize);
};

class CInOpMaxSpeed : public CInOperation {
public:
    using CInOperation::CInOperation;
};

// The offset moves the needle sideways: only while that is allowed.
class CInOpOffsetX : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
    void onParameterIncrement(PARI::CParameterPtr parameter) override;
};

class CInOpAllowedNeedleBarRange : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
    bool notifyMachineStarted() override;
    bool notifyMachineStopped() override;
    virtual void setRestrictedRange(PARI::CParameterPtr parameter);

private:
    void applyRange();
};

// Pattern offsets of a combination; outside combination mode nothing.
class CInOpChangePatternOffset : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
    virtual void applyOffset(PARI::CParameterPtr parameter);
};

// Elongation and density recompile the pattern: not while it is sewn.
class CInOpElongation : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpStitchDensity : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpMirrorHorizontal : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;

private:
    CSwcCombinationStarter* starter() const;
};

// A tapering length moves by at least one length step toward the request.
class CInOpPatternTaperingLength : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

// The cutting-space length and the darning length are one length; setting
// it while the machine stands restarts at the measured pattern in replay.
class CInOpPatternCuttingSpaceLength : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;

private:
    CSwcCombinationStarter* starter() const;
};

// A requested width reaches the processor through the plain input operation
// bound after this one; an increment is fitted to the resolution here.
class CInOpPatternCuttingSpaceWidth : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr) override {}
    void onParameterIncrement(PARI::CParameterPtr parameter) override;
};

class CInOpOrientationAngle : public CInOperation {
public:
    using CInOperation::CInOperation;
};

// A repeat count is set, never stepped: an increment is refused.
class CInOpRepeatCount : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
    void onParameterIncrement(PARI::CParameterPtr parameter) override;
};

} // namespace SWC
