/*
 * Derives a tension offset for each stitch from the needle bar's movement and hands it with the
 * base tension to the handler. A position message stores the last, actual and next position; the
 * calculation window then turns them into mDynamicOffset, and the adjustment window scales this by
 * speed, limits it and applies it. Calculation must therefore come first within a stitch.
 * Alongside, the minimum time of the adjustment window is kept long enough for the stepper: set
 * before the start and from the traversing range, raised while sewing when a stitch needs more.
 */
#include "thread/ttang1/cdynamicthreadtension.h"

#include "drive/umsi/cmsgumsdrivestate.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "oxf/OMOSFactory.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "thread/ttang1/cdynamicsequencecheck.h"
#include "thread/ttang1/cttahandler.h"
#include "thread/ttang1/ttang1attribute.h"
#include "thread/ttang1/ttang1trace.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/csimpleoptionalattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace TTANG1 {

namespace {

    // Change requests for these are taken up here and sent on as changed once applied; the
    // observed ones below are just followed.
    constexpr PARI::PARAM_ID kOwned[] = { PARI::ZEL_THREAD_TENSION, PARI::SRC_TTA_HIGHEST_TENSION_STEPS_OFFSET,
        PARI::SRC_TTA_HIGHER_TENSION_STEPS_OFFSET, PARI::SRC_TTA_LOWER_TENSION_STEPS_OFFSET };
    constexpr PARI::PARAM_ID kObserved[] = { PARI::ZEL_TTA_USE_DYNAMIC_TENSION,
        PARI::SRC_TTA_DISABLE_DYNAMIC_STRATEGIES, PARI::SRC_TTA_DYNAMIC_OFFSET_TRACE_ENABLE };

    void info(const std::string& text) { getDynamicThreadTensionArea().traceText(TCSI::eTraceInfo, text); }

