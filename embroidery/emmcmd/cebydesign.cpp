/*
 * Builds a queue of upcoming drive-speed items from the records of an embroidery design and
 * derives the sewing times of its layers. A scan index walks the records: a new item gets a stop
 * reason, a target and its distance from the queue's last item, then a speed, and is appended
 * before the index moves on. Incoming messages replace the design, apply the settings of a newly
 * entered layer, switch the draft times and adjust the thread tension. The design is held by a
 * counted pointer that is swapped under a lock, and the queue owns its items as raw pointers.
 */
#include "embroidery/emmcmd/cebydesign.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmd/cefsignalutility.h"
#include "embroidery/emmcmd/cestimatedrivespeed.h"
#include "embroidery/emmcmd/emmcmdtrace.h"
#include "embroidery/emmcmd/iadjustthreadtension.h"
#include "embroidery/emmcmd/icalculatethreadtension.h"
#include "embroidery/emmcmd/idrivespeedstrategy.h"
#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/iiopointmgr.h"
#include "io/iopi/imachineposition.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace EMMCmd {

namespace {

    using EBYI::IDriveSpeedItem;
    using CLayer = EBYI::CEBYStitches::CLayer;

    // Both ends of this range count: Modes 6 to 9 share one stored set in layerSetOf, and
    // applyLayerSettings also sends the parameters that such a layer carries itself.
    constexpr std::int32_t kCrystalFirst = 6;
    constexpr std::int32_t kCrystalLast = 9;
    // Number of plain stitches LoadDataBuffer must find from the scan index on before it plans a
    // stop for manual cutting.
    constexpr std::uint32_t kManualCutStitches = 8;

    // The stored set and the tie flag of a layer's Mode; none for a Mode
    // without settings.
    const char* layerSetOf(std::int32_t mode, bool& tie)
    {
        // Cleared first because only Mode 0 can turn it on; the later returns then leave the
        // caller with a defined value.
        tie = false;
        if (mode == 0) {
            // In Mode 0 the tie is on exactly while bobbin work reads as off. Mode 23 uses the
            // same stored set further down but keeps the tie off.
            tie = !CDriveSpeedParameters::readBool(PARI::EBY_BOBBIN_WORK_ACTIVATED, false);
            return "EBY_LAYER_SET_STANDARD";
        }
        if (mode >= 1 && mode <= 4)
            return "EBY_LAYER_SET_CUTWORK";
        if (mode == 5)
            return "EBY_LAYER_SET_ZUDAVAREV";
        if (mode >= kCrystalFirst && mode <= kCrystalLast)
            return "EBY_LAYER_SET_CRYSTAL";
        switch (mode) {
        case 20:
            return "EBY_LAYER_SET_LOOPING";
        case 21:
            return "EBY_LAYER_SET_PUNCHWORK";
        case 22:
            return "EBY_LAYER_SET_COUCHING";
        case 23:
            return "EBY_LAYER_SET_STANDARD";
        default:
            // Modes 10 to 19, those above 23 and negative ones end here. The caller still
            // publishes such a Mode but loads no set.
            return nullptr;
        }
    }

    const char* stitchTypeText(std::uint8_t type)
    {
        // Indexed by the record type, so the order of the texts is tied to the type values. Type 0
        // has no text and a type of 10 or more gets none either; traceStitchType writes nothing
        // for them.
        static constexpr const char* kTexts[] = { nullptr, " is a jump stitch", " is end of layer", " is end of design",
            " is a trim stitch", " is an auto-trim stitch", " is a sequin stitch", " is a looping stitch",
            " is a tacking stitch", " is a long stitch" };
        return type < std::size(kTexts) ? kTexts[type] : nullptr;
    }

    std::string format(const char* pattern, double value)
    {
        // The pattern must take exactly one double. snprintf keeps at most 63 characters and the
        // terminator, so a very large value is shortened.
        char text[64];
        std::snprintf(text, sizeof text, pattern, value);
        return text;
    }

} // namespace

// The two parameters are followed from construction on, while the other receivers handled by
// setReceiving wait for activate. A null thread leaves both this object and its speed estimator
// without one.
CEbyDesign::CEbyDesign(OMThread* thread)
    : mDriveSpeedUtility(std::make_unique<CDriveSpeedUtility>())
    , mEfSignalUtility(std::make_unique<CEfSignalUtility>())
    , mEstimateDriveSpeed(std::make_unique<CEstimateDriveSpeed>())
{
    if (thread != nullptr) {
        setThread(thread);
        mEstimateDriveSpeed->setThread(thread);
    }
    listenToParameter(PARI::EBY_ENABLE_DRAFT_MODE, true);
    listenToParameter(PARI::ZEL_THREADER_IS_ACTIVATED, true);
}

CEbyDesign::~CEbyDesign()
{
    // The estimator goes first, while the other members still exist. From here on the trace-buffer
    // handler finds a null pointer and returns.
    mEstimateDriveSpeed.reset();
    listenToParameter(PARI::EBY_ENABLE_DRAFT_MODE, false);
    listenToParameter(PARI::ZEL_THREADER_IS_ACTIVATED, false);
    // The queue's items would be lost with it.
    clearDriveSpeedItems();
    // Releases this object's reference to the design and clears mCurrentLayer, which points into
    // it.
    setStitches(MMU::CRcPtr<EBYI::CEBYStitches>());
}

void CEbyDesign::setEfSignalUtility(std::unique_ptr<CEfSignalUtility> utility)
{
    // A null utility leaves the present one in place.
    if (utility)
        mEfSignalUtility = std::move(utility);
}

void CEbyDesign::describeSharedParts(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute efSignal("EFSignalUtility", mEfSignalUtility.get());
    sink.addComplexAttribute(efSignal);
    SERI::CComplexAttribute driveSpeed("DriveSpeedUtility", mDriveSpeedUtility.get());
    sink.addComplexAttribute(driveSpeed);
    SERI::CComplexAttribute adjuster("AdjustThreadTension", mAdjustThreadTension);
    sink.addComplexAttribute(adjuster);
}

bool CEbyDesign::loadStoredObject(SERI::IComplexType& stored)
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // Without a persistence manager the result is the same as for a failed load.
    return persistence != nullptr && persistence->loadObject(stored);
}

void CEbyDesign::setStitches(MMU::CRcPtr<EBYI::CEBYStitches> stitches)
{
    // Declared outside the locked block so that the old design, if this was its last reference, is
    // destroyed after the lock is released and does not hold up other users of the lock.
    MMU::CRcPtr<EBYI::CEBYStitches> previous;
    {
        std::lock_guard<std::mutex> lock(mStitchLock);
        previous = mStitches;
        mStitches = stitches;
    }
    // The layers of the previous design go with it.
    mCurrentLayer = nullptr;
}

