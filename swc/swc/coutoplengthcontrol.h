#pragma once

#include "swc/swc/coutoperation.h"

namespace SWC {

// The length-control, recording and element outputs.

class COutOpToggleSingleCombiMode : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpElementIndex : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpLengthControlMode : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpRecordingFinished : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpLMSCurrentLength : public COutOperation {
public:
    using COutOperation::COutOperation;
};

} // namespace SWC
