#pragma once

#include "swc/swc/coutoperation.h"

#include <cstdint>

namespace USPI {
class IUniversalSewingProcessor;
}

namespace SWC {

class CSwcLMSSensorCB;
class CSwcCombinationStarter;

// The length-control, recording and element outputs.

class COutOpToggleSingleCombiMode : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeValue(PARI::PARAM_ID key) override;
};

// The element being sewn: its indexes with their titles and the segment
// repetition. A title is published once per index; the indexes are this
// operation's and start afresh with every combination.
class COutOpElementIndex : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onSOChangeValue(PARI::PARAM_ID key) override;
    void onSOChangeScope(PARI::PARAM_ID key) override;
    void onSOEnterScope(PARI::PARAM_ID key) override;
    void onSOExitScope(PARI::PARAM_ID key) override;

    std::int32_t getRepetitions() const { return mRepetitions; }

private:
    void publishTitle(PARI::PARAM_ID key, std::int32_t index);
    // The pattern's sibling index when the segments are its siblings (no
    // zoom, one segment per sibling); none otherwise.
    PARI::CParameterPtr siblingOfSegments(USPI::IUniversalSewingProcessor& processor) const;
    void followSibling(PARI::CParameter& sibling);

    std::int32_t mRepetitions = 0;
    std::int32_t mCombination = -1;
    std::int32_t mTitledCombination = -1;
    std::int32_t mTitledPattern = -1;
    std::int32_t mTitledSegment = -1;
    std::int32_t mSegmentAtActionZero = -1;
    bool mKnowsCombination = false;
};

// Keeps the mode parameters of the processor consistent with its length
// control, switches the length-measurement sensor and the combination
// starter's start variant.
class COutOpLengthControlMode : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;

private:
    // The mode-set step of a mode from 1 to 7.
    void setMode(std::int32_t mode);
    // True only for a mode outside 1 to 7.
    bool checkMode();
    void switchSensor(bool on);
    void selectStartVariant(std::int32_t mode);
    // Manual off, once the mode in force is no longer manual: the sensor
    // off and the repeat count shown again when it has a value.
    void leaveManual();

    bool mManualOn = false;
};

class COutOpRecordingFinished : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onSOChangeValue(PARI::PARAM_ID key) override;
};

class COutOpLMSCurrentLength : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;

private:
    void startRecordableSegment();
};

} // namespace SWC