// --- life cycle --------------------------------------------------------------

void CEbyDesign::deactivate()
{
    setReceiving(false);
    // The flag also steers the stitch-data handler, whose receiver stays attached: while it is
    // false a new design is stored, but no times are calculated and no clearing set is published.
    mActive = false;
}

void CEbyDesign::activate()
{
    setReceiving(true);
    mActive = true;
}

// The stitch data's receiver stays in both states.
void CEbyDesign::setReceiving(bool on)
{
    listenToParameter(PARI::EBY_ENABLE_DRAFT_MODE, on);
    listenToParameter(PARI::ZEL_THREADER_IS_ACTIVATED, on);
    // The casts pick the receiver base for one message type each, as this class has several bases
    // with the same attach and detach calls.
    MSGI::IMsgReceiver* receivers[] = { static_cast<EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex::Receiver*>(this),
        static_cast<EBYI::CMsgEBYTriggerThreadTensionStrategy::Receiver*>(this),
        static_cast<EBYI::CMsgEBYTraceBufferElement::Receiver*>(this) };
    for (MSGI::IMsgReceiver* receiver : receivers) {
        if (on)
            receiver->attachToChannel();
        else
            receiver->detachFromChannel();
    }
}

void CEbyDesign::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    // Started before the machine position is looked up, so the adjuster runs even when that lookup
    // fails and the token is marked as failed.
    if (mAdjustThreadTension != nullptr)
        mAdjustThreadTension->startBehavior(token);
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    mMachinePosition = points != nullptr ? IOPI::asMachinePosition(points->getIOPoint("IO_MachinePosition")) : nullptr;
    // A missing point manager leads here too. The pointer then stays null, and
    // writeEfEnableSpeedLine works with position 0.
    if (mMachinePosition == nullptr) {
        if (token)
            token->fail();
        return;
    }
    mMachinePosition->startup();
    mMachinePosition->enable();
}

void CEbyDesign::doPrepareTermination(SYMI::CConfirmationTokenPtr token) { token.reset(); }

bool CEbyDesign::doReadConfiguration()
{
    bool result = true;
    // The first strategy that fails to load keeps the later ones from being loaded, because result
    // stays false. Null entries are passed over.
    for (IDriveSpeedStrategy* strategy : mRampStrategies) {
        if (strategy == nullptr || !result)
            continue;
        PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
        result = persistence != nullptr && persistence->loadObject(*strategy);
    }
    // Called into its own variable so that it runs even after a strategy has failed; written
    // directly behind the && it would be skipped.
    const bool own = readConfiguration();
    return result && own;
}

bool CEbyDesign::doResolveRelations()
{
    bool result = true;
    // Strategies are not resolved one by one: a non-null entry only requires that the persistence
    // manager exists, and a null entry requires nothing.
    for (IDriveSpeedStrategy* strategy : mRampStrategies)
        if (strategy != nullptr)
            result = result && PLAI::IPersistenceMGR::getInstance() != nullptr;
    return result && isPersistenceAvailable();
}

// --- the queue ---------------------------------------------------------------

void CEbyDesign::clearDriveSpeedItems()
{
    // The queue owns its items, so they are deleted before the pointers are dropped. Pointers
    // handed out earlier by getDriveSpeedItem or getFirstDriveSpeedItem are invalid afterwards.
    for (IDriveSpeedItem* item : mItems)
        delete item;
    mItems.clear();
}

IDriveSpeedItem* CEbyDesign::getDriveSpeedItem(std::int32_t index)
{
    // Outside the queue the answer is null. An item that is returned still belongs to the queue.
    if (index < 0 || static_cast<std::size_t>(index) >= mItems.size())
        return nullptr;
    return mItems[static_cast<std::size_t>(index)];
}

IDriveSpeedItem* CEbyDesign::getFirstDriveSpeedItem() { return mItems.empty() ? nullptr : mItems.front(); }

bool CEbyDesign::insertDriveSpeedItem(std::int32_t index, IDriveSpeedItem* item)
{
    // The index must name an existing item, and the new one goes in front of it: with 5 items 0 to
    // 4 are accepted and 5 is not, so this call can neither append nor fill an empty queue. On
    // false the item is not stored and stays with the caller; on true the queue owns it.
    if (index < 0 || static_cast<std::size_t>(index) >= mItems.size())
        return false;
    mItems.insert(mItems.begin() + index, item);
    return true;
}

// Ownership passes to the queue, which deletes the item when it is consumed or cleared.
void CEbyDesign::pushFrontDriveSpeedItem(IDriveSpeedItem* item) { mItems.push_front(item); }

// Gives the speed from which the next appended item is calculated. An empty queue yields 100, so
// that the first item has a defined speed to start from.
std::int32_t CEbyDesign::getLastDriveSpeed() { return mItems.empty() ? 100 : mItems.back()->getDriveSpeed(); }

void CEbyDesign::calcultateReleaseAngleAndDriveSpeed(IDriveSpeedItem*)
{
    // This version calculates nothing and leaves the item as it is; a derived class that depends
    // on the call has to override it.
    traceText(TCSI::eTraceError, "calcultateReleaseAngleAndDriveSpeed called, but not overridden!");
    ZEL_ASSERT(false);
}

// --- stitch queries ----------------------------------------------------------

MMU::CRcPtr<EBYI::CEBYStitches> CEbyDesign::snapshot() const
{
    // The lock covers only the copying of the counted pointer. The copy keeps the design alive for
    // the caller even if setStitches replaces it meanwhile.
    std::lock_guard<std::mutex> lock(mStitchLock);
    return mStitches;
}

bool CEbyDesign::hasDesign(bool raise)
{
    // With raise set, a missing design is reported through the exception manager, or traced when
    // there is none; otherwise the test is silent. Callers that get false fall back to a neutral
    // value such as 0 or eStitch.
    if (snapshot())
        return true;
    if (raise) {
        const char* text = "No valid embroidery design data found.";
        if (EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance())
            exceptions->raiseException(new EXMI::CZEL_DataNotFound(text, 1, 4));
        else
            traceText(TCSI::eTraceError, text);
    }
    return false;
}

void CEbyDesign::traceIndexError(std::uint32_t index)
{
    traceText(TCSI::eTraceError, "index " + std::to_string(index) + " exceeds stitch-count!!");
}

