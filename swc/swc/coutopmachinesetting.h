#pragma once

#include "swc/swc/coutoperation.h"

namespace SWC {

// The machine-setting outputs. Each starts with the plain output
// operation's behaviour.

class COutOpSewingSpeed : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpSewingToolNotification : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpThreadTension : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpThreadTensionStrategy : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpThreadTensionStrategyDirectionalSewing : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpPresserFootPressure : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpDedicatedPresserFootPressure : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpPatternNeedsFeedDogInactive : public COutOperation {
public:
    using COutOperation::COutOperation;
};

class COutOpUpperFeedY : public COutOperation {
public:
    using COutOperation::COutOperation;
};

} // namespace SWC
