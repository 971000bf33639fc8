#pragma once

#include "swc/swci/cmsgswcstitchsnapshot.h"
#include "swc/swci/csewcombinationstitches.h"

#include <cstdint>

namespace TTANG1 {

class IDynamicPattern;

// Runs the arrangement recognition over the whole pattern about to be
// sewn, from the sewing controller's stitch snapshots, and sets the
// longest stepper time found as the adjustment window's minimum.
class CDynamicSequenceCheck {
public:
    explicit CDynamicSequenceCheck(IDynamicPattern& pattern);

    // A complete snapshot replaces the main one and drops the delta.
    void takeSnapshot(const SWCI::RcSewCombinationStitchesPtr& stitches, bool complete);
    // The arrangement number of the worst stitch; 0 without a snapshot.
    std::int32_t check();

private:
    SWCI::RcSewCombinationStitchesPtr mMain;
    SWCI::RcSewCombinationStitchesPtr mDelta;
    IDynamicPattern& mPattern;
};

class CDynamicSnapshotClient : public SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotReceiver {
public:
    explicit CDynamicSnapshotClient(CDynamicSequenceCheck& check);
    void onMessage(const SWCI::CMsgSWCStitchSnapShot& message) override;

private:
    CDynamicSequenceCheck& mCheck;
};

} // namespace TTANG1
