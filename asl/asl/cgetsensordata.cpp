/*
 * Turns the sensor's x and y counts into movements of the main drive. execute() starts the read of
 * a record, evaluate() checks it, and process() either adds up travel until a stitch is due or has
 * filter() form a mean that doRunMainDrive() sends as a speed. The stitch length supplies the
 * thresholds for both ways, so init() makes sure there is one before a run. The needle phase, the
 * mode and the parameter messages arrive separately and change how the next record is handled. The
 * last speed sent is shared by all instances.
 */
#include "asl/asl/cgetsensordata.h"

#include "asl/asl/asltrace.h"
#include "asl/asl/caslconfigurations.h"
#include "asl/asl/cvsrreader.h"
#include "asl/asl/cvsrversions.h"
#include "asl/asl/ivsrfootcb.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/csimpleoptionalattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ASL {

namespace {

    // Six significant digits: 1714.2857 is traced as 1714.29.
    std::string number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }

    // The attribute points at the member itself, so one description serves both writing the
    // configuration and reading it back.
    template <class T> void add(SERI::ISerContext& sink, const char* name, T* member)
    {
        SERI::CSimpleAttribute<T> attribute(name, member);
        sink.addSimpleAttribute(attribute);
    }

    template <class T> void addOptional(SERI::ISerContext& sink, const char* name, T* member, T fallback)
    {
        SERI::CSimpleOptionalAttribute<T> attribute(name, member, fallback);
        sink.addSimpleAttribute(attribute);
    }

    // Window names for the drive's move message. Continuous running uses the empty name.
    constexpr const char* kOneShot = "ASL_OneShot";
    constexpr const char* kNeedleStopTop = "USC_NeedleStopTop";
    constexpr const char* kNoWindow = "";

} // namespace

// Atomic, so it can be read from a thread other than the one that sends the speeds. Relaxed order
// is enough, as no other data is published through it.
std::atomic<std::uint32_t> CGetSensorData::sLastSpeed { 0 };

CGetSensorData::CGetSensorData(CVSRReader* reader, CVSRWriter* writer)
    : CVsrCommand(reader, writer)
{
    listenToParameter(PARI::VSR_IDLE_SPEED, true);
    listenToParameter(PARI::SEW_SPEED_LIMIT, true);
}

CGetSensorData::~CGetSensorData() = default;

void CGetSensorData::describe(SERI::ISerContext& sink)
{
    addOptional(sink, "cVSR_BOOST_START_OFFSET_BASE_MODE1", &mBoostBaseMode1, 15.0F);
    addOptional(sink, "cVSR_BOOST_START_OFFSET_BASE_MODE2", &mBoostBaseMode2, 15.0F);
    addOptional(sink, "cVSR_BOOST_START_OFFSET_DYN", &mBoostDyn, 1.0F);
    add(sink, "cVSR_BOOST_OFFSET_REDUCTION", &mBoostReduction);
    // Missing is taken as 0 and limited below.
    addOptional<std::uint16_t>(sink, "cVSR_FILTER_DEFAULTLEN_MODE1", &mFilterLengthMode1, 0);
    addOptional<std::uint16_t>(sink, "cVSR_FILTER_DEFAULTLEN_MODE2", &mFilterLengthMode2, 0);
    add(sink, "cVSR_BOOST_START_STOP_DETECT", &mBoostStopDetect);
    add(sink, "cBASE_RESOLUTION", &mBaseResolution);
    add(sink, "cMACHINE_DELAY_TIME_QUAD", &mMachineDelayQuad);
    add(sink, "cSPEED_SWITCH_TO_SHOTMODE", &mSpeedToShotMode);
    add(sink, "cSPEED_SWITCH_TO_CONTMODE", &mSpeedToContMode);
    add(sink, "cSHOTMODE_CUT_IN_TIME", &mShotModeCutInTime);
    add(sink, "cVSR_SSU_SWITCH_OFF_SPEED", &mSwitchOffSpeed);
    add(sink, "cVSR_MAX_SPEED_MAIN_DRIVE", &mMaxSpeedMainDrive);
    add(sink, "cVSR_MIN_SPEED_MAIN_DRIVE", &mMinSpeedMainDrive);
    add(sink, "cVSR_MOVED_TOO_FAST_BEEPER", &mMovedTooFastBeeper);
    add(sink, "cVSR_SPEED_CHANGE_HYSTERESIS", &mSpeedHysteresis);
    add(sink, "cVSR_SEWING_TIMEOUT", &mSewingTimeout);
    add(sink, "DecelerationBreakOn", &mDecelerationBreakOn);
    addOptional(sink, "TelegrammValid", &mTelegramValid, 1.75F);
    // These derived values must come after the attributes above. A field that is changed directly
    // reaches mMaxSpeed and the usable lengths only when describe() runs again.
    mMaxSpeed = mMaxSpeedMainDrive;
    mUsableLength1 = usableLength(mFilterLengthMode1, "cVSR_FILTER_DEFAULTLEN_MODE1");
    mUsableLength2 = usableLength(mFilterLengthMode2, "cVSR_FILTER_DEFAULTLEN_MODE2");
}

