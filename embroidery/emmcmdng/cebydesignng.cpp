/*
 * Computes the drive speed, release angle and move time of each embroidery stitch, and the time
 * factors that depend on draft mode and the mounted hoop. calculateItem marks the item as extended
 * or not from the last reported hoop, evaluateAxis then rates x and y separately, and the slower
 * axis supplies the values stored in the item. recalculateSpeeds later walks a list of such items
 * and reuses those stored values, so the items must have been calculated before. Hoop names,
 * limits and the thread-tension calculator come from the stored configuration, which has to be
 * read first.
 */
#include "embroidery/emmcmdng/cebydesignng.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmd/cefsignalutility.h"
#include "embroidery/emmcmd/icalculatethreadtension.h"
#include "embroidery/emmcmd/ispeedstitchlength.h"
#include "embroidery/emmcmdng/crampstrategies.h"
#include "embroidery/emmstrategiesng/cadjustthreadtension.h"
#include "embroidery/emmstrategiesng/ccalculatethreadtension.h"
#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "frame/ossi/ossiassert.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace EMMCmdNG {

namespace {

    using EBYI::IDriveSpeedItem;
    using EMMCmd::CDriveSpeedParameters;

    constexpr std::int32_t kExtMediumRampSet = 3;
    constexpr std::int32_t kExtSlowRampSet = 4;
    constexpr double kJumpTimeOffset = 3.0;
    constexpr double kJumpTimePerUnitMs = 1.92;

    // The module time of a move as a speed: the shaft turns from the angle
    // to the end of the window in that time.
    std::int32_t speedForMoveTime(EMMCmd::CEfSignalUtility& utility, double angle, std::int32_t moveTime)
    {
        // An axis without a move must not limit the stitch, so it gets the largest speed and loses
        // each comparison with an axis that does move.
        if (moveTime <= 0)
            return std::numeric_limits<std::int32_t>::max();
        return utility.getTimeToWindowEnd(angle, moveTime);
    }

} // namespace

CEbyDesignNG::CEbyDesignNG(OMThread* thread)
    : CEbyDesign(thread)
    , mExtMediumRamp(std::make_unique<CExtMediumRampStrategy>())
    , mExtSlowRamp(std::make_unique<CExtSlowRampStrategy>())
    , mFastRamp(std::make_unique<CFastRampStrategy>())
    , mSlowRamp(std::make_unique<CSlowRampStrategy>())
    , mAdjuster(std::make_unique<EMMStrategiesNG::CAdjustThreadTension>(thread))
{
    // The slots hold raw pointers, while this object keeps ownership. The slot index is not the
    // ramp set id given to items: the extended medium ramp sits in slot 0 but has set id 3.
    setRampStrategy(0, mExtMediumRamp.get());
    setRampStrategy(1, mExtSlowRamp.get());
    setRampStrategy(2, mFastRamp.get());
    setRampStrategy(3, mSlowRamp.get());
    setAdjustThreadTension(mAdjuster.get());
}

CEbyDesignNG::~CEbyDesignNG()
{
    // Members are destroyed before the base class destructor runs, so the base's pointers are
    // cleared here while the strategies still exist.
    setCalculateThreadTension(nullptr);
    setAdjustThreadTension(nullptr);
    for (std::size_t slot = 0; slot < 4; ++slot)
        setRampStrategy(slot, nullptr);
}