const EBYI::CEBYStitches::SStitch* CEbyDesign::recordAt(std::uint32_t index) const
{
    return recordOf(mStitches.get(), index);
}

const EBYI::CEBYStitches::SStitch* CEbyDesign::recordOf(const EBYI::CEBYStitches* stitches, std::uint32_t index)
{
    // The index is unsigned, so a negative number cast by a caller is rejected here as well: -1
    // arrives as 4294967295.
    if (stitches == nullptr || index >= stitches->getStitchCount())
        return nullptr;
    return stitches->getStitch(index);
}

CLayer* CEbyDesign::layerOfStitch(std::uint32_t index) const { return layerOf(mStitches.get(), index); }

CLayer* CEbyDesign::layerOf(EBYI::CEBYStitches* stitches, std::uint32_t index)
{
    if (stitches == nullptr)
        return nullptr;
    const std::uint32_t layer = stitches->getLayerIndexOfStitch(index);
    // A layer byte beyond the list (or no list at all) has no layer.
    return layer < stitches->getLayerCount() ? stitches->getLayer(layer) : nullptr;
}

std::int32_t CEbyDesign::getStitchCount()
{
    std::lock_guard<std::mutex> lock(mStitchLock);
    return mStitches ? static_cast<std::int32_t>(mStitches->getStitchCount()) : 0;
}

std::int32_t CEbyDesign::getCurrentStitchIndex()
{
    {
        // The inner block releases the lock before the parameter is read. Without a design the
        // answer is 0, whatever the parameter says.
        std::lock_guard<std::mutex> lock(mStitchLock);
        if (!mStitches)
            return 0;
    }
    return CDriveSpeedParameters::readInt(PARI::EBY_STITCH_INDEX, 0);
}

std::int32_t CEbyDesign::getStitchX(std::int32_t index)
{
    // This check raises the exception. The snapshot taken after it is tested once more by
    // recordOf, because the design may be replaced between the two calls. A bad index is traced
    // and answered with 0, which is also a valid coordinate.
    if (!hasDesign(true))
        return 0;
    const MMU::CRcPtr<EBYI::CEBYStitches> stitches = snapshot();
    const EBYI::CEBYStitches::SStitch* record = recordOf(stitches.get(), static_cast<std::uint32_t>(index));
    if (record == nullptr) {
        traceIndexError(static_cast<std::uint32_t>(index));
        return 0;
    }
    return record->x;
}

std::int32_t CEbyDesign::getStitchY(std::int32_t index)
{
    if (!hasDesign(true))
        return 0;
    const MMU::CRcPtr<EBYI::CEBYStitches> stitches = snapshot();
    const EBYI::CEBYStitches::SStitch* record = recordOf(stitches.get(), static_cast<std::uint32_t>(index));
    if (record == nullptr) {
        traceIndexError(static_cast<std::uint32_t>(index));
        return 0;
    }
    return record->y;
}

std::int32_t CEbyDesign::getCurrentLayerIndex()
{
    if (!hasDesign(true))
        return 0;
    std::int32_t index = 0;
    if (!PARI::getIntParameterValue(PARI::EBY_STITCH_INDEX, index))
        return 0;
    // The range check and the lookup use the same snapshot, so both see one design. A result of 0
    // can mean the first layer, but also a missing design, an unreadable parameter or an index
    // past the end.
    const MMU::CRcPtr<EBYI::CEBYStitches> stitches = snapshot();
    const auto at = static_cast<std::uint32_t>(index);
    if (!stitches || at >= stitches->getStitchCount()) {
        traceIndexError(at);
        return 0;
    }
    return static_cast<std::int32_t>(stitches->getLayerIndexOfStitch(at));
}

std::int32_t CEbyDesign::getStopReasonOfStitch(std::uint32_t index)
{
    if (!hasDesign(true))
        return IDriveSpeedItem::eStitch;
    const EBYI::CEBYStitches::SStitch* record = recordAt(index);
    if (record == nullptr) {
        traceIndexError(index);
        return IDriveSpeedItem::eStitch;
    }
    switch (record->type) {
    case eNeedleStitch:
        // Only a needle stitch can become the planned manual cut. While none is planned the index
        // is -1, which matches no record.
        return static_cast<std::int32_t>(index) == mManualCutStitchIndex ? IDriveSpeedItem::eManualCut
                                                                         : IDriveSpeedItem::eStitch;
    case eJumpStitch:
        return IDriveSpeedItem::eJump;
    case eEndOfLayer:
        return IDriveSpeedItem::eEndOfLayer;
    case eEndOfDesign:
        return IDriveSpeedItem::eEndOfDesign;
    case eTrimStitch:
        return IDriveSpeedItem::eTrim;
    case eAutoTrimStitch:
        return IDriveSpeedItem::eAutoTrim;
    case eLoopingStitch:
        return IDriveSpeedItem::eLooping;
    case eTackingStitch:
        return IDriveSpeedItem::eTacking;
    case eLongStitch:
        return IDriveSpeedItem::eLongStitch;
    default:
        // Sequins and kinds outside the table sew as stitches.
        return IDriveSpeedItem::eStitch;
    }
}

std::int32_t CEbyDesign::getLayerModeOfStitch(std::uint32_t index)
{
    if (!hasDesign(true))
        return 0;
    const CLayer* layer = layerOfStitch(index);
    // A stitch without a layer is answered like one in Mode 0, so 0 does not prove that a layer
    // exists.
    return layer != nullptr ? layer->getMode() : 0;
}

bool CEbyDesign::isLayerEndStitch(std::uint32_t index)
{
    if (!hasDesign(true))
        return false;
    const EBYI::CEBYStitches::SStitch* record = recordAt(index);
    if (record == nullptr) {
        traceIndexError(index);
        return false;
    }
    // Both kinds of end count, just as calculateStitchTimes closes a layer at either of them.
    return record->type == eEndOfLayer || record->type == eEndOfDesign;
}

bool CEbyDesign::isTrimStitch(std::uint32_t index)
{
    if (!hasDesign(true))
        return false;
    const EBYI::CEBYStitches::SStitch* record = recordAt(index);
    if (record == nullptr) {
        traceIndexError(index);
        return false;
    }
    return record->type == eTrimStitch || record->type == eAutoTrimStitch;
}

bool CEbyDesign::getReferenceSpeed(std::int32_t& speed)
{
    return PARI::getIntParameterValue(PARI::ZEL_REFERENCE_SPEED, speed);
}