    std::int32_t sign(std::int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

    std::int32_t toMicrometres(double mm)
    {
        // A position from outside may be any number: held to 100 m either
        // way, far beyond any needle's, so that the sums of a few stay
        // inside 32 bits; NaN is 0.
        constexpr double kFarthest = 1.0e8;
        // Truncates toward zero. The clamp has to precede the cast, because converting a double
        // outside the 32-bit range is undefined, and NaN needs its own test because clamp lets it
        // through. Two clamped values add up to at most 2e8, and two such sums differ by at most
        // 4e8.
        const double micrometres = std::trunc(mm * CDynamicThreadTension::kPositionScale);
        return std::isnan(micrometres) ? 0 : static_cast<std::int32_t>(std::clamp(micrometres, -kFarthest, kFarthest));
    }

    std::uint64_t stamp()
    {
        std::uint64_t counter = 0;
        OSSI::readHighResCounter(counter);
        return counter;
    }

    std::string since(std::uint64_t start)
    {
        return std::to_string(OSSI::getCounterDifferenceUs(start, stamp())) + "us";
    }

} // namespace

void CDynamicTensionRow::describe(SERI::ISerContext& sink)
{
    addOptional(sink, "StitchWidthDiff", &mStitchWidthDiff);
    addOptional(sink, "TensionOffset", &mTensionOffset);
}

void CStitchArrangementConfig::describe(SERI::ISerContext& sink)
{
    addOptional(sink, "Nr", &mNr);
    addOptional(sink, "PositionLast", &mPositionLast);
    addOptional(sink, "PositionNext", &mPositionNext);
    // kAny is the value matchArrangement accepts for every sign, so a row can leave the oldest
    // position out of account.
    SERI::CSimpleOptionalAttribute<std::int32_t> old("PositionOld", &mPositionOld, kAny);
    sink.addSimpleAttribute(old);
    addOptional(sink, "UseOffset", &mUseOffset);
}

// The sequence check receives *this before construction is complete, which works because its
// constructor just stores the reference.
CDynamicThreadTension::CDynamicThreadTension(CTTAHandler& handler)
    : mHandler(&handler)
    , mSequenceCheck(std::make_unique<CDynamicSequenceCheck>(*this))
{
    for (PARI::PARAM_ID id : kOwned)
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToParameter(id, true);
    for (PARI::PARAM_ID id : kObserved)
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(id, true);
    // Points that do not exist are no fault: most machines have none.
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    // If the point is missing or is no digital input, the pointer stays null and applyTension
    // takes the speed from a parameter instead.
    if (points != nullptr && points->hasIOPoint(kSpeedInput)) {
        mSpeedInputPoint = IOPI::asDigitalInput(points->getIOPoint(kSpeedInput));
        if (mSpeedInputPoint != nullptr) {
            mSpeedInputPoint->startup();
            mSpeedInputPoint->enable();
        }
    }
    // Comes after the sequence check, whose reference it holds.
    mSnapshotClient = std::make_unique<CDynamicSnapshotClient>(*mSequenceCheck);
}

CDynamicThreadTension::~CDynamicThreadTension()
{
    // Goes first, so that no snapshot can reach the sequence check while the object is being taken
    // down.
    mSnapshotClient.reset();
    // The rows and arrangements made by create() are owned through these raw pointers; mTable
    // holds copies of the numbers, not pointers.
    for (CDynamicTensionRow* row : mRows)
        delete row;
    for (CStitchArrangementConfig* arrangement : mArrangements)
        delete arrangement;
}

void CDynamicThreadTension::describe(SERI::ISerContext& sink)
{
    addOptional(sink, "Enable", &mEnable);
    addOptional(sink, "MaxOffset", &mMaxOffset);
    addOptional(sink, "MinOffset", &mMinOffset);
    SERI::CComplexAttribute ffx("FFX", &mFFX);
    sink.addComplexAttribute(ffx);
    SERI::CComplexAttribute speedOffset("SpeedOffset", &mSpeedOffset);
    sink.addComplexAttribute(speedOffset);
    SERI::CComplexAttribute speedFactor("SpeedFactor", &mSpeedFactor);
    sink.addComplexAttribute(speedFactor);
    SERI::CComplexAttribute workingPoint("WorkingPoint", &mWorkingPoint);
    sink.addComplexAttribute(workingPoint);
    SERI::CComplexAttribute lmr("LMROffset", &mLMROffset);
    sink.addComplexAttribute(lmr);
    SERI::CComplexAttribute nbcFfx("NBCFFX", &mNBCFFX);
    sink.addComplexAttribute(nbcFfx);
    SERI::CComplexAttribute nbcNpx("NBCNPX", &mNBCNPX);
    sink.addComplexAttribute(nbcNpx);
    // Passing this lets create() supply the elements by their stored class name.
    SERI::CComplexCollection<std::vector<CDynamicTensionRow*>> rows("DynamicTensionTable", &mRows, this);
    sink.addCollection(rows);
    SERI::CComplexCollection<std::vector<CStitchArrangementConfig*>> arrangements(
        "StitchArrangement", &mArrangements, this);
    sink.addCollection(arrangements);
}

SERI::IComplexType* CDynamicThreadTension::create(const char* className)
{
    if (className != nullptr && std::strcmp(className, CDynamicTensionRow::kClassName) == 0)
        return new CDynamicTensionRow();
    if (className != nullptr && std::strcmp(className, CStitchArrangementConfig::kClassName) == 0)
        return new CStitchArrangementConfig();
    // The name comes from the stored table: a format error, which the
    // reader reports, not a program fault.
    return nullptr;
}

// A failed load switches the dynamic tension off but still returns true, so the caller cannot tell
// the two apart by the result.
bool CDynamicThreadTension::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(*this))
        mEnable = false;
    // Built once; a further call keeps the first table instead of appending the rows a second
    // time.
    if (!mTableBuilt) {
        for (const CDynamicTensionRow* row : mRows)
            mTable.emplace_back(row->mStitchWidthDiff, row->mTensionOffset);
        // lookUp searches by bisection and needs this order. Rows of equal width are ordered by
        // offset, the smallest first.
        std::sort(mTable.begin(), mTable.end());
        mTableBuilt = true;
    }
    if (mEnable) {
        registerWindow(kAdjustmentWindow, 1);
        registerWindow(kCalculationWindow, 1);
        mFFX.activate();
        registerImmediatelyBeforeStart();
    } else {
        // Without these channels no position or range messages arrive, so nothing is calculated
        // for a disabled configuration.
        NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmReceiver::detachFromChannel();
        NPXI::CMsgNPXSetMaxTraversingRangeMm::CMsgNPXSetMaxTraversingRangeMmReceiver::detachFromChannel();
        mFFX.deactivate();
    }
    return true;
}