// Keeps the filter's divisor from being 0 and its index inside the ring: 0 becomes 1 and 25
// becomes 20, each with an error trace. The stored attribute keeps its value, because filter()
// still uses the one of mode 2 as the ceiling for still records.
std::uint16_t CGetSensorData::usableLength(std::uint16_t length, const char* name)
{
    if (length >= 1 && length <= kRingSize)
        return length;
    const auto limited = static_cast<std::uint16_t>(length == 0 ? 1 : kRingSize);
    trace(TCSI::eTraceError,
        std::string(kClassName) + ": " + name + " = " + std::to_string(length) + " outside 1 to "
            + std::to_string(kRingSize) + ", taking " + std::to_string(limited));
    return limited;
}

void CGetSensorData::execute(IVSRFootCB* callback, IVsrCommandExecutor* executor)
{
    store(callback, executor);
    // Clearing removes the previous record, so its 's' cannot be mistaken for a new one.
    mRecord.fill(0);
    mReader->read(mRecord.data(), static_cast<std::int32_t>(mRecord.size()), this, kReadTimeoutMs);
    mMeasuring = true;
}

void CGetSensorData::evaluate()
{
    if (mCallback == nullptr)
        return;
    // Outside a run the record is consumed and acknowledged, but neither its letter nor its counts
    // are looked at.
    if (!mRunning) {
        mCallback->commandDone();
        finish();
        return;
    }
    if (mRecord[0] != 's') {
        fail(kName, mRecord[0]);
        return;
    }
    // The counts are signed bytes: 0xFF is one count backwards, not 255.
    const bool moved = process(static_cast<std::int8_t>(mRecord[1]), static_cast<std::int8_t>(mRecord[2]));
    if (!moved && mSwitchOffEnabled)
        mCallback->fabricNotMoved();
    else
        mCallback->commandDone();
    finish();
}

// Converts a mean per record into a drive speed. With mTelegramValid 300 and a length of 2000 the
// factor is 6000000 / 600000 = 10, so a mean of 50 gives 500. mLength must not be 0 here; init()
// and setStitchLength() see to that.
float CGetSensorData::toSpeed(float mean) const
{
    return mean * 6000000.0F / (mTelegramValid * static_cast<float>(mLength));
}