// The attributes are bound to the members by address, so this one description also serves to fill
// them when a stored object is read. The names are the keys of the stored data; renaming one would
// lose its value.
void CEbyDesignNG::describe(SERI::ISerContext& sink)
{
    describeSharedParts(sink);
    auto names = [&sink](const char* name, std::vector<std::string>& list) {
        SERI::CSimpleCollection<std::vector<std::string>> collection(name, &list);
        sink.addCollection(collection);
    };
    // Flattens one set of limits into three attributes of the object itself, which is why each
    // hoop kind and mode needs its own three names.
    auto limits = [&sink](const char* upper, const char* lower, const char* position, SLimits& values) {
        SERI::CSimpleAttribute<std::int32_t> u(upper, &values.mUpper);
        sink.addSimpleAttribute(u);
        SERI::CSimpleAttribute<std::int32_t> l(lower, &values.mLower);
        sink.addSimpleAttribute(l);
        SERI::CSimpleAttribute<std::int32_t> s(position, &values.mSwitchX);
        sink.addSimpleAttribute(s);
    };
    names("VibrationHoopNames", mVibrationHoopNames);
    names("ExtHoopNames", mExtHoopNames);
    limits("MaxSpeedUpperLimitExtHoop", "MaxSpeedLowerLimitExtHoop", "RampSwitchPosXExtHoop", mExtHoop);
    limits("MaxSpeedUpperLimitDraftModeExtHoop", "MaxSpeedLowerLimitDraftModeExtHoop", "RampSwitchPosXDraftModeExtHoop",
        mExtHoopDraft);
    names("XLHoopNames", mXLHoopNames);
    limits("MaxSpeedUpperLimitXLHoop", "MaxSpeedLowerLimitXLHoop", "RampSwitchPosXXLHoop", mXLHoop);
    limits("MaxSpeedUpperLimitDraftModeXLHoop", "MaxSpeedLowerLimitDraftModeXLHoop", "RampSwitchPosXDraftModeXLHoop",
        mXLHoopDraft);
    names("CalibrationAllowedHoopNames", mCalibrationAllowedHoopNames);
    names("CalibrationCheckHoopNames", mCalibrationCheckHoopNames);
    mCalculator.describe(sink);
}

SERI::IComplexType* CEbyDesignNG::create(const char* className) { return mCalculator.create(className); }

bool CEbyDesignNG::readConfiguration()
{
    const bool loaded = loadStoredObject(*this);
    // The calculator is created while the configuration loads, so its pointer can be handed on
    // only afterwards. This happens even if loading failed, in which case the pointer may be null.
    setCalculateThreadTension(mCalculator.get());
    return loaded;
}

// Matches the exact name, case included. Without a hoop report, or with a type the hoop manager
// doesn't know, the answer is false for every list, so the hoop is treated as an ordinary one.
bool CEbyDesignNG::isCurrentHoopIn(const std::vector<std::string>& names)
{
    const auto status = EBYI::CMsgEBYHoopStatus::getLastMessage();
    if (!status)
        return false;
    const HGD::CHoop* hoop = HGD::CHoopMgr::getInstance().getHoop(status->mHoopType);
    return hoop != nullptr && std::find(names.begin(), names.end(), hoop->getHoopName()) != names.end();
}

bool CEbyDesignNG::isCalibrationAllowedHoop() { return isCurrentHoopIn(mCalibrationAllowedHoopNames); }

bool CEbyDesignNG::isCalibrationCheckHoop() { return isCurrentHoopIn(mCalibrationCheckHoopNames); }

bool CEbyDesignNG::isExtHoop() { return isCurrentHoopIn(mExtHoopNames); }

bool CEbyDesignNG::isXLHoop() const { return isCurrentHoopIn(mXLHoopNames); }

double CEbyDesignNG::getStitchTimeFactor()
{
    return CDriveSpeedParameters::getInstance().isDraftMode() ? kDraftStitchTimeFactor : kStitchTimeFactor;
}

double CEbyDesignNG::getHoopTimeFactor() { return isCurrentHoopIn(mVibrationHoopNames) ? kVibrationHoopFactor : 1.0; }

// Takes the slower axis from the table and turns it into milliseconds: a larger table value of 10
// gives (10 + 3) * 1.92 = 24.96 ms. With a maximum of 1000 that would be about 2404 jumps a
// minute, so the time is raised to 60000 / 1000 = 60 ms. Without a table the time starts at 0 and
// the maximum alone decides.
double CEbyDesignNG::getJumpTime(std::int32_t dx, std::int32_t dy)
{
    double t = 0.0;
    if (EMMCmd::ISpeedStitchLength* table = getSpeedStitchLength()) {
        // Clamped before narrowing to 16 bits; a distance of 70000 would otherwise wrap to 4464
        // and look up a far shorter jump.
        const std::int32_t c = table->getValueX(static_cast<std::uint16_t>(std::min(std::abs(dx), 0xFFFF)));
        const std::int32_t d = table->getValueY(static_cast<std::uint16_t>(std::min(std::abs(dy), 0xFFFF)));
        t = (std::max(c, d) + kJumpTimeOffset) * kJumpTimePerUnitMs;
    }
    const std::int32_t maximum = CDriveSpeedParameters::getInstance().getSpeedLimitMax();
    // At most the highest speed's number of jumps a minute.
    if (maximum > 0 && (t <= 0.0 || 60000.0 / t > maximum))
        t = 60000.0 / maximum;
    return t;
}