// Reads the parameter on every call, so switching it takes effect at the next window. A parameter
// that cannot be read counts as off.
bool CDynamicThreadTension::isActive() const
{
    bool dynamic = false;
    return mEnable && PARI::getBoolParameterValue(PARI::ZEL_TTA_USE_DYNAMIC_TENSION, dynamic) && dynamic;
}

// Takes the nearest row and does not interpolate; widths outside the table get the first or last
// row. With rows (2, 0.1) and (4, 0.3), 2.9 gives 0.1, while 3.0 is a tie and gives 0.3. The width
// is signed, so the two directions can have different rows.
double CDynamicThreadTension::lookUp(double widthMm) const
{
    if (mTable.empty())
        return 0.0;
    const auto above = std::lower_bound(mTable.begin(), mTable.end(), widthMm,
        [](const std::pair<double, double>& row, double x) { return row.first < x; });
    if (above == mTable.begin())
        return above->second;
    if (above == mTable.end())
        return mTable.back().second;
    // The first row of an equal key; the larger key wins a tie.
    auto below = std::prev(above);
    const double keyBelow = below->first;
    below = std::lower_bound(
        mTable.begin(), above, keyBelow, [](const std::pair<double, double>& row, double x) { return row.first < x; });
    return widthMm - keyBelow < above->first - widthMm ? below->second : above->second;
}

// The larger magnitude of the two limits: -0.3 and 0.2 give 0.3.
double CDynamicThreadTension::offsetLimit() const { return std::max(std::fabs(mMinOffset), std::fabs(mMaxOffset)); }

// Describes the stitch by three signs, where old is compared with last and not with actual. For
// old 4000, last 0, actual 4000, next 0 they are 1, -1 and -1. The first fitting entry in stored
// order wins, so entries with kAny belong behind the more specific ones. If nothing fits, factor
// is left as it was.
std::int32_t CDynamicThreadTension::matchArrangement(
    double& factor, std::int32_t last, std::int32_t actual, std::int32_t next, std::int32_t old)
{
    const std::int32_t sl = sign(last - actual);
    const std::int32_t sn = sign(next - actual);
    const std::int32_t so = sign(old - last);
    for (const CStitchArrangementConfig* entry : mArrangements) {
        const auto fits = [](std::int32_t configured, std::int32_t s) {
            return configured == CStitchArrangementConfig::kAny || configured == s;
        };
        if (!fits(entry->mPositionLast, sl) || !fits(entry->mPositionNext, sn) || !fits(entry->mPositionOld, so))
            continue;
        factor = entry->mUseOffset;
        std::ostringstream text;
        text << "Arrangement: " << so << " " << sl << " 0 " << sn << " , UseOffset: " << entry->mUseOffset;
        getTraceArea().traceText(TCSI::eTraceInfo, text.str());
        return entry->mNr;
    }
    return 0;
}

std::int32_t CDynamicThreadTension::computeOffset(
    double& offset, std::int32_t last, std::int32_t actual, std::int32_t next, std::int32_t old)
{
    offset = 0.0;
    double factor = 0.0;
    const std::int32_t nr = matchArrangement(factor, last, actual, next, old);
    // 0 stands for no match, so an arrangement needs a number other than 0 to have any effect. The
    // offset has already been cleared by then.
    if (nr == 0)
        return 0;
    // The larger of the two moves around the actual position decides, with its sign. Last 0,
    // actual 3000, next 1000 gives 3000; with next 0 the moves are equal and the coming one wins,
    // -3000. If the needle stands still on both sides, the move before that is used.
    std::int32_t width = 0;
    if (std::abs(next - actual) >= std::abs(actual - last) && next != actual)
        width = next - actual;
    else if (actual != last)
        width = actual - last;
    else
        width = last - old;
    offset = lookUp(width / kPositionScale) * factor;
    // Only an upper limit here; the applied offset is limited on both sides.
    offset = std::min(offset, offsetLimit());
    return nr;
}

