#pragma once

#include "embroidery/ebyi/cebystitches.h"
#include "embroidery/ebyi/cmsgebymovehooptopositionandsetstitchindex.h"
#include "embroidery/ebyi/cmsgebystitchdata.h"
#include "embroidery/ebyi/cmsgebystitchingstopped.h"
#include "embroidery/ebyi/cmsgebytracebufferelement.h"
#include "embroidery/ebyi/cmsgebytriggerthreadtensionstrategy.h"
#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/emmcmd/cdrivespeedutility.h"
#include "frame/mmu/crcptr.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class OMThread;

namespace IOPI {
class IMachinePosition;
}
namespace SERI {
class IComplexType;
class ISerContext;
}

namespace EMMCmd {

class CEfSignalUtility;
class CEstimateDriveSpeed;
class IAdjustThreadTension;
class ICalculateThreadTension;
class IDriveSpeedStrategy;
class ISpeedStitchLength;

// The design driver both module generations derive from: it keeps the
// stitch data of the design to embroider and turns it, stitch by stitch,
// into its bounded queue of drive-speed items, each with its target, stop
// reason and speeds; it estimates the layer and design times and raises
// the thread tension before special stitches. The generation computes the
// speeds and releases and turns the front item into module frames. All
// receivers and all queue work run on the thread given at construction.
class CEbyDesign : public EBYI::IEbyDesign,
                   public EBYI::CMsgEBYStitchData::CMsgEBYStitchDataReceiver,
                   public EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex::Receiver,
                   public EBYI::CMsgEBYTriggerThreadTensionStrategy::Receiver,
                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                   public EBYI::CMsgEBYTraceBufferElement::Receiver,
                   public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                   public EBYI::CMsgEBYStitchingStopped::CMsgEBYStitchingStoppedSender {
public:
    // The stitch record types as the driver reads them.
    enum EStitchType : std::uint8_t {
        eNeedleStitch = 0,
        eJumpStitch = 1,
        eEndOfLayer = 2,
        eEndOfDesign = 3,
        eTrimStitch = 4,
        eAutoTrimStitch = 5,
        eSequinStitch = 6,
        eLoopingStitch = 7,
        eTackingStitch = 8,
        eLongStitch = 9,
    };
    static constexpr std::int32_t kLoopingLayerMode = 20;
    static constexpr std::int32_t kPaintWorkLayerMode = 5;
    static constexpr const char* kClearSettings = "EBY_LAYER_SET_CLEAR_SETTINGS";
    static constexpr const char* kEfEnableSpeedFile = "EMM_EfEnableSpeed.xls";

    // Where a design goes on after its end: a stitch and the hoop position.
    struct SRestartPosition {
        std::int32_t stitchIndex = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    // The receivers run on the thread; none binds them to the calling one.
    explicit CEbyDesign(OMThread* thread = nullptr);
    // Deletes the queued items too.
    ~CEbyDesign() override;

    // IEbyDesign
    std::int32_t updateDriveSpeeds() override;
    void deactivate() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareTermination(SYMI::CConfirmationTokenPtr token) override;
    bool doReadConfiguration() override;
    bool doResolveRelations() override;
    void clearDriveSpeedItems() override;
    void activate() override;
    EBYI::IDriveSpeedItem* getDriveSpeedItem(std::int32_t index) override;
    EBYI::IDriveSpeedItem* getFirstDriveSpeedItem() override;
    std::int32_t getCurrentLayerIndex() override;
    std::int32_t getRemainingLayerTime() override;
    std::int32_t getStitchCount() override;
    std::int32_t getCurrentStitchIndex() override;
    std::int32_t getStitchX(std::int32_t index) override;
    std::int32_t getStitchY(std::int32_t index) override;
    std::int32_t getRemainingDesignTime() override;
    bool insertDriveSpeedItem(std::int32_t index, EBYI::IDriveSpeedItem* item) override;
    void LoadDataBuffer() override;
    std::int32_t loadNextDriveSpeedItem() override;
    void pushFrontDriveSpeedItem(EBYI::IDriveSpeedItem* item) override;

    // The generation's time model.
    virtual double getStitchTimeFactor() = 0;
    virtual double getHoopTimeFactor() { return 1.0; }
    // Milliseconds for a move by the delta.
    virtual double getJumpTime(std::int32_t dx, std::int32_t dy) = 0;
    virtual double getTimeFactorRatio() { return 1.0; }
    virtual double getStitchTimeOffset() = 0;
    virtual bool readConfiguration() { return true; }
    virtual bool isPersistenceAvailable() { return true; }
    virtual void recalculateSpeeds(TDriveSpeedItems&) {}
    // The item for the record at the scan index.
    virtual EBYI::IDriveSpeedItem* createNextDriveSpeedItem();
    virtual void calculateStitchTimes();
    // The last queued item's speed, 100 for an empty queue.
    virtual std::int32_t getLastDriveSpeed();
    // A generation that computes the release and the speed of an item
    // overrides it; the base's is a program error.
    virtual void calcultateReleaseAngleAndDriveSpeed(EBYI::IDriveSpeedItem* item);
    virtual void calculateItem(EBYI::IDriveSpeedItem*, std::int32_t) {}
    virtual bool isExtHoop() = 0;

    // The stop reason the record at the index gives.
    std::int32_t getStopReasonOfStitch(std::uint32_t index);
    // The Mode of the layer of the stitch; 0 without a design or a layer.
    std::int32_t getLayerModeOfStitch(std::uint32_t index);
    bool isLayerEndStitch(std::uint32_t index);
    bool isTrimStitch(std::uint32_t index);
    // Whether stitches are loaded; without, the data-not-found exception
    // when asked to raise it.
    bool hasDesign(bool raise);
    bool getReferenceSpeed(std::int32_t& speed);
    void traceStitchType(std::uint32_t index);
    void setSpeedStitchLength(ISpeedStitchLength* table) { mSpeedStitchLength = table; }
    // At most the highest speed, from the remaining slider and limit.
    double scaleTimeToSpeed(double seconds);

    // The handlers, on the driver's thread.
    void onMessage(const EBYI::CMsgEBYStitchData& message) override;
    void onMessage(const EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex& message) override;
    void onMessage(const EBYI::CMsgEBYTriggerThreadTensionStrategy& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const EBYI::CMsgEBYTraceBufferElement& message) override;

    std::uint32_t getScanIndex() const { return mScanIndex; }
    std::int32_t getManualCutStitchIndex() const { return mManualCutStitchIndex; }
    std::int32_t getBufferSize() const { return mBufferSize; }
    const SRestartPosition* getRestartPosition() const { return mRestartPosition.get(); }
    bool isActive() const { return mActive; }
    CDriveSpeedUtility& getDriveSpeedUtility() { return *mDriveSpeedUtility; }
    CEfSignalUtility& getEfSignalUtility() { return *mEfSignalUtility; }
    CEstimateDriveSpeed* getEstimateDriveSpeed() { return mEstimateDriveSpeed.get(); }
    TDriveSpeedItems& getDriveSpeedItems() { return mItems; }

protected:
    // The generation's parts; not owned.
    void setRampStrategy(std::size_t slot, IDriveSpeedStrategy* strategy) { mRampStrategies.at(slot) = strategy; }
    void setAdjustThreadTension(IAdjustThreadTension* adjuster) { mAdjustThreadTension = adjuster; }
    void setCalculateThreadTension(ICalculateThreadTension* calculator) { mCalculateThreadTension = calculator; }
    // The stored parts both generations' drivers begin with: the stop-signal
    // and drive-speed utilities and the tension adjuster.
    void describeSharedParts(SERI::ISerContext& sink);
    // The generation's stored configuration; false without a persistence
    // manager or a good read.
    static bool loadStoredObject(SERI::IComplexType& stored);
    // A generation's own stop-signal utility replaces the common one.
    void setEfSignalUtility(std::unique_ptr<CEfSignalUtility> utility);
    ICalculateThreadTension* getCalculateThreadTension() const { return mCalculateThreadTension; }
    IAdjustThreadTension* getAdjustThreadTension() const { return mAdjustThreadTension; }
    ISpeedStitchLength* getSpeedStitchLength() const { return mSpeedStitchLength; }
    EBYI::CEBYStitches* getStitches() const { return mStitches.get(); }

private:
    // A counted reference for the queries of other threads.
    MMU::CRcPtr<EBYI::CEBYStitches> snapshot() const;
    // The record at the index; none beyond the stitch count.
    const EBYI::CEBYStitches::SStitch* recordAt(std::uint32_t index) const;
    static const EBYI::CEBYStitches::SStitch* recordOf(const EBYI::CEBYStitches* stitches, std::uint32_t index);
    // The stitch's layer; none for a layer missing from the list.
    EBYI::CEBYStitches::CLayer* layerOfStitch(std::uint32_t index) const;
    static EBYI::CEBYStitches::CLayer* layerOf(EBYI::CEBYStitches* stitches, std::uint32_t index);
    void traceIndexError(std::uint32_t index);
    void setItemTarget(EBYI::IDriveSpeedItem* item, std::uint32_t& targetIndex);
    void collapseJumpRun(EBYI::IDriveSpeedItem* item, std::uint32_t& targetIndex);
    void advanceScanIndex(EBYI::IDriveSpeedItem* item);
    // The item back to the restart position after the end of the design.
    void retargetToRestart(EBYI::IDriveSpeedItem* item);
    void setDelta(EBYI::IDriveSpeedItem* item);
    void setThreadValues(EBYI::IDriveSpeedItem* item);
    void applyLayerSettings(const EBYI::CEBYStitches::CLayer& layer);
    void loadAndPublishSet(const std::string& name);
    void rebuildDesignTimes();
    void writeEfEnableSpeedLine(EBYI::IDriveSpeedItem& item);
    void setStitches(MMU::CRcPtr<EBYI::CEBYStitches> stitches);
    void setReceiving(bool on);

    std::int32_t mBufferSize = -1;
    TDriveSpeedItems mItems;
    std::uint32_t mScanIndex = 0;
    const EBYI::CEBYStitches::CLayer* mCurrentLayer = nullptr;
    std::int32_t mManualCutStitchIndex = -1;
    // Swapped on the driver's thread under the lock; read from elsewhere
    // (the power-down write) under it.
    MMU::CRcPtr<EBYI::CEBYStitches> mStitches;
    mutable std::mutex mStitchLock;
    std::int32_t mThreadTensionLookAhead = 5;
    double mThreadTensionIncrease = 0.2;
    std::unique_ptr<CDriveSpeedUtility> mDriveSpeedUtility;
    std::unique_ptr<CEfSignalUtility> mEfSignalUtility;
    std::unique_ptr<CEstimateDriveSpeed> mEstimateDriveSpeed;
    std::unique_ptr<SRestartPosition> mRestartPosition;
    std::array<IDriveSpeedStrategy*, 4> mRampStrategies {};
    IAdjustThreadTension* mAdjustThreadTension = nullptr;
    ICalculateThreadTension* mCalculateThreadTension = nullptr;
    IOPI::IMachinePosition* mMachinePosition = nullptr;
    ISpeedStitchLength* mSpeedStitchLength = nullptr;
    bool mActive = true;
};

} // namespace EMMCmd
