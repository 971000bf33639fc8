#pragma once

#include "swc/swc/cinoperation.h"

namespace SWC {

// The geometry and pattern-shape inputs. Each starts with the plain input
// operation's behaviour: the request goes to the processor unchanged.

class CInOpScaleXY : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpCombinationScaleXY : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpMakeSameXY : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpMaxSpeed : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpOffsetX : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpAllowedNeedleBarRange : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpChangePatternOffset : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpElongation : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpStitchDensity : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpMirrorHorizontal : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpPatternTaperingLength : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpPatternCuttingSpaceLength : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpPatternCuttingSpaceWidth : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpOrientationAngle : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpRepeatCount : public CInOperation {
public:
    using CInOperation::CInOperation;
};

} // namespace SWC
