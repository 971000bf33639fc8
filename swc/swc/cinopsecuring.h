#pragma once

#include "swc/swc/cinoperation.h"

namespace SWC {

// The securing, tie-up and function-chain inputs.

class CInOpActionTemporaryImmediatelyInsertSecuringStitches : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpFunctionChainSecuring : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpFunctionChainPatternTemporaryBreakAtEnd : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpFunctionChainFootControllerBackKick : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpInsertSecuringStitchesInSingleMode : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpInsertSecuringStitchesOnThreadCutterStarted : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpTieUpStitchesEnabled : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpInsertTieUpStitches : public CInOperation {
public:
    using CInOperation::CInOperation;
};

} // namespace SWC