const CEbyDesignNG::SLimits* CEbyDesignNG::currentLimits() const
{
    const bool draft = CDriveSpeedParameters::getInstance().isDraftMode();
    // The extended list is asked first, so a hoop named in both lists gets the extended limits.
    if (isCurrentHoopIn(mExtHoopNames))
        return draft ? &mExtHoopDraft : &mExtHoop;
    if (isXLHoop())
        return draft ? &mXLHoopDraft : &mXLHoop;
    return nullptr;
}

// Falls linearly with x and reaches the lower limit at twice the centre coordinate. With limits
// 800 and 400 and a centre of 100, x = 50 gives 800 - 400 / 200 * 50 = 700, and x = 200 gives 400.
// Call it only for an extended or extra-large hoop, as other hoops have no limits and trip the
// assertion.
std::int32_t CEbyDesignNG::getPositionLimit(std::int32_t x) const
{
    const SLimits* limits = currentLimits();
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    if (limits == nullptr) {
        ZEL_ASSERT(false);
        return 0;
    }
    if (hoop == nullptr)
        return 0;
    const std::int32_t w = hoop->getHoopCentreX();
    // A centre of 0 would divide by zero below, so the upper limit applies unchanged.
    if (w == 0)
        return limits->mUpper;
    return static_cast<std::int32_t>(
        limits->mUpper + static_cast<double>(limits->mLower - limits->mUpper) / (2.0 * w) * x);
}

std::int32_t CEbyDesignNG::minimumSpeed() const { return CDriveSpeedParameters::getInstance().getSpeedLimitMin(); }

std::int32_t CEbyDesignNG::designLimit(IDriveSpeedItem& item) const
{
    // Extended moves ignore the slider and start from the hoop's upper limit; the position limit
    // is applied later by the caller.
    if (item.isExtendedMove()) {
        const SLimits* limits = currentLimits();
        ZEL_ASSERT(limits != nullptr);
        return limits != nullptr ? limits->mUpper : 0;
    }
    const std::int32_t slider = CDriveSpeedParameters::readInt(PARI::ZEL_SSU_SLIDER_POS, 100);
    const std::int32_t maximum = CDriveSpeedParameters::getInstance().getSpeedLimitMax();
    // Adding 0.5 rounds to the nearest integer: slider 75 with a maximum of 850 gives 637.5 and
    // thus 638. A low slider position can't go below the minimum speed.
    return std::max(minimumSpeed(), static_cast<std::int32_t>(slider / 100.0 * maximum + 0.5));
}

// The steps build on each other: the thread-usage time gives the release angle at the previous
// stitch's speed, and that angle with the move time gives the speed this axis allows.
CEbyDesignNG::SAxis CEbyDesignNG::evaluateAxis(
    IDriveSpeedItem& item, double distance, double threadUsage, std::int32_t speed)
{
    EMMCmd::IDriveSpeedStrategy* strategy = nullptr;
    if (item.isExtendedMove()) {
        const SLimits* limits = currentLimits();
        // The target's x picks the ramp for both axes, so both calls for one item set the same
        // ramp set id. A target exactly at the switch position still uses the medium ramp.
        if (limits != nullptr && limits->mSwitchX < item.getTargetX()) {
            strategy = mExtSlowRamp.get();
            item.setRampSetId(kExtSlowRampSet);
        } else {
            strategy = mExtMediumRamp.get();
            item.setRampSetId(kExtMediumRampSet);
        }
    } else {
        // Decided per axis, so one stitch may use the fast ramp in x and the slow one in y. A
        // distance of exactly 2.5 mm is still slow.
        strategy = distance > kSlowRampDistanceMm ? mFastRamp.get() : mSlowRamp.get();
    }
    EMMCmd::CEfSignalUtility& utility = getEfSignalUtility();
    SAxis axis;
    axis.mThreadUsageTime = strategy->getThreadUsageTime(threadUsage, utility);
    axis.mRelease = utility.getReleaseAngle(speed, axis.mThreadUsageTime, item.getReleaseConf());
    axis.mMoveTime = strategy->getMoveTime(distance, utility);
    axis.mSpeed = speedForMoveTime(utility, axis.mRelease, axis.mMoveTime);
    return axis;
}

