#pragma once

#include "swc/swc/cinoperation.h"

namespace SWC {

// The length-control and counter inputs.

class CInOpLMSSensor : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpActivateLMS : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpActivateStitchCounter : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpActivateMmCounter : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpActivateManual : public CInOperation {
public:
    using CInOperation::CInOperation;
};

} // namespace SWC