void CEbyDesign::traceStitchType(std::uint32_t index)
{
    if (!hasDesign(true))
        return;
    const EBYI::CEBYStitches::SStitch* record = recordAt(index);
    if (record == nullptr) {
        traceIndexError(index);
        return;
    }
    // Tested before the text is put together, because calculateStitchTimes calls this for each
    // record of the design.
    if (!getTraceArea().isEnabled(TCSI::eTraceInfo))
        return;
    if (const char* text = stitchTypeText(record->type))
        traceText(TCSI::eTraceInfo, "stitch " + std::to_string(index) + text);
}

// --- filling the queue -------------------------------------------------------

void CEbyDesign::LoadDataBuffer()
{
    // A refill starts from scratch: leftover items are deleted and the scan begins at the current
    // stitch parameter. If that cannot be read, the queue stays empty.
    if (!mItems.empty()) {
        traceText(TCSI::eTraceWarning, "LoadDataBuffer: Buffer not empty");
        clearDriveSpeedItems();
    }
    mScanIndex = 0;
    std::int32_t index = 0;
    if (!PARI::getIntParameterValue(PARI::EBY_STITCH_INDEX, index))
        return;
    // A negative parameter counts as stitch 0.
    mScanIndex = static_cast<std::uint32_t>(std::max(index, 0));
    const CDriveSpeedParameters& parameters = CDriveSpeedParameters::getInstance();
    const auto count = static_cast<std::uint32_t>(getStitchCount());
    // The module stops at the ninth of eight regular stitches so that the
    // thread can be cut by hand.
    if (mManualCutStitchIndex < 0 && parameters.isStopForManualCut() && !parameters.isThreadlessStitching()
        && mScanIndex + kManualCutStitches < count) {
        // From scan index 100, records 100 to 107 must be plain stitches and 108 becomes the cut;
        // the condition above has made sure that 108 exists. A single trim or jump among the eight
        // means that nothing is planned. A planned cut stays until new stitch data arrives or the
        // threader is activated.
        bool regular = true;
        for (std::uint32_t k = 0; k < kManualCutStitches && regular; ++k)
            regular = getStopReasonOfStitch(mScanIndex + k) == IDriveSpeedItem::eStitch;
        if (regular)
            mManualCutStitchIndex = static_cast<std::int32_t>(mScanIndex + kManualCutStitches);
    }
    // A size that is already set is kept. A ramp length below 1 asserts and falls back to 1, so
    // that at least one item can be queued.
    if (mBufferSize < 1) {
        mBufferSize = mDriveSpeedUtility->getRampLength();
        if (mBufferSize < 1) {
            ZEL_ASSERT_AT("emmcmd\\defaultconfig\\cebydesign", 592, false);
            mBufferSize = 1;
        }
    }
    // The order matters: the speed is calculated while the predecessor is still last in the queue,
    // updateQueue then sees the new item, and advanceScanIndex comes last because it may append a
    // restart jump. That extra item can bring the queue to one more than mBufferSize.
    while (mScanIndex < count && mItems.size() < static_cast<std::size_t>(mBufferSize)) {
        IDriveSpeedItem* item = createNextDriveSpeedItem();
        if (item == nullptr)
            break;
        calculateItem(item, getLastDriveSpeed());
        mItems.push_back(item);
        mDriveSpeedUtility->updateQueue(mItems);
        advanceScanIndex(item);
    }
    if (mItems.size() > 3) {
        if (mCalculateThreadTension != nullptr)
            mCalculateThreadTension->calculateThreadTension(mItems);
        // Only items with at least three neighbours on both sides are smoothed: with 10 items i
        // runs from 3 to 6, with 6 items the loop does not run.
        for (std::size_t i = 3; i + 3 < mItems.size(); ++i)
            mDriveSpeedUtility->smoothPeak(mItems, static_cast<std::int32_t>(i));
    }
}

void CEbyDesign::setDelta(IDriveSpeedItem* item)
{
    // The target must be set and the item not yet appended, since the start point is the target of
    // the queue's last item. For an empty queue it is the last reported hoop position. From (100,
    // 40) to (130, 20) the deltas are 30 and -20.
    std::int32_t startX = EBYI::CMsgEBYHoopStatus::getLastPosInHoopX();
    std::int32_t startY = EBYI::CMsgEBYHoopStatus::getLastPosInHoopY();
    if (!mItems.empty()) {
        startX = mItems.back()->getTargetX();
        startY = mItems.back()->getTargetY();
    }
    item->setDeltaX(item->getTargetX() - startX);
    item->setDeltaY(item->getTargetY() - startY);
    item->computeLength();
}

void CEbyDesign::setThreadValues(IDriveSpeedItem* item)
{
    // Needs a non-null mCalculateThreadTension, which the callers test. They also classify the
    // stitch first, because its type enters both lookups together with the length.
    const std::int32_t length = item->getLength();
    const std::string type = item->getStitchType();
    item->setReleaseConf(mCalculateThreadTension->getReleaseAngle(length, type));
    item->setThreadUsage(mCalculateThreadTension->getThreadUsage(length, type));
}

IDriveSpeedItem* CEbyDesign::createNextDriveSpeedItem()
{
    const auto count = static_cast<std::uint32_t>(getStitchCount());
    // Another pass follows only when a stitch of length 0 was dropped. That pass moves mScanIndex
    // itself, since advanceScanIndex is never called for a dropped item.
    for (;;) {
        IDriveSpeedItem* item = EBYI::IDriveSpeedItemFactory::createWithInstalled();
        if (item == nullptr) {
            traceText(TCSI::eTraceError, "no drive-speed item factory installed");
            return nullptr;
        }
        // Set first because setItemTarget branches on the reason. That call may also change it, so
        // it is read back only after the target and the deltas are known.
        item->setStopReason(getStopReasonOfStitch(mScanIndex));
        std::uint32_t targetIndex = mScanIndex;
        setItemTarget(item, targetIndex);
        setDelta(item);
        const std::int32_t reason = item->getStopReason();
        // Applies to plain stitches only; jumps, trims and ends keep a length of 0. The last
        // record stays too, so that the scan does not run past the data: of 50 records one at 48
        // can be dropped, but not the one at 49.
        if (reason == IDriveSpeedItem::eStitch && item->getLength() == 0 && mScanIndex + 1 < count) {
            traceText(TCSI::eTraceInfo, "Stitch with stitchlen=0 removed");
            delete item;
            ++mScanIndex;
            continue;
        }
        if (!mItems.empty() && reason == IDriveSpeedItem::eStitch && item->getLength() <= 1 && mScanIndex + 1 < count)
            traceText(TCSI::eTraceInfo, "Stitch with stitchlen<=1");
        if (mCalculateThreadTension != nullptr) {
            mCalculateThreadTension->classifyStitch(mItems.empty() ? nullptr : mItems.back(), item);
            setThreadValues(item);
        }
        item->setReleaseFactor(CDriveSpeedParameters::getInstance().getThreadTension());
        // Behind the end of the design a jump leads to the restart position instead of its own
        // target. The pair arises when collapseJumpRun has turned a queued trim into the end of
        // the design. The early return keeps the index and reason that retargetToRestart sets.
        if (reason == IDriveSpeedItem::eJump && !mItems.empty()
            && mItems.back()->getStopReason() == IDriveSpeedItem::eEndOfDesign) {
            retargetToRestart(item);
            return item;
        }
        // For a collapsed jump run this is the record where the run ended, not the one where the
        // scan began.
        item->setStitchIndex(static_cast<std::int32_t>(targetIndex));
        EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
        // Being out of the hoop replaces whatever reason the item had. Without a hoop object the
        // position is not tested.
        if (hoop != nullptr && !hoop->isPointInCurrentHoop(item->getTargetX(), item->getTargetY()))
            item->setStopReason(IDriveSpeedItem::eOutOfHoop);
        return item;
    }
}

