/*
 * Works out drive speeds for queued stitches and estimates how long each layer and the whole
 * design will take. Single speeds and jump times come from a temporary item that is filled,
 * calculated, read and deleted. calculateStitchTimes() walks all stitches, keeps recent speeds in
 * a sliding queue, and lets backwardPass() lower them until each can be followed by the next.
 * Speeds leaving the queue become milliseconds, which are summed per layer and stored as seconds
 * in the shared stitch data. The thread-tension calculator must be installed by
 * readConfiguration() before its values can enter the results.
 */
#include "embroidery/emmcmdtansel/cebydesigntansel.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmd/icalculatethreadtension.h"
#include "embroidery/emmcmdtansel/cdrivespeeditemtansel.h"
#include "embroidery/emmcmdtansel/cefsignalutilitytansel.h"
#include "embroidery/emmcmdtansel/emmcmdtanseltrace.h"
#include "embroidery/emmstrategiesng/cadjustthreadtension.h"
#include "frame/ossi/ossiassert.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/isercontext.h"

#include <atomic>
#include <cstdlib>

namespace EMMCmdTansel {

namespace {

    using EMMCmd::CDriveSpeedParameters;
    using CLayer = EBYI::CEBYStitches::CLayer;

    constinit std::atomic<CEbyDesignTansel*> gDesign { nullptr };

    constexpr std::int32_t kStandardLayer = 0;
    constexpr std::int32_t kStandardLayer23 = 23;
    constexpr std::int32_t kZudavarevLayer = 5;
    // Clears the low four bits, so speeds share a cache entry in steps of 16: 992 to 1007 all
    // become 992.
    constexpr std::int32_t kSpeedKeyMask = 65520;
    constexpr std::int32_t kDeltaKeyMask = 252;

    // Milliseconds for one stitch at a speed given per minute, with the fraction dropped: 800
    // gives 75, 700 gives 85. Zero and negative speeds give 0 instead of dividing by zero.
    std::int32_t stitchTimeOf(std::int32_t speed) { return speed > 0 ? 60000 / speed : 0; }

    CLayer* stitchLayer(EBYI::CEBYStitches& stitches, std::uint32_t index)
    {
        const std::uint32_t layer = stitches.getLayerIndexOfStitch(index);
        return layer < stitches.getLayerCount() ? stitches.getLayer(layer) : nullptr;
    }

    void traceInfo(const std::string& text)
    {
        if (getTraceArea().isEnabled(TCSI::eTraceInfo))
            getTraceArea().traceText(TCSI::eTraceInfo, text);
    }

