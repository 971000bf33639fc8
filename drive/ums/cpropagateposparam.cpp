/*
 * Publishes the shaft angle and a flag from the absolute position input, each when it changed or
 * mForce is set. A cyclic timer drives this while the shaft stands; drive state 1 stops the timer,
 * and another state starts it again.
 */
#include "drive/ums/cpropagateposparam.h"

#include "drive/ums/cwindowencodermanager.h"
#include "drive/ums/umstrace.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

namespace UMS {

CPropagatePosParam::CPropagatePosParam(CWindowEncoderManager& manager)
    : mManager(manager)
    , mAngle("Position (deg)", getPositionAngleArea(), 0.0F)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points != nullptr && points->hasIOPoint("eDI_AbsoluteMachinePosition"))
        mAbsolute = IOPI::asDigitalInput(points->getIOPoint("eDI_AbsoluteMachinePosition"));
    // The first values go out at once; the motor stands until told otherwise.
    publish();
    startTimerCyclic(kPeriodMs);
}

void CPropagatePosParam::onMessage(const MSGI::CMsgTimer&) { publish(); }

void CPropagatePosParam::publish()
{
    std::int32_t step = 0;
    const std::uint32_t size = mManager.getEncoderSize();
    // A size of 0 would break the division below. Step 90 of 360 gives 90 degrees.
    if (mManager.readEncoderPosition(step) && size != 0 && (step != mLastStep || mForce)) {
        const float angle = static_cast<float>(step) / static_cast<float>(size) * 360.0F;
        send(PARI::CParameterPtr(new PARI::CParameter(PARI::SRC_PPRINT_POSITION, new PARI::CVariant(angle))));
        mAngle.value = angle;
        mLastStep = step;
    }
    std::int32_t value = 0;
    // A change of bit 1 alone also sends the flag again, with its value unchanged.
    if (mAbsolute != nullptr && mAbsolute->getValue(value) && ((value & 3) != mLastBits || mForce)) {
        // Bit 0 is the flag the parameter carries; both are kept for the change test.
        send(PARI::CParameterPtr(new PARI::CParameter(PARI::SRC_PPRINT_1, new PARI::CVariant((value & 1) != 0))));
        mLastBits = value & 3;
    }
    // Cleared even if a read failed, so a forced send is tried once.
    mForce = false;
}

void CPropagatePosParam::onMessage(const UMSI::CMsgUMSDriveState& state)
{
    if (state.mState == 1) {
        stopTimer();
    } else if (!isArmed()) {
        startTimerCyclic(kPeriodMs);
    }
}

} // namespace UMS
