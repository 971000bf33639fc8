#pragma once

#include "parameters/pari/paramids.h"
#include "swc/swc/cinoperation.h"

#include <cstdint>

namespace SWC {

class CSwcCombinationStarter;

// The reverse-sewing, break, segment-change and selection inputs: keys and
// requests that become processor values or combination restarts.

// Hands its key's value when its key function fires.
class CInOpKeyValue : public CInOperation {
public:
    CInOpKeyValue(ISewingController& controller, PARI::PARAM_ID id, bool value);
    void execute() override;

private:
    PARI::PARAM_ID mId;
    bool mValue;
};

// Whatever its value, a break request asks for the break.
class CInOpBreakAtEnd : public CInOperation {
public:
    CInOpBreakAtEnd(ISewingController& controller, PARI::PARAM_ID id);
    void onParameterChanged(PARI::CParameterPtr) override { execute(); }
    void execute() override;

protected:
    PARI::PARAM_ID breakId() const { return mId; }

private:
    PARI::PARAM_ID mId;
};

class CInOpPatternRewind : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
    void execute() override;
};

class CInOpPermanentReverseSewing : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpTemporaryReverseSewingStart : public CInOpKeyValue {
public:
    explicit CInOpTemporaryReverseSewingStart(ISewingController& controller)
        : CInOpKeyValue(controller, PARI::SEW_TEMPORARY_REVERSE_Y, true)
    {
    }
};

class CInOpTemporaryReverseSewingStop : public CInOpKeyValue {
public:
    explicit CInOpTemporaryReverseSewingStop(ISewingController& controller)
        : CInOpKeyValue(controller, PARI::SEW_TEMPORARY_REVERSE_Y, false)
    {
    }
};

// The iteration is the permanent reverse seen as a toggle.
class CInOpPermanentReverseIteration : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpTemporaryReverseIterationStart : public CInOpKeyValue {
public:
    explicit CInOpTemporaryReverseIterationStart(ISewingController& controller)
        : CInOpKeyValue(controller, PARI::SEW_TEMPORARY_REVERSE_Y, true)
    {
    }
};

class CInOpTemporaryReverseIterationStop : public CInOpKeyValue {
public:
    explicit CInOpTemporaryReverseIterationStop(ISewingController& controller)
        : CInOpKeyValue(controller, PARI::SEW_TEMPORARY_REVERSE_Y, false)
    {
    }
};

class CInOpBackSteppingPressed : public CInOpKeyValue {
public:
    explicit CInOpBackSteppingPressed(ISewingController& controller)
        : CInOpKeyValue(controller, PARI::SEW_BACK_STEPPING, true)
    {
    }
};

class CInOpBackSteppingReleased : public CInOpKeyValue {
public:
    explicit CInOpBackSteppingReleased(ISewingController& controller)
        : CInOpKeyValue(controller, PARI::SEW_BACK_STEPPING, false)
    {
    }
};

// The segment-change key: the next segment of the current pattern, as the
// length control in force allows.
class CInOpSegmentChange : public CInOperation {
public:
    using CInOperation::CInOperation;
    void execute() override;
    // Restarts at the next segment (the first after the last); with the
    // correction the stitch counter is set back for the stitches the
    // restart sews again.
    void restartAtNextSegment(bool correct);
};

class CInOpCombinationTemporaryBreakAtEnd : public CInOpBreakAtEnd {
public:
    explicit CInOpCombinationTemporaryBreakAtEnd(ISewingController& controller)
        : CInOpBreakAtEnd(controller, PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END)
    {
    }
};

// Refused (0) where the current pattern forbids its break.
class CInOpPatternTemporaryBreakAtEnd : public CInOpBreakAtEnd {
public:
    explicit CInOpPatternTemporaryBreakAtEnd(ISewingController& controller)
        : CInOpBreakAtEnd(controller, PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END)
    {
    }
    void execute() override;
};

class CInOpSegmentTemporaryBreakAtEnd : public CInOpBreakAtEnd {
public:
    explicit CInOpSegmentTemporaryBreakAtEnd(ISewingController& controller)
        : CInOpBreakAtEnd(controller, PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END)
    {
    }
};

class CInOpSelectPattern : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpSelectSegment : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

} // namespace SWC