void CEbyDesign::retargetToRestart(IDriveSpeedItem* item)
{
    const auto count = static_cast<std::uint32_t>(getStitchCount());
    // Without a restart position the design starts again at its first
    // stitch.
    std::uint32_t index = 0;
    // The cast rejects a negative index as well, since it becomes larger than any count that fits
    // the signed index; the scan then begins at stitch 0.
    if (mRestartPosition && static_cast<std::uint32_t>(mRestartPosition->stitchIndex) < count)
        index = static_cast<std::uint32_t>(mRestartPosition->stitchIndex);
    mScanIndex = index;
    if (mRestartPosition) {
        item->setPositionX(mRestartPosition->x);
        item->setPositionY(mRestartPosition->y);
    } else if (const EBYI::CEBYStitches::SStitch* first = recordAt(0)) {
        item->setPositionX(first->x);
        item->setPositionY(first->y);
    }
    item->setStitchIndex(static_cast<std::int32_t>(index));
    item->setStopReason(IDriveSpeedItem::eJump);
    // Computed again because earlier deltas belonged to the former target. The end-of-design item
    // must already be last in the queue, as the jump is measured from there.
    setDelta(item);
}

void CEbyDesign::setItemTarget(IDriveSpeedItem* item, std::uint32_t& targetIndex)
{
    // Asks without raising an exception. When there is no record, the error is traced and the item
    // keeps the target it was created with.
    const EBYI::CEBYStitches::SStitch* record = hasDesign(false) ? recordAt(mScanIndex) : nullptr;
    if (record == nullptr) {
        traceIndexError(mScanIndex);
        return;
    }
    switch (item->getStopReason()) {
    case IDriveSpeedItem::eEndOfLayer:
    case IDriveSpeedItem::eEndOfDesign:
        item->setPositionX(record->x);
        item->setPositionY(record->y);
        // A trim before the end of a layer or design is not needed.
        if (!mItems.empty()
            && (mItems.back()->getStopReason() == IDriveSpeedItem::eTrim
                || mItems.back()->getStopReason() == IDriveSpeedItem::eAutoTrim))
            mItems.back()->setStopReason(IDriveSpeedItem::eStitch);
        break;
    case IDriveSpeedItem::eJump:
    case IDriveSpeedItem::eLongStitch:
        // In the looping Mode a jump or long stitch stays an item of its own; otherwise the whole
        // run shrinks to one item. The Mode comes from the parameter that applyLayerSettings
        // publishes, not from the layer of the record.
        if (CDriveSpeedParameters::readInt(PARI::EBY_LAYER_MODE, 0) == kLoopingLayerMode) {
            item->setPositionX(record->x);
            item->setPositionY(record->y);
        } else {
            collapseJumpRun(item, targetIndex);
        }
        break;
    default:
        item->setPositionX(record->x);
        item->setPositionY(record->y);
        item->setStitchIndex(static_cast<std::int32_t>(mScanIndex));
        break;
    }
}

void CEbyDesign::collapseJumpRun(IDriveSpeedItem* item, std::uint32_t& targetIndex)
{
    // Relies on setItemTarget having checked that the design exists and that mScanIndex lies
    // inside it. Kinds other than needle stitches and ends, such as trims, are swallowed by the
    // run. With jumps at 20 to 22 and a needle stitch at 23 the item targets 23, and the next scan
    // starts at 24.
    const std::uint32_t count = mStitches->getStitchCount();
    const std::uint32_t first = mScanIndex;
    std::uint32_t i = first;
    // Set by the branches that settle the scan position themselves, so that the assignment after
    // the loop does not overwrite it.
    bool scanSet = false;
    for (; i < count; ++i) {
        const std::uint8_t type = mStitches->getStitch(i)->type;
        if (type == eNeedleStitch)
            break;
        if (type == eEndOfLayer) {
            if (!mItems.empty() && mItems.back()->getStopReason() != IDriveSpeedItem::eJump) {
                // The queued item takes over the end of the layer, and the run goes on into the
                // next layer without an item of its own for the end. A queued jump cannot take it
                // over; the new item then becomes the end.
                mItems.back()->setStopReason(IDriveSpeedItem::eEndOfLayer);
                mItems.back()->setStitchIndex(static_cast<std::int32_t>(i));
                continue;
            }
            // Take jumps at 10, 11 and 13, the layer end at 12 and a needle stitch at 14. This
            // item becomes the end at 12, and advanceScanIndex moves the scan from 9 back to 10.
            // The next item passes 12, because its predecessor is no longer a jump, and lands on
            // 14.
            item->setStopReason(IDriveSpeedItem::eEndOfLayer);
            // The next item starts with the same run again.
            mScanIndex = first - 1;
            scanSet = true;
            break;
        }
        if (type == eEndOfDesign) {
            if (mItems.empty()) {
                item->setStopReason(IDriveSpeedItem::eEndOfDesign);
                mScanIndex = first - 1;
                scanSet = true;
            } else if (mItems.back()->getStopReason() == IDriveSpeedItem::eTrim
                || mItems.back()->getStopReason() == IDriveSpeedItem::eAutoTrim) {
                // The queued trim becomes the end and the new item keeps its reason. For a jump,
                // createNextDriveSpeedItem recognises this pair and sends it to the restart
                // position.
                mItems.back()->setStopReason(IDriveSpeedItem::eEndOfDesign);
            } else {
                item->setStopReason(IDriveSpeedItem::eEndOfDesign);
                // The scan index is left alone here, because advanceScanIndex moves it to the
                // restart stitch when it meets an end-of-design item.
                scanSet = true;
            }
            break;
        }
    }
    if (i >= count) {
        // Data that ends inside a run (a script or PC tool may publish
        // such): the run goes to the last record and the fill ends there.
        i = count - 1;
        traceText(TCSI::eTraceError, "stitch " + std::to_string(i) + " ends the stitch data inside a jump run");
        // An index equal to the count ends the loop in LoadDataBuffer and makes
        // loadNextDriveSpeedItem return without touching the queue.
        mScanIndex = count;
        scanSet = true;
    }
    if (!scanSet)
        mScanIndex = i;
    const EBYI::CEBYStitches::SStitch* last = mStitches->getStitch(i);
    item->setPositionX(last->x);
    item->setPositionY(last->y);
    // Handed back so that the caller gives the item the stitch index that belongs to its target.
    targetIndex = i;
}