    std::string seconds(double ms) { return std::to_string(ms / 1000.0); }

} // namespace

CEbyDesignTansel* getEbyDesignTansel() { return gDesign.load(); }

CEbyDesignTansel::CEbyDesignTansel(OMThread* thread)
    : CEbyDesign(thread)
    , mStitchTime("StitchTime", getTraceArea(), 0)
    , mTurtleFactor("TurtleFactor", getTraceArea(), 0.0F)
    , mAdjuster(thread != nullptr ? std::make_unique<EMMStrategiesNG::CAdjustThreadTension>(thread) : nullptr)
{
    ZEL_ASSERT(thread != nullptr);
    ZEL_ASSERT(mAdjuster != nullptr);
    // The base class receives a plain pointer while mAdjuster keeps ownership, so the destructor
    // has to take the pointer back.
    setAdjustThreadTension(mAdjuster.get());
    setEfSignalUtility(std::make_unique<CEfSignalUtilityTansel>());
    gDesign.store(this);
}

CEbyDesignTansel::~CEbyDesignTansel()
{
    // The exchange clears the global pointer only if it still names this object; a design
    // constructed later stays registered.
    CEbyDesignTansel* self = this;
    gDesign.compare_exchange_strong(self, nullptr);
    // Members are destroyed before the base class, so the base must drop its pointers to the
    // calculator and the adjuster here.
    setCalculateThreadTension(nullptr);
    setAdjustThreadTension(nullptr);
}

void CEbyDesignTansel::describe(SERI::ISerContext& sink)
{
    describeSharedParts(sink);
    mCalculator.describe(sink);
}

SERI::IComplexType* CEbyDesignTansel::create(const char* className) { return mCalculator.create(className); }

bool CEbyDesignTansel::readConfiguration()
{
    const bool loaded = loadStoredObject(*this);
    // Fetched after loading, because loading can create the calculator through create(). It is
    // installed whether or not loading succeeded.
    setCalculateThreadTension(mCalculator.get());
    return loaded;
}

bool CEbyDesignTansel::isPersistenceAvailable() { return PLAI::IPersistenceMGR::getInstance() != nullptr; }

// --- speeds of the queue -------------------------------------------------------

std::int32_t CEbyDesignTansel::updateDriveSpeeds()
{
    // The front item is taken before the base class updates the queue, and its speed is read
    // afterwards, so the command carries the updated value. An empty queue or an item of another
    // type generates no command.
    EBYI::IDriveSpeedItem* first = getFirstDriveSpeedItem();
    const std::int32_t result = CEbyDesign::updateDriveSpeeds();
    if (auto* item = dynamic_cast<CDriveSpeedItemTansel*>(first))
        item->generateCmd(item->getDriveSpeed());
    return result;
}

// Runs forward through the queue, letting each item go no faster than the acceleration limit from
// the one before it. If that limit is 400 and the design speed 900, the item gets 400 and the next
// limit starts from 400. Items of another type are skipped and leave the previous speed as it was.
void CEbyDesignTansel::recalculateSpeeds(EMMCmd::TDriveSpeedItems& items)
{
    std::int32_t previous = 0;
    if (!getReferenceSpeed(previous))
        previous = 0;
    const std::int32_t minimum = CDriveSpeedParameters::readMin(PARI::EBY_SPEED_LIMIT, 100);
    for (EBYI::IDriveSpeedItem* item : items) {
        auto* own = dynamic_cast<CDriveSpeedItemTansel*>(item);
        if (own == nullptr)
            continue;
        std::int32_t speed
            = std::min(getDriveSpeedUtility().getAccelerationLimit(previous), own->getDesignDriveSpeed());
        // Applied last, so the minimum wins over both the acceleration limit and the design speed:
        // a limit of 60 with a minimum of 100 gives 100.
        speed = std::max(speed, minimum);
        own->setSpeed(speed);
        previous = speed;
    }
}

EBYI::IDriveSpeedItem* CEbyDesignTansel::createNextDriveSpeedItem()
{
    EBYI::IDriveSpeedItem* item = CEbyDesign::createNextDriveSpeedItem();
    calculateItemBuffer(item);
    return item;
}

void CEbyDesignTansel::calculateItemBuffer(EBYI::IDriveSpeedItem* item)
{
    if (auto* own = dynamic_cast<CDriveSpeedItemTansel*>(item))
        own->CalculateBuffer();
}

// --- the kernel on a temporary item ------------------------------------------

CDriveSpeedItemTansel* CEbyDesignTansel::temporaryItem(std::int32_t x, std::int32_t y)
{
    // The caller owns the returned item and must delete it. An item of the wrong type is deleted
    // here, and deleting null does nothing.
    EBYI::IDriveSpeedItem* made = EBYI::IDriveSpeedItemFactory::createWithInstalled();
    auto* item = dynamic_cast<CDriveSpeedItemTansel*>(made);
    if (item == nullptr) {
        delete made;
        return nullptr;
    }
    item->setPositionX(x);
    item->setPositionY(y);
    return item;
}

std::int32_t CEbyDesignTansel::getMaxDriveSpeed(std::int32_t dx, std::int32_t dy, std::int32_t x, std::int32_t y)
{
    CDriveSpeedItemTansel* item = temporaryItem(x, y);
    if (item == nullptr)
        return 0;
    // The deltas, thread usage and release angle are inputs of CalculateBuffer(), so they are set
    // first and the speed is read last. Without a calculator the item keeps its own initial usage
    // and release values.
    item->setDeltaX(dx);
    item->setDeltaY(dy);
    if (EMMCmd::ICalculateThreadTension* calculator = getCalculateThreadTension()) {
        const std::int32_t length = item->getLength();
        item->setThreadUsage(calculator->getThreadUsage(length, "GS"));
        item->setReleaseConf(calculator->getReleaseAngle(length, "GS"));
    }
    item->CalculateBuffer();
    item->writeCsvLine(getTestTraceArea(), mCsvHeader);
    const std::int32_t speed = item->getDesignDriveSpeed();
    delete item;
    return speed;
}

std::int32_t CEbyDesignTansel::getJumpMoveTime(std::int32_t dx, std::int32_t dy, std::int32_t x, std::int32_t y)
{
    CDriveSpeedItemTansel* item = temporaryItem(x, y);
    if (item == nullptr)
        return 0;
    // A jump is calculated at a fixed speed of 1000 and a fixed thread usage of 0.5; only the
    // release angle depends on its length.
    item->setSpeed(1000);
    item->setDeltaX(dx);
    item->setDeltaY(dy);
    item->setThreadUsage(0.5);
    if (EMMCmd::ICalculateThreadTension* calculator = getCalculateThreadTension())
        item->setReleaseConf(calculator->getReleaseAngle(item->getLength(), "GS"));
    item->CalculateBuffer();
    const std::int32_t time = item->getMoveTime();
    delete item;
    return time;
}

std::int32_t CEbyDesignTansel::getStitchTimeAt(std::int32_t dx, std::int32_t dy, std::int32_t x, std::int32_t y)
{
    return stitchTimeOf(getMaxDriveSpeed(dx, dy, x, y));
}

// The deltas also serve as the position, as for a move that starts at the origin.
double CEbyDesignTansel::getJumpTime(std::int32_t dx, std::int32_t dy) { return getStitchTimeAt(dx, dy, dx, dy); }

std::int32_t CEbyDesignTansel::trimTimeMs()
{
    // Ranges from 2000 ms with both settings off to 9000 ms with both on.
    std::int32_t time = CDriveSpeedParameters::readBool(PARI::EBY_WIPE_ACTIVATED, false) ? 3000 : 2000;
    if (CDriveSpeedParameters::readBool(PARI::EBY_AUTO_TIE_ON, false))
        time += 6000;
    return time;
}

double CEbyDesignTansel::getStitchTimeOffset() { return trimTimeMs() / 1000.0; }

// --- the layer times ---------------------------------------------------------

std::int32_t CEbyDesignTansel::cachedAcceleration(std::int32_t speed)
{
    const std::int32_t key = speed & kSpeedKeyMask;
    const auto found = mAccelerationCache.find(key);
    if (found != mAccelerationCache.end())
        return found->second;
    // The limit is calculated for the rounded key, not the given speed, so the result does not
    // depend on which speed filled the entry first.
    const std::int32_t limit = getDriveSpeedUtility().getAccelerationLimit(key);
    mAccelerationCache.emplace(key, limit);
    return limit;
}

std::int32_t CEbyDesignTansel::cachedDeceleration(std::int32_t speed)
{
    const std::int32_t key = speed & kSpeedKeyMask;
    const auto found = mDecelerationCache.find(key);
    if (found != mDecelerationCache.end())
        return found->second;
    const std::int32_t limit = getDriveSpeedUtility().getBrakeLimit(key);
    mDecelerationCache.emplace(key, limit);
    return limit;
}

// Lowers queued speeds from the newest back to the oldest. A positive target is the speed that
// must be reached after the last stitch; with 0, the last stitch's own speed is the one to reach.
// For speeds 900, 900, 400 and target 0, with cachedDeceleration(400) at 600 and
// cachedAcceleration(600) at 800, the queue becomes 800, 600, 400.
void CEbyDesignTansel::backwardPass(TSpeeds& speeds, std::int32_t target)
{
    if (speeds.empty())
        return;
    const std::size_t count = speeds.size();
    // The newest stitch is first held to what can be reached from the one before it.
    if (count >= 2)
        speeds[count - 1] = std::min(speeds[count - 1], cachedAcceleration(speeds[count - 2]));
    std::int32_t v = 0;
    std::size_t start = 0;
    if (target > 0) {
        v = target;
        start = count;
    } else {
        if (count < 2)
            return;
        v = speeds[count - 1];
        start = count - 1;
    }
    std::int32_t d = cachedDeceleration(v);
    // The start index is exclusive: with a target the newest stitch can be lowered too, otherwise
    // it only sets the limit. The loop stops at the first speed already within the limit, since
    // earlier passes have dealt with those before it.
    for (std::size_t k = start; k-- > 0;) {
        if (speeds[k] <= d)
            break;
        speeds[k] = d;
        d = cachedAcceleration(d);
    }
}

void CEbyDesignTansel::calculateStitchTimes()
{
    traceInfo("Start speed Calculation");
    EBYI::CEBYStitches* stitches = getStitches();
    // Without stitches the previous layer times and the published total stay as they are.
    if (stitches == nullptr || stitches->getStitchCount() == 0) {
        traceInfo("End Speed Calculation");
        return;
    }
    std::int32_t previousX = EBYI::CMsgEBYHoopStatus::getLastPosInHoopX();
    std::int32_t previousY = EBYI::CMsgEBYHoopStatus::getLastPosInHoopY();
    TSpeeds speeds;
    std::map<std::int32_t, std::int32_t> keySpeeds;
    const std::size_t lookAhead = static_cast<std::size_t>(std::max(getDriveSpeedUtility().getRampLength(), 0));
    const std::int32_t minimum = CDriveSpeedParameters::readMin(PARI::EBY_SPEED_LIMIT, 100);
    const bool draft = CDriveSpeedParameters::readBool(PARI::EBY_ENABLE_DRAFT_MODE, true);
    const std::int32_t trim = trimTimeMs();
    EMMCmd::ICalculateThreadTension* calculator = getCalculateThreadTension();
    // The walk runs with its own calculation strategy; the name of the current one is kept so that
    // it can be selected again at the end.
    std::string savedStrategy;
    const bool saved = calculator != nullptr && calculator->getStrategyName(savedStrategy);
    if (calculator != nullptr)
        calculator->selectStrategy(kCalculationStrategy);

    double layerTime = 0.0;
    double stitchTime = 0.0;
    double jumpTime = 0.0;
    double trimTime = 0.0;
    std::int32_t counted = 0;
    std::int64_t sumX = 0;
    std::int64_t sumY = 0;
    const auto drain = [&](TSpeeds& queue) {
        for (std::int32_t s : queue) {
            layerTime += stitchTimeOf(s);
            stitchTime += stitchTimeOf(s);
        }
        queue.clear();
    };
    // Closes a layer: brakes the queue to the minimum speed, empties it into the sums, then stores
    // rounded seconds. In draft mode 90000 ms become 90 / 1.5 = 60 s. The queue must be drained
    // before the division, or its stitches would count towards the next layer.
    const auto endLayer = [&](std::int32_t mode, CLayer* layer) {
        if (mode == kStandardLayer || mode == kStandardLayer23) {
            layerTime += trim;
            trimTime += trim;
        }
        backwardPass(speeds, minimum);
        drain(speeds);
        double time = layerTime / 1000.0;
        if (draft)
            time /= kDraftFactor;
        if (layer != nullptr)
            layer->mLayerTimeS = static_cast<std::int32_t>(time + 0.5);
        layerTime = 0.0;
    };

    const std::uint32_t count = stitches->getStitchCount();
    bool open = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const EBYI::CEBYStitches::SStitch& record = *stitches->getStitch(i);
        CLayer* layer = stitchLayer(*stitches, i);
        const std::int32_t mode = getLayerModeOfStitch(i);
        traceStitchType(i);
        // An end record adds no movement and leaves the previous position alone, so the next delta
        // is measured from the last real stitch.
        if (isLayerEndStitch(i)) {
            endLayer(mode, layer);
            open = false;
            continue;
        }
        open = true;
        const std::int32_t dx = std::abs(record.x - previousX);
        const std::int32_t dy = std::abs(record.y - previousY);
        previousX = record.x;
        previousY = record.y;
        const bool trimStitch = isTrimStitch(i);
        // Stitches of this mode are timed directly and never enter the speed queue. An ordinary
        // one with deltas 10 and 4 takes 10 * 3.6 + 25 = 61 ms.
        if (mode == kZudavarevLayer) {
            if (trimStitch)
                layerTime += 500.0;
            else if (record.type == eJumpStitch)
                layerTime += getJumpMoveTime(dx, dy, record.x, record.y);
            else
                layerTime += std::max(dx, dy) * 3.6 + 25.0;
            continue;
        }
        // The queued stitches must slow to the minimum before the trim, but they stay in the queue
        // and are counted later. In other modes a trim stitch falls through and is timed as a jump
        // or an ordinary stitch.
        if (mode == kStandardLayer && trimStitch) {
            layerTime += trim;
            trimTime += trim;
            backwardPass(speeds, minimum);
            continue;
        }
        if (record.type == eJumpStitch) {
            const std::int32_t time = getJumpMoveTime(dx, dy, record.x, record.y);
            layerTime += time;
            jumpTime += time;
            backwardPass(speeds, minimum);
            continue;
        }
        sumX += dx;
        sumY += dy;
        ++counted;
        // Similar deltas share one kernel run: 10 and 7 become 9 and 5, giving key 9 * 256 + 5 =
        // 2309. The second part is at most 253, so it cannot run into the first. The first stitch
        // with a key supplies the position for the calculation.
        const std::int32_t qx = (dx & kDeltaKeyMask) + 1;
        const std::int32_t qy = (dy & kDeltaKeyMask) + 1;
        const std::int32_t key = qx * 256 + qy;
        auto found = keySpeeds.find(key);
        if (found == keySpeeds.end())
            found = keySpeeds.emplace(key, getMaxDriveSpeed(qx, qy, record.x, record.y)).first;
        speeds.push_back(found->second);
        backwardPass(speeds, 0);
        // Once the queue is longer than the ramp, the oldest speed is taken as final and counted.
        // A ramp length of 0 settles each stitch at once.
        if (speeds.size() > lookAhead) {
            const std::int32_t oldest = speeds.front();
            speeds.pop_front();
            layerTime += stitchTimeOf(oldest);
            stitchTime += stitchTimeOf(oldest);
        }
    }
    // Data that does not end with a layer's end: its last layer ends here.
    if (open || !speeds.empty()) {
        // If the last stitch has no layer, mode 0 is assumed and endLayer() stores no time.
        CLayer* layer = stitchLayer(*stitches, count - 1);
        endLayer(layer != nullptr ? layer->getMode() : 0, layer);
    }

