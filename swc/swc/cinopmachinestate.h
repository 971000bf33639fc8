#pragma once

#include "swc/swc/cinoperation.h"

namespace SWC {

// The machine-state observers and tool inputs. Each starts with the plain
// input operation's behaviour.

class CInOpThreadTension : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpThreadTensionCorrection : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpPresserFootChangeObserver : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpPresserFootPressure : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpHeadFrameButtonMode : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpMachineUpperFeedYFactorChanged : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpThreadTensionOffsetChanged : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpThreadlessStitching : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpPresserFootPositionObserver : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpUpperFeedIsActivatedObserver : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpSewingToolNeedleName : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpSewingToolStitchPlateName : public CInOperation {
public:
    using CInOperation::CInOperation;
};

} // namespace SWC
