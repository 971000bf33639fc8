/*
 * Declares the rows of the stored tension table and arrangement list, and the class that turns
 * them into a tension offset per stitch. Needle positions come in by message and stay in members
 * until the calculation window combines them with the table and the arrangement factor; the
 * adjustment window then applies the kept result. What one window leaves behind is the input of
 * the other, so their order matters. Sequences can also be evaluated through IDynamicPattern,
 * without a needle message.
 */
#pragma once

#include "axes/npxi/cmsgnpxmovetopositionmm.h"
#include "axes/npxi/cmsgnpxsetmaxtraversingrangemm.h"
#include "drive/umsi/cmsgumsimmediatelybeforestart.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "thread/ttang1/cdynamiccorrections.h"
#include "thread/ttang1/idynamicpattern.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace IOPI {
class IDigitalInput;
}

namespace TTANG1 {

class CDynamicSequenceCheck;
class CDynamicSnapshotClient;
class CTTAHandler;

// A row of "DynamicTensionTable": the tension offset of a stitch width (mm).
class CDynamicTensionRow : public SERI::IComplexType {
public:
    // The TYPE of a table element in the stored record. It differs from the C++ name, having no
    // leading C, and a record that spells it otherwise fails to load as a whole.
    static constexpr const char* kClassName = "DynamicTensionRow";
    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}

    // Signed: widths to the left have negative rows of their own, so -5.0 picks a row at -1.0 and
    // not one at 0.5.
    double mStitchWidthDiff = 0.0;
    double mTensionOffset = 0.0;
};

// An arrangement of the last, the next and the old needle position (signs
// 1, 0, -1 relative to the actual one; -2 matches any).
class CStitchArrangementConfig : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CStitchArrangementConfig";
    // Lies outside the signs -1, 0 and 1, so it cannot be mistaken for a real position.
    static constexpr std::int32_t kAny = -2;
    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}

    std::int32_t mNr = 0;
    // The three positions start as kAny, so one that a record leaves out does not restrict the
    // match.
    std::int32_t mPositionLast = kAny;
    std::int32_t mPositionNext = kAny;
    std::int32_t mPositionOld = kAny;
    // A factor, not a tension: a table offset of 0.3 with 2.0 here gives 0.6.
    double mUseOffset = 0.0;
};