void CEbyDesign::advanceScanIndex(IDriveSpeedItem* item)
{
    if (item->getStopReason() == IDriveSpeedItem::eEndOfDesign) {
        IDriveSpeedItem* back = EBYI::IDriveSpeedItemFactory::createWithInstalled();
        if (back == nullptr) {
            traceText(TCSI::eTraceError, "no drive-speed item factory installed");
            return;
        }
        // The jump back is queued right behind the end of the design. This call also sets
        // mScanIndex, so it is not advanced afterwards and the next item begins with the restart
        // stitch itself.
        retargetToRestart(back);
        calculateItem(back, getLastDriveSpeed());
        mItems.push_back(back);
        mDriveSpeedUtility->updateQueue(mItems);
        return;
    }
    if (!hasDesign(false))
        return;
    // Never beyond the end: a run that ended the data has set it there.
    mScanIndex = std::min(mScanIndex + 1, mStitches->getStitchCount());
}

std::int32_t CEbyDesign::loadNextDriveSpeedItem()
{
    if (mItems.empty())
        return 0;
    const std::int32_t count = getStitchCount();
    // With nothing left to scan the queue keeps its items, and the stitch count is returned
    // instead of a smoothing result.
    if (mScanIndex >= static_cast<std::uint32_t>(count))
        return count;
    // The consumed item is deleted before its successor is made, so pointers to it end here. In a
    // queue of one, the new item therefore finds no predecessor: its deltas start at the hoop
    // position and its speed from 100. If no item can be made, the queue stays one shorter and the
    // result is 0.
    delete mItems.front();
    mItems.pop_front();
    IDriveSpeedItem* item = createNextDriveSpeedItem();
    if (item == nullptr)
        return 0;
    calculateItem(item, getLastDriveSpeed());
    mItems.push_back(item);
    if (mCalculateThreadTension != nullptr) {
        // Classified again now that the item stands in the queue; the thread values are set anew
        // because they depend on the stitch type.
        mCalculateThreadTension->classifyLastStitch(mItems);
        setThreadValues(item);
    }
    recalculateSpeeds(mItems);
    mDriveSpeedUtility->updateQueue(mItems);
    advanceScanIndex(item);
    if (mCalculateThreadTension != nullptr)
        mCalculateThreadTension->calculateThreadTension(mItems);
    // The position is the last one with three items behind it, for example index 6 of 10.
    return mDriveSpeedUtility->smoothPeak(mItems, static_cast<std::int32_t>(mItems.size()) - 4);
}

std::int32_t CEbyDesign::updateDriveSpeeds()
{
    if (mItems.empty())
        return 0;
    // Repeats the calculations of loadNextDriveSpeedItem for the items already queued, without
    // consuming one or moving the scan index.
    recalculateSpeeds(mItems);
    mDriveSpeedUtility->updateQueue(mItems);
    if (mCalculateThreadTension != nullptr)
        mCalculateThreadTension->calculateThreadTension(mItems);
    return mDriveSpeedUtility->smoothPeak(mItems, static_cast<std::int32_t>(mItems.size()) - 4);
}

// --- messages ----------------------------------------------------------------

void CEbyDesign::onMessage(const EBYI::CMsgEBYStitchData& message)
{
    MMU::CRcPtr<EBYI::CEBYStitches> stitches = message.getStitchData();
    const bool filled = stitches && stitches->getStitchCount() > 0;
    // Stored before the contents matter, so an empty or null design also replaces the previous
    // one.
    setStitches(stitches);
    if (filled) {
        // The planned cut and the restart position refer to stitch numbers of the previous design
        // and must not survive it.
        mManualCutStitchIndex = -1;
        mRestartPosition.reset();
        if (mActive)
            calculateStitchTimes();
    } else if (mActive) {
        loadAndPublishSet(kClearSettings);
    }
}

void CEbyDesign::onMessage(const EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex& message)
{
    // The first message after new stitch data fixes the restart position. Later ones leave it
    // alone, so the end of the design leads back to that first point.
    if (!mRestartPosition)
        mRestartPosition = std::make_unique<SRestartPosition>(SRestartPosition {
            static_cast<std::int32_t>(message.getStitchIndex()), message.getPositionX(), message.getPositionY() });
    if (!hasDesign(false))
        return;
    const CLayer* layer = layerOfStitch(message.getStitchIndex());
    // Further messages within the same layer end here, so its settings are sent only on entering
    // it. setStitches clears the remembered pointer, which is why the first layer of a new design
    // is always seen as a change.
    if (layer == mCurrentLayer)
        return;
    mCurrentLayer = layer;
    // A stitch without a layer counts as Mode 0 and applies nothing.
    if (layer != nullptr)
        applyLayerSettings(*layer);
}

void CEbyDesign::applyLayerSettings(const CLayer& layer)
{
    const std::int32_t mode = layer.getMode();
    bool tie = false;
    const char* set = layerSetOf(mode, tie);
    if (mode >= kCrystalFirst && mode <= kCrystalLast)
        for (const auto& [id, parameter] : layer.getParamSet().getMembers())
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::send(PARI::CParameterPtr(parameter));
    // Both tie parameters are sent for every Mode, so that a tie left on by an earlier layer is
    // switched off: Mode 0 without bobbin work sends true and 1, Mode 21 sends false and 0.
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendBool(PARI::EBY_AUTO_TIE_ON, tie);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendInt(PARI::ZEL_TIE_UP_STITCHES, tie ? 1 : 0);
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::EBY_LAYER_MODE, new PARI::CVariant(mode))));
    // The stored set comes last, after the Mode has been published.
    if (set != nullptr)
        loadAndPublishSet(set);
}