// Returns whether the record counts as movement, which evaluate() uses to choose between
// commandDone() and fabricNotMoved(). Needle phases without a branch of their own give false.
bool CGetSensorData::process(std::int8_t dx, std::int8_t dy)
{
    bool verdict = false;
    if (mShotModeEnabled && mInShotMode) {
        mCountX += static_cast<float>(dx);
        mCountY += static_cast<float>(dy);
        // Travel stays squared and is compared with the squared stitch length, so no root is
        // needed. At resolution 1 and a length of 2000 the limit is 4, which counts of 1 and then
        // 2 in x reach on the second record.
        mTravel = mKx * mCountX * mCountX + mKy * mCountY * mCountY;
        // In other phases the mean of the last phase 1 record stays in use.
        if (mNeedlePhase == 1)
            mMeanSpeed = filter(dx, dy);
        // The delay term brings the stitch forward as the fabric gets faster: with travel 1, mean
        // 1 and a factor of 3 the sum is 4, enough for a 2000 stitch.
        if (mTravel + mMachineDelayQuad * mMeanSpeed * mMeanSpeed >= mSquareOfStitchLength) {
            mCountX = 0.0F;
            mCountY = 0.0F;
            verdict = true;
            // From a length of 10000 upwards the command stays with single stitches, however fast
            // the fabric moves.
            if (mLength < 10000 && mMeanSpeed >= mContThreshold) {
                info("Umschalten shotMode -> continuousMode. Meanspeed: " + number(mMeanSpeed));
                const float speed = toSpeed(mMeanSpeed);
                info("shotMode -> continuousMode: doRunMainDrive( rotation = " + number(speed) + " );");
                doRunMainDrive(speed);
                mInShotMode = false;
            } else {
                moveTo(kOneShot, 1, 400);
            }
        }
        // Arms the check of needle phase 2 again for the time after shot mode is left.
        mShotCheckDone = false;
    } else if (mNeedlePhase == 1) {
        mMeanSpeed = filter(dx, dy);
        const float speed = toSpeed(mMeanSpeed);
        doRunMainDrive(speed);
        // With shot mode enabled a continuous record always counts as movement. Otherwise the mean
        // or the speed has to exceed the standstill limits.
        verdict = mShotModeEnabled || mMeanSpeed > mSwitchOffSpeed
            || speed >= static_cast<float>(mMinSpeedMainDrive + mSpeedHysteresis);
        mShotCheckDone = false;
        mCountX += static_cast<float>(dx);
        // Continuous mode does not use these sums; phase 2 clears them before shot mode could take
        // them over.
        mCountY += static_cast<float>(dy);
    } else if (mNeedlePhase == 2 && !mShotCheckDone) {
        // Done once per arrival in phase 2, since mShotCheckDone blocks the following records
        // until phase 1 clears it. Return to shot mode thus happens at this needle position only,
        // with travel starting at 0.
        mCountX = 0.0F;
        mCountY = 0.0F;
        mShotCheckDone = true;
        if (mShotThreshold >= mMeanSpeed && mShotModeEnabled) {
            mInShotMode = true;
            moveTo(kNeedleStopTop, 0, 100);
            info("switchToShotMode");
        }
    }
    // setShotModeEnabled() reads this to tell whether the drive needs a move of its own.
    mLastVerdict = verdict;
    return verdict;
}

// Returns the moving average over mFilterLength records, raised by a boost when fabric starts
// after a standstill. The ring keeps the values without boost, so a boost affects the mean of its
// own record and not the later ones.
float CGetSensorData::filter(std::int8_t dx, std::int8_t dy)
{
    ++mRingIndex;
    // The index advances before it is used, so after init() the first value goes to slot 1, or to
    // slot 0 if the length is 1.
    if (mRingIndex >= mFilterLength || mRingIndex >= kRingSize)
        mRingIndex = 0;
    const float x = static_cast<float>(dx);
    const float y = static_cast<float>(dy);
    const auto v = static_cast<float>(std::sqrt(static_cast<double>(mKx * x * x + mKy * y * y)));
    // The clamp keeps a single wild record from dominating the average.
    const float g = std::min(mSpeedClamp, v);
    if (std::fabs(g) < 0.00001F) {
        // The ceiling is the stored length of mode 2, in both modes and not limited to the ring.
        // Once it is reached, the boost stops growing.
        if (mStillCount < mFilterLengthMode2) {
            ++mStillCount;
            if (mStillCount >= mBoostStopDetect) {
                const float base = static_cast<float>(mStillCount) * 0.7F * mBoostSlope + mBoostBase;
                // After 2 still records with slope 1 and base 15 the value is 16.4. A length of
                // 1500 makes that 8.2, a length of 2000 or more 10.93; the two formulas meet at
                // 2000.
                mBoost = mLength < 2000 ? base * static_cast<float>(mLength) / 3000.0F : base * 2.0F / 3.0F;
            }
        }
    } else if (g > 0.1F) {
        // Values between the still limit and 0.1 neither count as still nor clear the count.
        mStillCount = 0;
    }
    float value = g;
    if (g > 0.0F) {
        value = g + mBoost;
        // The boost is used up step by step: 10.93 with a reduction of 5 leaves 5.93 for the next
        // moving record, and it never falls below 0.
        mBoost = mBoost > mBoostReduction ? mBoost - mBoostReduction : 0.0F;
    }
    mRing[mRingIndex] = g;
    float sum = 0.0F;
    for (std::size_t i = 0; i < mFilterLength && i < kRingSize; ++i)
        sum += mRing[i];
    // Replaces this record's share by the boosted value. With four slots holding 0, 0, 0 and 1 and
    // a boost of 10.93 the mean is 11.93 / 4 = 2.98.
    return (sum - g + value) / static_cast<float>(mFilterLength);
}