void CEbyDesignNG::calculateItem(IDriveSpeedItem* item, std::int32_t previousSpeed)
{
    if (item == nullptr)
        return;
    // Must be set before the calculation, because the ramp choice, the design limit and the
    // position limit all branch on this flag.
    item->setExtendedMove(isExtHoop() || isXLHoop());
    // Deltas count tenths of a millimetre: 25 becomes 2.5 mm, the last distance on the slow ramp.
    calcultateReleaseAngleAndDriveSpeed(item, item->getDeltaX() / 10.0, item->getDeltaY() / 10.0, previousSpeed);
}

void CEbyDesignNG::calcultateReleaseAngleAndDriveSpeed(IDriveSpeedItem* item)
{
    calculateItem(item, getLastDriveSpeed());
}

void CEbyDesignNG::calcultateReleaseAngleAndDriveSpeed(IDriveSpeedItem* item, double dx, double dy, std::int32_t speed)
{
    if (item == nullptr)
        return;
    EMMCmd::CEfSignalUtility& utility = getEfSignalUtility();
    // The correction depends on the direction only: the exact deltas give it.
    const double usage = item->getThreadUsage() + utility.getCorrection(item->getDeltaX(), item->getDeltaY());
    const SAxis x = evaluateAxis(*item, std::abs(dx), usage, speed);
    const SAxis y = evaluateAxis(*item, std::abs(dy), usage, speed);
    const std::int32_t minimum = minimumSpeed();
    // On a tie x wins, also when neither axis moves and both speeds are the maximum integer.
    const SAxis& winner = y.mSpeed < x.mSpeed ? y : x;
    item->setDThreadUsage(winner.mThreadUsageTime);
    item->setEfRelease(winner.mRelease);
    item->setMoveTime(winner.mMoveTime);

    // Stop reasons not listed below keep the minimum speed. Only plain stitches are bounded by the
    // design limit and both axis speeds.
    std::int32_t h = minimum;
    switch (item->getStopReason()) {
    case IDriveSpeedItem::eLooping:
    case IDriveSpeedItem::eTacking:
        h = kSpecialStitchSpeed;
        break;
    case IDriveSpeedItem::eStitch:
        h = std::min({ designLimit(*item), x.mSpeed, y.mSpeed });
        break;
    default:
        break;
    }
    // Stored before the position and acceleration limits, so it keeps the speed wanted by the
    // design alone.
    item->setDesignDriveSpeed(h);
    const bool endurance = CDriveSpeedParameters::getInstance().isEnduranceTestActive();
    if (item->isExtendedMove() && !endurance)
        h = std::min(h, getPositionLimit(item->getTargetX()));
    // The minimum is applied last and overrides every other limit: with a minimum of 300, a
    // position limit of 0 still yields 300. A wish of 800 with an acceleration limit of 600 yields
    // 600.
    item->setSpeed(std::max(std::min(h, getDriveSpeedUtility().getAccelerationLimit(speed)), minimum));
}

// Carries the speed from item to item, as each release angle and acceleration limit depends on the
// speed before it. The order of the list therefore matters.
void CEbyDesignNG::recalculateSpeeds(EMMCmd::TDriveSpeedItems& items)
{
    if (items.empty() || getEstimateDriveSpeed() == nullptr)
        return;
    std::int32_t v = 0;
    if (!getReferenceSpeed(v))
        v = 0;
    const std::int32_t minimum = minimumSpeed();
    const bool endurance = CDriveSpeedParameters::getInstance().isEnduranceTestActive();
    EMMCmd::CEfSignalUtility& utility = getEfSignalUtility();
    for (IDriveSpeedItem* item : items) {
        item->setEfRelease(utility.getReleaseAngle(v, item->getDThreadUsage(), item->getReleaseConf()));
        std::int32_t t = speedForMoveTime(utility, item->getEfRelease(), item->getMoveTime());
        if (item->isExtendedMove() && !endurance)
            t = std::min(t, getPositionLimit(item->getTargetX()));
        const std::int32_t w = std::max(std::min(getDriveSpeedUtility().getAccelerationLimit(v), t), minimum);
        // This pass only lowers speeds; an item that is already slower keeps its own.
        if (w < item->getDriveSpeed())
            item->setSpeed(w);
        v = w;
    }
}

} // namespace EMMCmdNG