void CEbyDesign::loadAndPublishSet(const std::string& name)
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr)
        return;
    PARI::CParamSetPacker packer(name);
    // When the set cannot be loaded nothing is published, and the parameters keep their values.
    if (persistence->loadObject(packer))
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::sendAll(packer.getParamSet());
}

void CEbyDesign::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr& parameter = message.getParameter();
    if (parameter.isNull() || !parameter.hasValue())
        return;
    // Only a bool or a number in LAYER_TEMP can be read as a switch; messages with another value,
    // or none, are ignored.
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
    if (value == nullptr || !(value->isBool() || value->isNumeric()))
        return;
    if (parameter->getId() == PARI::EBY_ENABLE_DRAFT_MODE) {
        const double ratio = getTimeFactorRatio();
        const bool draft = value->getBool();
        // No ratio to divide by: the draft times stay as they are.
        if (!mStitches || (draft && ratio == 0.0))
            return;
        for (std::uint32_t k = 0; k < mStitches->getLayerCount(); ++k) {
            CLayer* layer = mStitches->getLayer(k);
            if (layer->getMode() == kPaintWorkLayerMode)
                continue;
            // Entering draft mode divides by the ratio and leaving it multiplies. With a ratio of
            // 1.25 a layer of 100 s becomes 80 s and then 100 s again. The added 0.5 rounds to the
            // nearest second: 101 s gives 80.8 and is stored as 81.
            const double time = draft ? layer->mLayerTimeS / ratio : layer->mLayerTimeS * ratio;
            layer->mLayerTimeS = static_cast<std::int32_t>(time + 0.5);
        }
        // The design times are sums of the layer times just changed, so they have to follow.
        rebuildDesignTimes();
    } else if (parameter->getId() == PARI::ZEL_THREADER_IS_ACTIVATED && value->getBool()) {
        // Lets the next LoadDataBuffer plan a new manual cut.
        mManualCutStitchIndex = -1;
    }
}

void CEbyDesign::onMessage(const EBYI::CMsgEBYTriggerThreadTensionStrategy&)
{
    if (mCalculateThreadTension == nullptr || !mCalculateThreadTension->isOfsStrategyEnabled()
        || mAdjustThreadTension == nullptr || mItems.empty())
        return;
    double tension = mItems.front()->getReleaseFactor();
    const auto lookAhead = static_cast<std::size_t>(mThreadTensionLookAhead);
    // The tension is raised when something other than a plain stitch lies within the look-ahead,
    // or when the queue is too short to tell. With a look-ahead of 5, a queue of 12 whose third
    // item is a trim gets the increase, and so does a queue of 5. With 12 plain stitches the front
    // item's factor is used unchanged.
    if (mItems.size() > lookAhead) {
        const bool special = std::any_of(mItems.begin(), mItems.begin() + static_cast<std::ptrdiff_t>(lookAhead),
            [](IDriveSpeedItem* item) { return item->getStopReason() != IDriveSpeedItem::eStitch; });
        if (special)
            tension += mThreadTensionIncrease;
    } else {
        tension += mThreadTensionIncrease;
    }
    mAdjustThreadTension->setThreadTension(tension);
}

void CEbyDesign::onMessage(const EBYI::CMsgEBYTraceBufferElement&)
{
    if (mItems.empty() || !mEstimateDriveSpeed)
        return;
    writeEfEnableSpeedLine(*mItems.front());
}

void CEbyDesign::writeEfEnableSpeedLine(IDriveSpeedItem& item)
{
    const std::int32_t speed = mEstimateDriveSpeed->getCurrentSpeed();
    // The truncation after adding 1 lifts the angle to the next multiple of 2.5. With a thread
    // usage of 5, a speed of 600 and a release of 100 the sum is 18 + 100 = 118; divided by 2.5
    // and increased by 1 it is 48.2, cut to 48, which gives 120.
    const double predicted
        = static_cast<std::int32_t>(
              (item.getDThreadUsage() / 1000.0 * speed * 360.0 / 60.0 + item.getEfRelease()) / 2.5 + 1.0)
        * 2.5;
    std::int32_t position = 0;
    if (mMachinePosition == nullptr || !mMachinePosition->getPosition(position))
        position = 0;
    // Converts the position into degrees at 144 steps to a turn, or 2.5 degrees a step: position
    // 36 gives 90.
    const double machineAngle = position * 360.0 / 144.0;
    if (!TCSI::isLogToFileActive())
        return;
    std::string line = " " + std::to_string(static_cast<std::uint32_t>(item.getStitchIndex())) + " "
        + std::to_string(item.getDeltaX()) + " " + std::to_string(item.getDeltaY());
    // The line of a jump ends after the stitch index and the two deltas; the thread and speed
    // values are written for other items only.
    if (item.getStopReason() != IDriveSpeedItem::eJump) {
        line += " " + format("%3.1f", item.getReleaseConf()) + " " + format("%1.1f", item.getThreadUsage()) + " "
            + std::to_string(speed) + " " + format("%3.1f", item.getEfRelease()) + " " + format("%3.1f", predicted)
            + " " + format("%3.1f", machineAngle) + " " + std::to_string(item.getAuxiliaryValue()) + " "
            + format("%1.3f", item.getReleaseFactor()) + " " + item.getStitchType();
    }
    TCSI::TTraceLine file = TCSI::openLogFileLine(kEfEnableSpeedFile);
    if (!file.isEmpty())
        file->writeString(line);
}

// --- times -------------------------------------------------------------------

