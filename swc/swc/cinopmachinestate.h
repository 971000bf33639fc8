#pragma once

#include "swc/swc/cinoperation.h"

namespace SWC {

// The machine-state observers and tool inputs: they carry what other
// modules publish (presser foot, upper feed, tools, thread tension,
// threadless stitching, head-frame buttons) into the controller and the
// processor. None keeps state.

// The tension goes to the processor and through the controller's
// thread-tension strategies; the plain input operation, notified after
// this one, hands the request on once more.
class CInOpThreadTension : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

// A correction of the tension's Default value; the correction's range
// becomes the tension's range.
class CInOpThreadTensionCorrection : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpPresserFootChangeObserver : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

// The dedicated pressure follows every requested pressure; the general
// one reaches the processor only while the dedicated one has no User value.
class CInOpPresserFootPressure : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpHeadFrameButtonMode : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpMachineUpperFeedYFactorChanged : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpThreadTensionOffsetChanged : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpThreadlessStitching : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

// A lowered foot or a foot in its sewing position restarts the supply at
// the current position, unless the worker is in its trigger window.
class CInOpPresserFootPositionObserver : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpUpperFeedIsActivatedObserver : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpSewingToolNeedleName : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpSewingToolStitchPlateName : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

} // namespace SWC
