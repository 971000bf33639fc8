#pragma once

#include "swc/swc/cinoperation.h"

namespace SWC {

// The reverse-sewing, break, segment-change and selection inputs. Each
// starts with the plain input operation's behaviour.

class CInOpPatternRewind : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpPermanentReverseSewing : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpTemporaryReverseSewingStart : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpTemporaryReverseSewingStop : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpPermanentReverseIteration : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpTemporaryReverseIterationStart : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpTemporaryReverseIterationStop : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpBackSteppingPressed : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpBackSteppingReleased : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpSegmentChange : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpCombinationTemporaryBreakAtEnd : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpPatternTemporaryBreakAtEnd : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpSegmentTemporaryBreakAtEnd : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpSelectPattern : public CInOperation {
public:
    using CInOperation::CInOperation;
};

class CInOpSelectSegment : public CInOperation {
public:
    using CInOperation::CInOperation;
};

} // namespace SWC
