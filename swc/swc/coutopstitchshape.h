#pragma once

#include "swc/swc/coutoperation.h"

namespace SWC {

// The stitch-shape and repetition outputs. Each starts with the plain
// output operation's behaviour.

class COutOpPatternSiblingIndex : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpRepeatCount : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpRepeatRemainder : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpSegmentChange : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpHiddenSegment : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpSkipStitches : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpPatternCuttingSpaceLength : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpElongation : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpStitchDensity : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpPatternTaperingLength : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpPatternCuttingSpaceWidth : public COutOperation {
public:
    using COutOperation::COutOperation;
};

} // namespace SWC
