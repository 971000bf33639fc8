#pragma once

#include "swc/swc/coutoperation.h"

namespace SWC {

// The pattern geometry outputs. Each starts with the plain output
// operation's behaviour: the processor's value is mirrored as a parameter.

class COutOpScaleXY : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpCombinationScaleXY : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpUpdateSnapShot : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpRestrictedRangeX : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpMirrorHorizontal : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpMirrorVertical : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpOrientationAngle : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpBalanceX : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpCombinationDistortionX : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpCombinationDistortionY : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpDistortionX : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpChangePatternOffset : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpOffsetX : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpBaselinePosition : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpResizeXY : public COutOperation {
public:
    using COutOperation::COutOperation;
};

} // namespace SWC