// offset is both input and output: it brings the previous stitch's offset and leaves with the new
// one. The time is for the difference, so going from 0.2 to -0.1 asks for a travel of -0.3.
// Without a match both end up 0, although the stepper may still have to return.
std::int32_t CDynamicThreadTension::evaluateSequence(
    std::int32_t& time, double& offset, std::int32_t last, std::int32_t actual, std::int32_t next, std::int32_t old)
{
    const double previous = offset;
    time = 0;
    std::ostringstream text;
    text << "Sequence: Actual: " << actual << "       Next: " << next << " Last: " << last << " Old: " << old;
    info(text.str());
    const std::int32_t nr = computeOffset(offset, last, actual, next, old);
    if (nr != 0)
        time = traversingTime(offset - previous);
    return nr;
}

std::int32_t CDynamicThreadTension::traversingTime(double offset) const
{
    return mHandler != nullptr ? mHandler->getTraversingTime(offset) : 0;
}

void CDynamicThreadTension::setMinWindowTime(std::int32_t time)
{
    // The time is remembered even while inactive, when the window itself is given 0. Base and
    // current time are set together, so calculate() compares the following stitches with this
    // value.
    mCurrentWindowTime = time;
    mBaseWindowTime = time;
    info("SetMinWindowTime " + std::to_string(time));
    // A negative time would turn into a huge one in the unsigned cast, hence the limit at 0.
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::setMinWindowTime(
        kAdjustmentWindow, isActive() ? static_cast<std::uint32_t>(std::max(time, 0)) : 0U);
}

void CDynamicThreadTension::calculate()
{
    // mOldMm is not moved on in this case, since there is no valid last position to take over.
    if (!mSequenceValid) {
        mDynamicOffset = 0.0;
        return;
    }
    std::int32_t last = toMicrometres(mLastMm);
    std::int32_t actual = toMicrometres(mActualMm);
    std::int32_t next = toMicrometres(mNextMm);
    std::int32_t old = toMicrometres(mOldMm);
    // The corrections change the values in place and take actual first, unlike evaluateSequence,
    // which starts with last. All are plain integers, so the compiler will not notice a swap.
    if (!mDisabled[eSkipStitches])
        mNBCNPX.correct(actual, next, last, old);
    // Equal positions leave no needle movement, so that just the fabric feed shapes the stitch.
    if (mDisabled[eNeedlePositions])
        last = next = old = actual;
    std::int32_t feedLast = toMicrometres(mFFX.mLast * mFFX.mFactor);
    std::int32_t feedActual = toMicrometres(mFFX.mActual * mFFX.mFactor);
    std::int32_t feedNext = toMicrometres(mFFX.mNext * mFFX.mFactor);
    std::int32_t feedOld = toMicrometres(mFFX.mOld * mFFX.mFactor);
    if (mDisabled[eFabricFeedX])
        feedLast = feedActual = feedNext = feedOld = 0;
    if (!mDisabled[eSkipStitches])
        mNBCFFX.correct(feedActual, feedNext, feedLast, feedOld);
    // The stitch width in the fabric is needle movement plus feed: a needle move of 3000 with a
    // feed move of -500 counts as 2500. Both sets must be corrected before they are added.
    last += feedLast;
    actual += feedActual;
    next += feedNext;
    old += feedOld;

    std::int32_t time = 0;
    // mDynamicOffset goes in as the previous stitch's offset and must not be cleared beforehand,
    // or the time would be that of a move from 0.
    const std::int32_t nr = evaluateSequence(time, mDynamicOffset, last, actual, next, old);
    if (mTracePublish)
        publishTrace(PARI::SRC_TTA_PATTERN_RECOGNITION_TRACE, new PARI::CVariant(nr));
    if (nr != 0) {
        // The flag is cleared by the first recognised stitch; one without an arrangement leaves it
        // set for the next.
        if (mDriveStopped) {
            // The first stitch after a stop never raises the minimum.
            mDriveStopped = false;
            mCurrentWindowTime = std::min(mCurrentWindowTime, mBaseWindowTime);
        } else if (mCurrentWindowTime < time) {
            std::ostringstream text;
            text << "Mintime Changed! Set MinWindowTime to " << time << " myTensionOffset " << mDynamicOffset;
            getDynamicThreadTensionArea().traceText(TCSI::eTraceWarning, text.str());
            // While sewing, the minimum is only ever raised here; a shorter stitch leaves it
            // alone, so the window does not change back and forth.
            setMinWindowTime(time);
            // The traversing range handler estimates with this factor, so it follows the
            // arrangement that needed the longest time.
            mArrangementFactor = 0.0;
            for (const CStitchArrangementConfig* entry : mArrangements) {
                if (entry->mNr == nr) {
                    mArrangementFactor = entry->mUseOffset;
                    break;
                }
            }
        }
    }
    // The position message brings no older position than last, so it is kept here for the next
    // stitch, in millimetres and without the corrections.
    mOldMm = mLastMm;
}