// Limits the speed, tells the user side when the fabric is too fast, and sends only changes that
// reach the hysteresis.
void CGetSensorData::doRunMainDrive(float speed)
{
    // A speed the drive cannot be given (none, negative, beyond 32 bits)
    // is taken as its nearest bound.
    std::uint32_t s = 0;
    // Converting a float outside the target's range is undefined in C++, so the bounds are tested
    // before the cast.
    if (speed >= static_cast<float>(std::numeric_limits<std::uint32_t>::max()))
        s = std::numeric_limits<std::uint32_t>::max();
    else if (speed > 0.0F)
        s = static_cast<std::uint32_t>(speed);
    if (s > mMaxSpeed) {
        // The message goes out on the first record that is too fast, then the countdown swallows
        // the next ten, so it is repeated on the 12th and the 23rd.
        if (mTooFastCountdown > 0) {
            --mTooFastCountdown;
        } else {
            ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastSender::send();
            mTooFastCountdown = kTooFastRearm;
        }
        s = mMaxSpeed;
    } else {
        // One record within the maximum makes the next fast one report at once.
        mTooFastCountdown = 0;
    }
    // The lower bound is applied after the maximum, so it wins if the two conflict.
    s = std::max(s, mShotModeEnabled ? kShotModeMinSpeed : mMinSpeedMainDrive);
    // Unsigned as the drive's speeds are: below a hysteresis the lower
    // bound wraps, so a speed after a reset to 0 always goes out.
    const std::uint32_t last = sLastSpeed.load(std::memory_order_relaxed);
    // With 500 sent last and a hysteresis of 20, speeds from 481 to 519 are dropped while 480 and
    // 520 go out. A hysteresis of 0 drops nothing.
    if (s < last + mSpeedHysteresis && s > last - mSpeedHysteresis)
        return;
    // Without a target window the rotations field carries the brake flag.
    UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender::send(
        std::string(kNoWindow), true, std::int32_t { 1 }, mDecelerationBreakOn ? 1U : 0U, s);
    sLastSpeed.store(s, std::memory_order_relaxed);
}

// Sends a positioning move. sLastSpeed is left alone, so the hysteresis keeps comparing with the
// speeds of doRunMainDrive().
void CGetSensorData::moveTo(const char* window, std::uint32_t rotations, std::uint32_t speed)
{
    UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender::send(
        std::string(window), true, std::int32_t { 1 }, rotations, speed);
}

void CGetSensorData::setStitchLength(std::uint32_t length)
{
    // Compared before limiting, so a repeated length outside the range is limited and calculated
    // again.
    if (mHasLength && length == mLength)
        return;
    if (mConfigurations != nullptr && mConfigurations->hasRange()) {
        if (length < mConfigurations->getMinLength()) {
            length = mConfigurations->getMinLength();
        } else if (length > mConfigurations->getMaxLength()) {
            trace(TCSI::eTraceError,
                "StitchLength = " + std::to_string(length) + "um was sent. StitchLength max=4.0mm allowed.");
            length = mConfigurations->getMaxLength();
        }
    }
    if (length == 0) {
        // Every speed is divided by it.
        trace(TCSI::eTraceError, "StitchLength = 0um refused");
        return;
    }
    const float l = static_cast<float>(length);
    // The thresholds invert toSpeed(): each is the mean that would give the configured speed, and
    // the clamp is three times the mean of the maximum. A speed of 2000 at 1.75 and a length of
    // 2000 gives 1.17. They are fixed here, so the speeds and mTelegramValid must be set
    // beforehand.
    mSpeedClamp = static_cast<float>(mMaxSpeed) * mTelegramValid * l * 3.0F / 6000000.0F;
    mContThreshold = static_cast<float>(mSpeedToContMode) * mTelegramValid * l / 6000000.0F;
    mShotThreshold = static_cast<float>(mSpeedToShotMode) * mTelegramValid * l / 6000000.0F;
    // From micrometres to square millimetres: 2000 gives 4 and 3000 gives 9.
    mSquareOfStitchLength = static_cast<float>(length * length) / 1000000.0F;
    mLength = length;
    mHasLength = true;
    info("squareOfStitchLengthInCounts=" + number(mSquareOfStitchLength));
}

