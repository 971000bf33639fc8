#pragma once

#include "swc/swc/coutoperation.h"

namespace SWC {

// The reverse, back-stepping and securing outputs. Each starts with the
// plain output operation's behaviour.

class COutOpPermanentReverseY : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpTemporaryReverseYIsNotAllowed : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpTieUpStrategy : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpInsertSecuringStitchesInSingleMode : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpFunctionChainIsActive : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpInsertVSRSecuringStitches : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpTemporaryReverseSewing : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpBackStepping : public COutOperation {
public:
    using COutOperation::COutOperation;
};

} // namespace SWC