void CDynamicThreadTension::applyTension()
{
    const double tension = mBaseTension;
    std::int32_t speed = 0;
    // The input comes first and the parameter second; the speed is set back to 0 in between so
    // that a failed read leaves nothing behind.
    if (mSpeedInputPoint == nullptr || !mSpeedInputPoint->getValue(speed)) {
        speed = 0;
        PARI::getIntParameterValue(PARI::ZEL_CURRENT_SPEED, speed);
    }
    // While inactive the offset stays 0, yet the base tension is still set.
    double offset = 0.0;
    if (isActive()) {
        const double workingPoint = mDisabled[eWorkingPoint] ? 1.0 : mWorkingPoint.valueAt(tension);
        // Has to precede valueAt, because the working point rescales the start of the speed line.
        mSpeedFactor.setWorkingPoint(workingPoint);
        const double factor = mDisabled[eSpeedFactor] ? 1.0 : mSpeedFactor.valueAt(speed);
        const double speedOffset = mDisabled[eSpeedOffset] ? 0.0 : mSpeedOffset.valueAt(speed);
        // With factor 0.8, a dynamic offset of 0.25 and a speed offset of 0.05 this is 0.25; a
        // MaxOffset of 0.2 then cuts it to 0.2.
        const double raw = factor * mDynamicOffset + speedOffset;
        // MaxOffset wins when the two limits cross.
        offset = raw > mMaxOffset ? mMaxOffset : std::max(mMinOffset, raw);
    }
    std::ostringstream text;
    text << "Set Tension: " << tension << " Offset: " << offset << " Speed: " << speed;
    info(text.str());
    if (mTracePublish)
        publishTrace(PARI::SRC_TTA_DYNAMIC_OFFSET_TRACE, new PARI::CVariant(static_cast<float>(offset)));
    if (mHandler == nullptr)
        return;
    // A refusal is just logged; the tension is set again at the next call, normally in the next
    // adjustment window.
    if (!mHandler->setTension(tension, offset))
        info("Stepper are already Moving at setTension or stepper parameters not set at all");
}

// The two further variants are floats for the offset trace and integers otherwise, matching the
// kind of value the callers pass. The callers create the value with new and do not keep it.
void CDynamicThreadTension::publishTrace(std::int32_t id, PARI::CVariant* value)
{
    const bool offset = id == PARI::SRC_TTA_DYNAMIC_OFFSET_TRACE;
    PARI::CParameterPtr parameter(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value,
        offset ? new PARI::CVariant(-1.0F) : new PARI::CVariant(0),
        offset ? new PARI::CVariant(1.0F) : new PARI::CVariant(93)));
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(parameter);
}

void CDynamicThreadTension::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter->getId() == PARI::ZEL_THREAD_TENSION) {
        // An undefined or non-numeric value keeps the previous base tension. The step offsets
        // store nothing here and just cause the tension to be applied again.
        if (PARI::CVariant* value = PARI::definedValue(parameter); value != nullptr && value->isNumeric())
            mBaseTension = value->getFloat();
    }
    applyTension();
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(parameter);
}

