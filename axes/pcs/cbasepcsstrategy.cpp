/*
 * Carries what the strategies have in common: the shared configuration, the configured,
 * initialised and running states, the trace countdown and the time between samples. Reading and
 * initialising may come in either order, but both must precede onStart(), and each of them clears
 * the running state, so a start has to follow. Spring values come from the parameter table, with
 * the stored configuration as fallback.
 */
#include "axes/pcs/cbasepcsstrategy.h"

#include "axes/pcs/pcstrace.h"
#include "frame/ossi/iosservicemgr.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "axes/pcs/pcsattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <string>

namespace PCS {

void CSharedGeneralConfig::describe(SERI::ISerContext& sink)
{
    addAttribute(sink, "Trace", &mTrace);
    addAttribute(sink, "ResolutionPosEncoder", &mResolutionPosEncoder);
    addAttribute(sink, "FeedDogHub", &mFeedDogHub);
    addAttribute(sink, "SpringF0", &mSpringF0);
    addAttribute(sink, "SpringRate", &mSpringRate);
}

float CSharedGeneralConfig::getSpringMinPressure() const
{
    // Preset with the stored value, which remains when the parameter has none. The default 3000
    // gives 3.0 N.
    std::int32_t value = mSpringF0;
    // The table's parameter is read anew each time: the foot's set may change
    // it, and anyone may publish it.
    PARI::getIntParameterValue(PARI::ZEL_PFP_SPRING_MIN_PRESSURE, value, &getTraceArea());
    return static_cast<float>(value) / 1000.0F;
}

float CSharedGeneralConfig::getSpringRate() const
{
    float rate = mSpringRate;
    PARI::getFloatParameterValue(PARI::ZEL_PFP_SPRING_RATE, rate, &getTraceArea());
    return rate;
}

CBasePCSStrategy::CBasePCSStrategy()
    : mShared(std::make_unique<CSharedGeneralConfig>())
{
}

CBasePCSStrategy::~CBasePCSStrategy() = default;

void CBasePCSStrategy::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute shared("SharedConfig", mShared.get());
    sink.addComplexAttribute(shared);
    describeStage(sink);
}

void CBasePCSStrategy::readFrom(SERI::IInputStreamer& streamer)
{
    // The order matters: the old values must be saved before the read overwrites them, and
    // checkStage() must correct the new ones before the strategy counts as configured.
    keepStage();
    IComplexType::readFrom(streamer);
    checkStage();
    mConfigured = true;
    mRunning = false;
    // The period is copied here, so a later change of mTrace has no effect until the next read.
    // The zero countdown makes the next traceCountdown() call due at once.
    mTracePeriod = mShared->mTrace;
    mTraceCountdown = 0;
}

bool CBasePCSStrategy::loadConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(*this)) {
        getTraceArea().traceText(TCSI::eTraceError, std::string("Configuration ") + getClassName() + " not loaded");
        return false;
    }
    return true;
}

void CBasePCSStrategy::onInitialize(SYMI::CConfirmationTokenPtr)
{
    mInitialized = true;
    mRunning = false;
    mPreviousTimeStamp = 0;
}

void CBasePCSStrategy::onStart()
{
    mRunning = true;
    if (!mInitialized || !mConfigured)
        TCSI::assertFailed("cbasepcsstrategy", __LINE__);
    // Forgets the last stamp, so that the pause before a start isn't counted as elapsed time.
    mPreviousTimeStamp = 0;
    mTraceCountdown = 0;
}

bool CBasePCSStrategy::traceCountdown()
{
    --mTraceCountdown;
    // With a period of 3 the calls 1, 4 and 7 return true.
    if (mTraceCountdown >= 1)
        return false;
    if (mTracePeriod <= 0) {
        // Off: held at 0 rather than counted down for good.
        mTraceCountdown = 0;
        return false;
    }
    mTraceCountdown = mTracePeriod;
    return true;
}

void CBasePCSStrategy::updateElapsed(std::uint64_t timeStamp)
{
    // A stamp of 0 stands for "no previous sample" and gives an elapsed time of 0.
    mElapsedUs = mPreviousTimeStamp != 0 ? OSSI::getCounterDifferenceUs(mPreviousTimeStamp, timeStamp) : 0;
    mPreviousTimeStamp = timeStamp;
}

} // namespace PCS
