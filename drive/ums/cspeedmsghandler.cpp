/*
 * Owns the speed measurement and sends a parameter message only when a result leaves the band
 * around the last value sent.
 */
#include "drive/ums/cspeedmsghandler.h"

#include "drive/ums/cspeedmeasuring.h"
#include "drive/ums/umstrace.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

namespace UMS {

CSpeedMsgHandler::CSpeedMsgHandler()
    : mSpeedObservable("Speed (rpm)", getTraceArea(), 0)
{
}

CSpeedMsgHandler::~CSpeedMsgHandler() = default;

void CSpeedMsgHandler::initialize(CWindowEncoderManager* windows)
{
    // Without a manager nothing is measured, but the starting value still goes out.
    if (windows != nullptr)
        mMeasuring = std::make_unique<CSpeedMeasuring>(kPeriodMs, this, windows);
    publish(mLastPublished);
}

void CSpeedMsgHandler::onSpeedMeasured(std::int32_t rpm)
{
    mSpeedObservable.value = rpm;
    // The band is centred on the last value sent, not the last measured, so a slow drift still
    // gets out: after 3, the values 4 and 5 stay quiet and 6 is sent.
    if (rpm >= mLastPublished - kHysteresis && rpm <= mLastPublished + kHysteresis)
        return;
    publish(rpm);
    mLastPublished = rpm;
}

void CSpeedMsgHandler::publish(std::int32_t rpm)
{
    send(PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CURRENT_SPEED, new PARI::CVariant(rpm),
        new PARI::CVariant(std::int32_t { 0 }), new PARI::CVariant(std::int32_t { 9999 }))));
}

} // namespace UMS