    keySpeeds.clear();
    mTurtleFactor.value.store(static_cast<float>(kDraftFactor));
    if (calculator != nullptr && saved)
        calculator->selectStrategy(savedStrategy);
    std::int32_t total = 0;
    // Going backwards gives each layer the time from its own start to the end of the design: layer
    // times 30, 20 and 10 give 60, 30 and 10.
    for (std::uint32_t k = stitches->getLayerCount(); k-- > 0;) {
        CLayer* layer = stitches->getLayer(k);
        total += layer->mLayerTimeS;
        layer->mDesignTimeS = total;
    }
    mStitchTime.value.store(total);
    // The total includes the draft factor when draft mode is on; the stitch, jump and trim sums do
    // not, and they leave out stitches of kZudavarevLayer.
    traceInfo("Total Time: " + std::to_string(total) + " Stitch: " + seconds(stitchTime) + " Jump: " + seconds(jumpTime)
        + " Trim: " + seconds(trimTime));
    traceInfo(
        "Stitches: " + std::to_string(counted) + " sumX: " + std::to_string(sumX) + " sumY: " + std::to_string(sumY));
    traceInfo("TurtleFactor" + std::to_string(kDraftFactor));
    traceInfo("End Speed Calculation");
}

} // namespace EMMCmdTansel
