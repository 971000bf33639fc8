#pragma once

#include "swc/swc/coutoperation.h"

#include <cstdint>

namespace SWC {

// The stitch-shape and repetition outputs. Where a change needs the
// pattern recompiled they ask the stitch manager for post-processing;
// where the processor's value needs correcting they send it back.

// Follows the sibling pattern: the zoom of the sibling, or the segment it
// names.
class COutOpPatternSiblingIndex : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;

private:
    // False when the control link has no value.
    bool follow(PARI::PARAM_ID key);
};

class COutOpRepeatCount : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID key) override;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;
};

// The last repetition starts the securing chain that waits for it.
class COutOpRepeatRemainder : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onSOChangeValue(PARI::PARAM_ID key) override;
};

// Writes the segment-change flag into every segment of the current pattern.
class COutOpSegmentChange : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;

private:
    void broadcast(bool value);
};

class COutOpHiddenSegment : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;
};

// Skipped stitches through the needle-bar clutch; nothing without one.
class COutOpSkipStitches : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID key) override;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;

    // Whether the current action is skipped with a skip count of n.
    static bool isSkipped(std::int32_t n);

private:
    // False without a clutch.
    bool applyCount(PARI::PARAM_ID key, bool postProcess);
};

// The buttonhole's cutting space shows as the darning length when the
// pattern has one.
class COutOpPatternCuttingSpaceLength : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID key) override;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;

private:
    // The key the notice works on.
    PARI::PARAM_ID darningStep(PARI::PARAM_ID key);
};

class COutOpElongation : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeValue(PARI::PARAM_ID key) override;
};

class COutOpStitchDensity : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID key) override;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
};

// The tapering length on the processor's step, never below what the
// pattern's first and third segments need.
class COutOpPatternTaperingLength : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID key) override;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;

    void correctTapering();
};

class COutOpPatternCuttingSpaceWidth : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID key) override { publishFitted(key); }
    void onCLChangeValue(PARI::PARAM_ID key) override { publishFitted(key); }
    void onCLEnterScope(PARI::PARAM_ID key) override;

private:
    bool publishFitted(PARI::PARAM_ID key);
};

} // namespace SWC