void CDynamicThreadTension::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    PARI::CVariant* value = PARI::definedValue(parameter);
    switch (parameter->getId()) {
    case PARI::ZEL_TTA_USE_DYNAMIC_TENSION: {
        std::int32_t time = 0;
        if (value != nullptr && value->isBool() && value->getBool()) {
            // Switching on starts from the time for no change of offset; switching off, or a value
            // that is no boolean, gives 0.
            time = traversingTime(0.0);
            mCurrentWindowTime = time;
        }
        UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::setMinWindowTime(
            kAdjustmentWindow, static_cast<std::uint32_t>(std::max(time, 0)));
        applyTension();
        break;
    }
    case PARI::SRC_TTA_DISABLE_DYNAMIC_STRATEGIES: {
        // Each set bit switches one strategy off: 5 sets entries 0 and 2 and clears the others.
        // Without a numeric value all strategies are on.
        const std::int32_t bits = value != nullptr && value->isNumeric() ? value->getInt() : 0;
        for (int bit = 0; bit < 7; ++bit)
            mDisabled[bit] = (bits & (1 << bit)) != 0;
        applyTension();
        break;
    }
    case PARI::SRC_TTA_DYNAMIC_OFFSET_TRACE_ENABLE:
        mTracePublish = value != nullptr && value->isBool() && value->getBool();
        break;
    default:
        break;
    }
}

void CDynamicThreadTension::onMessage(const NPXI::CMsgNPXMoveToPositionMm& message)
{
    mActualMm = message.mMm;
    const auto last = message.getLastMm();
    const auto next = message.getNextMm();
    // Both neighbours are needed. If one is missing, the stored ones stay but are not used, as
    // calculate() then sets the offset to 0.
    mSequenceValid = last.has_value() && next.has_value();
    if (mSequenceValid) {
        mLastMm = *last;
        mNextMm = *next;
    }
    // Noted here and evaluated in calculate(), by which time the drive may already be running
    // again.
    if (UMSI::CMsgUMSDriveState::getLastDriveState() == 0)
        mDriveStopped = true;
}

void CDynamicThreadTension::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    // Leaving a window is reported too and must not trigger a second calculation, which would move
    // mOldMm on twice for one stitch.
    if (!isActive() || !message.mInWindow)
        return;
    const std::uint64_t start = stamp();
    if (message.getWindowName() == kCalculationWindow) {
        calculate();
        info("CalculationTime: " + since(start));
    } else {
        applyTension();
        info("SetTensionTime: " + since(start));
    }
}

void CDynamicThreadTension::onMessage(const NPXI::CMsgNPXSetMaxTraversingRangeMm& message)
{
    if (!isActive()) {
        UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::setMinWindowTime(
            kAdjustmentWindow, 0);
        return;
    }
    // The widest possible stitch: full needle stroke plus full feed stroke. It is looked up in
    // both directions because the table may differ by sign. If they give 0.2 and -0.25 at factor
    // 1, r is 0.25; a span of 0.1 makes it 0.35, and a limit of 0.3 caps it.
    const double stroke = message.mMaxStroke + mFFX.mMaxStroke * mFFX.mFactor;
    double r
        = std::max(std::fabs(lookUp(stroke) * mArrangementFactor), std::fabs(lookUp(-stroke) * mArrangementFactor));
    if (!mDisabled[eLmr])
        r += mLMROffset.getSpan(message.mLowerBound, message.mUpperBound);
    r = std::min(r, offsetLimit());
    const std::int32_t time = traversingTime(r);
    // Both times are replaced, so this message can also lower a minimum raised while sewing.
    mCurrentWindowTime = time;
    mBaseWindowTime = time;
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::setMinWindowTime(
        kAdjustmentWindow, static_cast<std::uint32_t>(std::max(time, 0)));
}

void CDynamicThreadTension::onMessage(const UMSI::CMsgUMSImmediatelyBeforeStart&)
{
    if (isActive()) {
        // check() already sets the minimum window time; its number is used here to find the factor
        // for later range messages. Without a matching entry the factor becomes 0.
        const std::int32_t nr = mSequenceCheck->check();
        double factor = 0.0;
        for (const CStitchArrangementConfig* entry : mArrangements) {
            if (entry->mNr == nr) {
                factor = entry->mUseOffset;
                break;
            }
        }
        mArrangementFactor = factor;
    }
    // Stands outside the condition so that the start is confirmed with the dynamic tension off as
    // well.
    confirmReadyForStart();
}

} // namespace TTANG1