// Adds a stitch-dependent offset to the thread tension: works out the next
// stitch's offset at "TTA_DynamicCalculation" from the arrangement of the
// needle positions and applies it at "TTA_DynamicAdjustment" through the
// tension handler, raising the adjustment window's minimum time as the
// stepper needs. Stored as "CDynamicThreadTension"; runs on "TTA".
class CDynamicThreadTension : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                              public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                              public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                              public SERI::IComplexType,
                              public SERI::IComplexTypeFactory,
                              public NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmReceiver,
                              public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                              public NPXI::CMsgNPXSetMaxTraversingRangeMm::CMsgNPXSetMaxTraversingRangeMmReceiver,
                              public IDynamicPattern,
                              public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver {
public:
    static constexpr const char* kClassName = "CDynamicThreadTension";
    static constexpr const char* kCalculationWindow = "TTA_DynamicCalculation";
    static constexpr const char* kAdjustmentWindow = "TTA_DynamicAdjustment";
    static constexpr const char* kSpeedInput = "diSpeed2";
    // Turns mm into whole thousandths for the integer positions of a sequence: 1.5 becomes 1500.
    static constexpr double kPositionScale = 1000.0;

    // Bits of SRC_TTA_DISABLE_DYNAMIC_STRATEGIES.
    enum EStrategy : std::int32_t {
        // The values are bit numbers, not masks, and also the index into mDisabled.
        eNeedlePositions = 0,
        eLmr = 1,
        eFabricFeedX = 2,
        eSpeedOffset = 3,
        eSpeedFactor = 4,
        eSkipStitches = 5,
        eWorkingPoint = 6,
    };

    explicit CDynamicThreadTension(CTTAHandler& handler);
    // Declared here because the unique_ptr members hold types that are only forward declared
    // above; deleting them needs the complete types.
    ~CDynamicThreadTension() override;
    CDynamicThreadTension(const CDynamicThreadTension&) = delete;
    CDynamicThreadTension& operator=(const CDynamicThreadTension&) = delete;

    // The manager ends the handler before this object: from then on no
    // tension reaches a stepper and every window time is 0.
    void releaseHandler() { mHandler = nullptr; }

    // Positions run last, actual, next, old, here and in the two methods below. All are plain
    // integers, so the compiler does not notice a swap.
    virtual std::int32_t matchArrangement(
        double& factor, std::int32_t last, std::int32_t actual, std::int32_t next, std::int32_t old);
    virtual std::int32_t computeOffset(
        double& offset, std::int32_t last, std::int32_t actual, std::int32_t next, std::int32_t old);

    std::int32_t evaluateSequence(std::int32_t& time, double& offset, std::int32_t last, std::int32_t actual,
        std::int32_t next, std::int32_t old) override;
    void setMinWindowTime(std::int32_t time) override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    // Makes the table and arrangement elements by their stored class name. An unknown name fails
    // the read without an assertion, and mEnable then stays false.
    SERI::IComplexType* create(const char* className) override;

    // Always true: a configuration that does not load keeps the defaults.
    bool readConfiguration();
    void applyTension();
    // While this is false, a traversing range message asks for a window time of 0.
    bool isActive() const;
    // The offset of the table row nearest to the width (mm).
    double lookUp(double widthMm) const;

    void onMessage(const PARI::CMsgPARChangeParameter& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    // A move whose last position is kNone leaves no usable sequence; the next calculation then
    // gives the offset 0.
    void onMessage(const NPXI::CMsgNPXMoveToPositionMm& message) override;
    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;
    void onMessage(const NPXI::CMsgNPXSetMaxTraversingRangeMm& message) override;
    void onMessage(const UMSI::CMsgUMSImmediatelyBeforeStart& message) override;

    double getDynamicOffset() const { return mDynamicOffset; }
    double getArrangementFactor() const { return mArrangementFactor; }
    std::int32_t getCurrentWindowTime() const { return mCurrentWindowTime; }
    bool isStrategyDisabled(EStrategy strategy) const { return mDisabled[strategy]; }
    CDynamicSequenceCheck& getSequenceCheck() const { return *mSequenceCheck; }

    // Configuration.
    bool mEnable = false;
    // The limits act when the tension is applied, so a change takes effect at the next adjustment
    // window without a new calculation.
    double mMaxOffset = 0.0;
    double mMinOffset = 0.0;
    CDynamicFFX mFFX;
    CDynamicSpeedOffset mSpeedOffset;
    CDynamicSpeedFactor mSpeedFactor;
    CDynamicWorkingPoint mWorkingPoint;
    CDynamicLMROffset mLMROffset;
    CDynamicNBCFFX mNBCFFX;
    CDynamicNBCNPX mNBCNPX;
    std::vector<CDynamicTensionRow*> mRows;
    std::vector<CStitchArrangementConfig*> mArrangements;

private:
    void calculate();
    double offsetLimit() const;
    void publishTrace(std::int32_t id, PARI::CVariant* value);

    // Not owned. The handler must outlive this object unless releaseHandler has cleared the
    // pointer.
    CTTAHandler* mHandler;
    std::int32_t traversingTime(double offset) const;
    std::uint16_t mObjectId = 1;
    // lookUp is const and this member is not mutable, so the table has to be built by another
    // method before a width is looked up.
    std::vector<std::pair<double, double>> mTable;
    bool mTableBuilt = false;

    double mBaseTension = 0.0;
    double mActualMm = 0.0;
    double mLastMm = 0.0;
    double mNextMm = 0.0;
    double mOldMm = 0.0;
    bool mSequenceValid = false;
    bool mDriveStopped = false;
    double mDynamicOffset = 0.0;
    // Neutral until a first arrangement is matched: the table offset then counts unchanged.
    double mArrangementFactor = 1.0;
    std::int32_t mCurrentWindowTime = 0;
    std::int32_t mBaseWindowTime = 0;
    // Indexed directly with the enum value, so the size has to grow with EStrategy.
    bool mDisabled[7] = {};
    bool mTracePublish = false;
    IOPI::IDigitalInput* mSpeedInputPoint = nullptr;

    std::unique_ptr<CDynamicSequenceCheck> mSequenceCheck;
    // Members are destroyed in reverse order, so this one goes before mSequenceCheck.
    std::unique_ptr<CDynamicSnapshotClient> mSnapshotClient;
};

} // namespace TTANG1