void CEbyDesign::calculateStitchTimes()
{
    traceText(TCSI::eTraceInfo, "Start stitchtime calculation");
    if (mStitches) {
        // Until a layer ends, both sums hold its running time in milliseconds. Movement is
        // measured from (0, 0) for the first record.
        double layerSum = 0.0;
        double value = 0.0;
        std::int32_t previousX = 0;
        std::int32_t previousY = 0;
        // Later moves of a length take the whole milliseconds of its first.
        std::map<std::uint16_t, std::uint16_t> cache;
        const std::uint32_t count = mStitches->getStitchCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            const EBYI::CEBYStitches::SStitch& record = *mStitches->getStitch(i);
            CLayer* layer = layerOfStitch(i);
            const std::int32_t mode = layer != nullptr ? layer->getMode() : 0;
            traceStitchType(i);
            if (record.type == eEndOfLayer || record.type == eEndOfDesign) {
                // Turns the layer's milliseconds into seconds. Outside paint work and Modes 0 and
                // 23, which add the offset, 12400 ms with a factor of 1.5 become 12.4 and then
                // 18.6, stored as 19 s.
                value = layerSum / 1000.0;
                if (mode != 0 && mode != 23)
                    layerSum = value;
                else
                    layerSum = value = getStitchTimeOffset() + value;
                if (mode != kPaintWorkLayerMode)
                    value = getStitchTimeFactor() * layerSum;
                if (layer != nullptr)
                    layer->mLayerTimeS = static_cast<std::int32_t>(value + 0.5);
                // The sums start again for the next layer, but previousX and previousY are kept:
                // its first move is measured from the last record before the end.
                layerSum = value = 0.0;
                continue;
            }
            const std::int32_t dx = std::abs(record.x - previousX);
            const std::int32_t dy = std::abs(record.y - previousY);
            previousX = record.x;
            previousY = record.y;
            // The longer axis decides the length: a move of 30 by 10 has length 30. This is also
            // the key under which the time is cached.
            const auto length = static_cast<std::uint16_t>(std::max(dx, dy));
            const bool trim = record.type == eTrimStitch || record.type == eAutoTrimStitch;
            double next = 0.0;
            // Paint work bypasses the cache and uses fixed rates except for jumps: a trim costs
            // 500 ms, and a stitch of length 100 costs 360 + 25 = 385 ms.
            if (mode == kPaintWorkLayerMode) {
                if (trim)
                    next = layerSum + 500.0;
                else if (record.type == eJumpStitch)
                    next = getJumpTime(dx, dy) + value;
                else
                    next = length * 3.6 + layerSum + 25.0;
            } else {
                double base = layerSum;
                if (mode == 0 && trim)
                    base = value = layerSum = getStitchTimeOffset() + value;
                const auto cached = cache.find(length);
                if (cached != cache.end()) {
                    next = cached->second + base;
                } else {
                    const double time = getJumpTime(dx, dy);
                    // The clamp keeps the value inside the 16-bit range before the cast, which
                    // also drops the fraction. If the first move of a length takes 41.7 ms, that
                    // move adds 41.7 and later ones add 41.
                    cache[length] = static_cast<std::uint16_t>(std::clamp(time, 0.0, 65535.0));
                    next = time + base;
                }
            }
            value = layerSum = next;
        }
        rebuildDesignTimes();
    }
    traceText(TCSI::eTraceInfo, "End stitchtime calculation");
}

void CEbyDesign::rebuildDesignTimes()
{
    std::int32_t sum = 0;
    // Runs from the last layer to the first, so that the design time of a layer covers itself and
    // the layers after it: layer times of 10, 20 and 30 give 60, 50 and 30. The callers make sure
    // that mStitches is not null.
    for (std::uint32_t k = mStitches->getLayerCount(); k-- > 0;) {
        CLayer* layer = mStitches->getLayer(k);
        sum += layer->mLayerTimeS;
        layer->mDesignTimeS = sum;
    }
}

double CEbyDesign::scaleTimeToSpeed(double seconds)
{
    const CDriveSpeedParameters& parameters = CDriveSpeedParameters::getInstance();
    const double v = parameters.getSpeedLimit();
    const double vMax = parameters.getSpeedLimitMax();
    const double vMin = parameters.getSpeedLimitMin();
    const double slider = parameters.getSliderPosition();
    if (slider < parameters.getSliderPositionMax()) {
        // Below its top position the slider picks a speed between the minimum and the limit. With
        // a minimum of 400, a limit of 800, a maximum of 1000 and the slider at 50 the speed is
        // 600, so 60 s become 100 s. A speed of 0 or less leaves the time unscaled.
        const double speed = vMin + (v - vMin) * slider / 100.0;
        return speed > 0.0 ? seconds * vMax / speed : seconds;
    }
    // With the slider at the top only a limit below the maximum stretches the time: at 800 of
    // 1000, 60 s become 75 s.
    if (v < vMax && v > 0.0)
        return seconds * vMax / v;
    return seconds;
}

std::int32_t CEbyDesign::getRemainingLayerTime()
{
    const MMU::CRcPtr<EBYI::CEBYStitches> stitches = snapshot();
    if (!stitches)
        return 0;
    const std::int32_t current = getCurrentStitchIndex();
    const CLayer* layer = layerOf(stitches.get(), static_cast<std::uint32_t>(current));
    if (layer == nullptr || layer->getStitchIdxLast() < current)
        return 0;
    // The current stitch counts as done, and both ends belong to the layer. For stitches 100 to
    // 199 with 149 as current, 50 of 100 are done and half the time remains.
    const double done = static_cast<double>(current - layer->getStitchIdxFirst() + 1);
    const double span = static_cast<double>(layer->getStitchIdxLast() - layer->getStitchIdxFirst() + 1);
    const double remaining = 1.0 - done * (100.0 / span) / 100.0;
    double time = layer->getLayerTimeS();
    if (layer->getMode() != kPaintWorkLayerMode)
        time *= getHoopTimeFactor();
    // The result is in whole minutes, rounded to the nearest: half of 590 s is 4.92 minutes and
    // gives 5.
    return static_cast<std::int32_t>(scaleTimeToSpeed(time) * remaining / 60.0 + 0.5);
}

std::int32_t CEbyDesign::getRemainingDesignTime()
{
    const MMU::CRcPtr<EBYI::CEBYStitches> stitches = snapshot();
    if (!stitches)
        return 0;
    const std::int32_t current = getCurrentStitchIndex();
    const CLayer* layer = layerOf(stitches.get(), static_cast<std::uint32_t>(current));
    if (layer == nullptr || layer->getStitchIdxLast() < current)
        return 0;
    const double factor = layer->getMode() != kPaintWorkLayerMode ? getHoopTimeFactor() : 1.0;
    const double design = layer->getDesignTimeS() * factor;
    const double own = layer->getLayerTimeS() * factor;
    // The design time of the current layer includes that layer in full, so its whole time is taken
    // off and only its remaining part is added. With 1800 s from this layer on, 600 s for the
    // layer itself and half of it done, 30 + 5 - 10 gives 25 minutes. The three parts are rounded
    // separately.
    return static_cast<std::int32_t>(scaleTimeToSpeed(design) / 60.0 + 0.5) + getRemainingLayerTime()
        - static_cast<std::int32_t>(scaleTimeToSpeed(own) / 60.0 + 0.5);
}

} // namespace EMMCmd