void CGetSensorData::init()
{
    mRing.fill(0.0F);
    // Copies the enabled flag, so setShotModeEnabled() has to come before init() for a run to
    // begin in shot mode.
    mInShotMode = mShotModeEnabled;
    mRingIndex = 0;
    mCountX = 0.0F;
    mCountY = 0.0F;
    mTravel = 0.0F;
    mBoost = 0.0F;
    mStillCount = 0;
    if (!mHasLength) {
        setStitchLength(kDefaultStitchLength);
        trace(TCSI::eTraceError, "CGetSensorData::init(): stitchLength not set, use default 2000");
    }
    mSpeedClamp = static_cast<float>(mMaxSpeed) * mTelegramValid * static_cast<float>(mLength) * 3.0F / 60000.0F;
    mBoostSlope = mBoostDyn * mBaseResolution;
    // The resolutions are read once per run and kept squared for the distance formulas. Without
    // versions they are 0, and every record then looks like a standstill.
    const float rx = mVersions != nullptr ? mVersions->getResolutionX() : 0.0F;
    const float ry = mVersions != nullptr ? mVersions->getResolutionY() : 0.0F;
    mKx = rx * rx;
    mKy = ry * ry;
    mShotCheckDone = false;
    // Makes the first speed of the run go out, whatever the previous run sent last.
    sLastSpeed.store(0, std::memory_order_relaxed);
    mLastVerdict = false;
    mMeasuring = false;
}

void CGetSensorData::stopRegulation()
{
    mRunning = false;
    mMeasuring = false;
}

void CGetSensorData::setShotModeEnabled(bool enabled)
{
    if (enabled) {
        // This test needs the old flag, so it stands before the assignment. The extra move is sent
        // only on a real change of mode, while measuring and after a record without movement.
        if (!mShotModeEnabled && !mLastVerdict && mMeasuring) {
            info("vsrIsActivelyRunning");
            moveTo(kNeedleStopTop, 1, 100);
        }
        mShotModeEnabled = true;
        // The new mode's filter length and boost base apply from the next record. They are copied
        // only here, so a newly read configuration needs another call.
        mFilterLength = mUsableLength2;
        mShotCheckDone = false;
        info("VSR_SHOTMODE_IS_ENABLED = true");
        mBoostBase = mBoostBaseMode2 * mBaseResolution;
        return;
    }
    if (mShotModeEnabled && !mLastVerdict && mMeasuring) {
        info("vsrIsActivelyRunning");
        moveTo(kNoWindow, 0, 100);
    }
    // mInShotMode may stay set, but process() requires both flags and goes on in continuous mode.
    mShotModeEnabled = false;
    mFilterLength = mUsableLength1;
    info("VSR_SHOTMODE_IS_ENABLED = false");
    mBoostBase = mBoostBaseMode1 * mBaseResolution;
}

void CGetSensorData::onMessage(const ASLI::CMsgASLSetStitchLength& message) { setStitchLength(message.mStitchLength); }

void CGetSensorData::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter || !parameter.hasValue())
        return;
    PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
    // A speed that is no number (a PC may publish any) counts as none.
    if (value == nullptr || !value->isNumeric())
        return;
    // A negative speed becomes 0, which makes the unsigned casts below valid.
    const std::int32_t speed = std::max(value->getInt(), 0);
    switch (parameter->getId()) {
    case PARI::VSR_IDLE_SPEED:
        mMinSpeedMainDrive = static_cast<std::uint32_t>(speed);
        // Lets the new lower bound reach the drive with the next record, even if it lies within
        // the hysteresis of the last speed.
        sLastSpeed.store(0, std::memory_order_relaxed);
        break;
    case PARI::SEW_SPEED_LIMIT:
        // Compared with the configured maximum, not the current one: over a configured 1000, a
        // limit of 1500 and then 1200 leaves 1200, while 800 changes nothing.
        if (static_cast<std::uint32_t>(speed) > mMaxSpeedMainDrive)
            mMaxSpeed = static_cast<std::uint32_t>(speed);
        break;
    default:
        break;
    }
}

} // namespace ASL
