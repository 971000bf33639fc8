#pragma once

#include "swc/swc/coutoperation.h"

#include <cstdint>

namespace SWC {

// The pattern geometry outputs: besides mirroring the processor's value
// they make the worker recompute the current stitch, refresh the snapshot
// and recompute what the geometry moves (sideways motion, clutch, foot).

// Publishes the scale rounded to the resolution and within its range,
// together with the combination's scale of the same axis.
class COutOpScaleXY : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID key) override { changed(key); }
    void onCLChangeScope(PARI::PARAM_ID key) override { changed(key); }
    void onCLChangeValue(PARI::PARAM_ID key) override { changed(key); }
    void onCLEnterScope(PARI::PARAM_ID key) override;

private:
    void changed(PARI::PARAM_ID key);
    PARI::CParameterPtr takeScale(PARI::PARAM_ID key);
};

class COutOpCombinationScaleXY : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID key) override { changed(key); }
    void onCLChangeScope(PARI::PARAM_ID key) override { changed(key); }
    void onCLChangeValue(PARI::PARAM_ID key) override { changed(key); }
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;

private:
    void changed(PARI::PARAM_ID key);
};

// Refreshes the snapshot for values that change the stitches' look only.
class COutOpUpdateSnapShot : public COutOperation {
public:
    // With reset every refresh resets the snapshot, else it restarts at the
    // current pattern.
    explicit COutOpUpdateSnapShot(ISewingController& controller, bool reset = false);
    void onCLChangeRange(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;
    void onSOChangeRange(PARI::PARAM_ID key) override;
    void onSOChangeValue(PARI::PARAM_ID key) override;

private:
    void refresh(PARI::PARAM_ID key);
    bool mReset;
};

class COutOpRestrictedRangeX : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
};

class COutOpMirrorHorizontal : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeValue(PARI::PARAM_ID key) override;
};

// A mirrored or resized pattern is post-processed while the machine stands.
class COutOpMirrorVertical : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeValue(PARI::PARAM_ID key) override;
};

class COutOpOrientationAngle : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;

private:
    // False, and nothing done, without a fabric-feed-X axis.
    bool turn(PARI::PARAM_ID key);
    // Kind 44 patterns have no orientation of their own.
    static bool isConnectingPattern();
};

// Without a fabric-feed-X axis the balance and distortion in X mean
// nothing: their notices are dropped whole.
class COutOpBalanceX : public COutOpWithStep {
public:
    using COutOpWithStep::COutOpWithStep;

protected:
    bool step(PARI::PARAM_ID key) override;
};

class COutOpCombinationDistortionX : public COutOpWithStep {
public:
    using COutOpWithStep::COutOpWithStep;

protected:
    bool step(PARI::PARAM_ID key) override;
};

class COutOpCombinationDistortionY : public COutOpWithStep {
public:
    using COutOpWithStep::COutOpWithStep;

protected:
    bool step(PARI::PARAM_ID key) override;
};

class COutOpDistortionX : public COutOpWithStep {
public:
    using COutOpWithStep::COutOpWithStep;

protected:
    bool step(PARI::PARAM_ID key) override;
};

// The balance offsets count only while a pattern offset is set.
class COutOpChangePatternOffset : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeScope(PARI::PARAM_ID key) override { changed(key); }
    void onCLChangeValue(PARI::PARAM_ID key) override { changed(key); }
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;

private:
    void changed(PARI::PARAM_ID key);
    // Whether an offset is set (of the axis given, else of either); when
    // none is, both balance offsets are set to 0 and leave the screen.
    bool checkOffset(PARI::PARAM_ID offset = PARI::kNoParameter);
    void refreshSnapShot();
};

class COutOpOffsetX : public COutOpWithStep {
public:
    using COutOpWithStep::COutOpWithStep;

protected:
    bool step(PARI::PARAM_ID key) override;
};

// A shifted baseline moves every stitch of the snapshot.
class COutOpBaselinePosition : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onSOChangeValue(PARI::PARAM_ID key) override;
    void onSOEnterScope(PARI::PARAM_ID key) override;
    void onSOExitScope(PARI::PARAM_ID key) override;

private:
    void checkBaseline();
    double mBaseline = 0.0;
};

class COutOpResizeXY : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeValue(PARI::PARAM_ID key) override;
};

} // namespace SWC
