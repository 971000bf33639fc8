/*
 * Turns counts from the length sensor into a current length and hands it to the operations, with a
 * small state chart deciding whether a reading is used. Switching on, switching off and readings
 * are dispatched as events at once, while the wait for a foot is posted to the queue. The
 * transitions into and out of the active state tell the bus, the controller and the updater.
 * Conversion in both directions shares mResolution, which is read again from the published
 * parameter before each use.
 */
#include "swc/swc/cswclmssensorcb.h"

#include "frame/bti/numerichelpers.h"
#include "frame/mmu/ctypedevent.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/cswclmsupdater.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/iswcoperations.h"
#include "swc/swc/swcevents.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <cmath>
#include <string>

namespace SWC {

// Carries a reading into the chart, so that the current state decides whether it is used.
class toLMSSensorValueChanged_CSwcLMSSensorCB_Event
    : public MMU::CTypedEvent<toLMSSensorValueChanged_CSwcLMSSensorCB_Event, 31000, 0, CSwcLMSSensorCB> {
public:
    ZEL_EVENT(toLMSSensorValueChanged_CSwcLMSSensorCB_Event)
    toLMSSensorValueChanged_CSwcLMSSensorCB_Event(std::int32_t aValue, bool aAbsolute)
        : value(aValue)
        , absolute(aAbsolute)
    {
    }
    std::int32_t value;
    bool absolute;
};

// For events without data. The ids must differ from each other and from the 31000 above, since the
// handlers tell events apart by kId alone.
#define ZEL_SWC_LMS_SENSOR_EVENT(name, id)                                                                             \
    class name##_CSwcLMSSensorCB_Event                                                                                 \
        : public MMU::CTypedEvent<name##_CSwcLMSSensorCB_Event, id, 0, CSwcLMSSensorCB> {                              \
    public:                                                                                                            \
        ZEL_EVENT(name##_CSwcLMSSensorCB_Event)                                                                        \
    };

ZEL_SWC_LMS_SENSOR_EVENT(toSwcLmsSensorOff, 31001)
ZEL_SWC_LMS_SENSOR_EVENT(toSwcLmsSensorOn, 31002)

#undef ZEL_SWC_LMS_SENSOR_EVENT

// ROOT { working (initial) { inactive (initial), waitForLmsPresserFootNotification, active } }
struct CSwcLMSSensorCB::Chart : OMChart<CSwcLMSSensorCB, CSwcLMSSensorCB::Chart> {
    using OMChart::OMChart;

    class CSwcLMSSensorCB_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CSwcLMSSensorCB_working : public Composite {
    public:
        using Composite::Composite;
    };

    // Off, or waiting for the LMS foot: an on-request switches it on.
    class CSwcLMSSensorCB_off : public Leaf {
    public:
        // One class serves two states; the flag marks the instance that waits and selects which of
        // the two later events it takes.
        CSwcLMSSensorCB_off(Chart& chart, OMState& parent, bool waiting, OMInitialMark mark = {})
            : Leaf(chart, parent, mark)
            , mWaiting(waiting)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toSwcLmsSensorOn_CSwcLMSSensorCB_Event::kId)
                return go(chart().active, [this] { o().switchOn(true); });
            // Only the inactive state takes the wait request. One that arrives while the sensor is
            // active is not consumed, so it cannot switch the sensor off.
            if (!mWaiting && ev.getId() == evSwcWaitForLmsPresserFootIsPossible::kId)
                return go(chart().waitForLmsPresserFootNotification);
            // No switchOn(false) here, because the sensor has not been switched on while waiting.
            if (mWaiting && ev.getId() == toSwcLmsSensorOff_CSwcLMSSensorCB_Event::kId)
                return go(chart().inactive);
            return OMTakeResult::NotConsumed;
        }

    private:
        bool mWaiting;
    };

    class CSwcLMSSensorCB_active : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toSwcLmsSensorOff_CSwcLMSSensorCB_Event::kId)
                return go(chart().inactive, [this] { o().switchOn(false); });
            // No other state takes readings, so one that arrives while the sensor is off or
            // waiting changes no length. The id check is also what makes the cast below valid.
            if (ev.getId() == toLMSSensorValueChanged_CSwcLMSSensorCB_Event::kId) {
                const auto& value = static_cast<const toLMSSensorValueChanged_CSwcLMSSensorCB_Event&>(ev);
                o().calcLMSValue(value.value, value.absolute);
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    // Members are constructed in the order declared and each state is given its parent, so root
    // has to stand before working, and working before the three leaves.
    CSwcLMSSensorCB_ROOT root { *this };
    CSwcLMSSensorCB_working working { *this, root, OMInitial };
    CSwcLMSSensorCB_off inactive { *this, working, false, OMInitial };
    CSwcLMSSensorCB_off waitForLmsPresserFootNotification { *this, working, true };
    CSwcLMSSensorCB_active active { *this, working };
};

CSwcLMSSensorCB::CSwcLMSSensorCB(ISewingController& controller, OMThread* thread)
    : OMReactive(thread)
    , mController(controller)
{
    mChart.make(*this);
}

// Defined here because the chart's type is complete only in this file.
CSwcLMSSensorCB::~CSwcLMSSensorCB() = default;

bool CSwcLMSSensorCB::startBehavior()
{
    if (OMReactive::startBehavior())
        return true;
    traceText(TCSI::eTraceWarning, " CSwcLMSSensorCB::startBehavior() failed !!!");
    return false;
}

bool CSwcLMSSensorCB::isActive() const { return mChart->active.isActive(); }

bool CSwcLMSSensorCB::isWaitingForPresserFoot() const { return mChart->waitForLmsPresserFootNotification.isActive(); }

void CSwcLMSSensorCB::receiveEvSwcActivateLmsSensor()
{
    // The foot among the pattern's recommended or alternative feet.
    const bool found = CSWCHelper::isLmsPresserFootPossible();
    // Switching on is dispatched before this returns. The wait request is only queued, so
    // isWaitingForPresserFoot() can still be false right after the call.
    if (found)
        toSwcLmsSensorOn();
    else
        postEvent<evSwcWaitForLmsPresserFootIsPossible>(*this);
}

void CSwcLMSSensorCB::receiveEvSwcLmsPresserFootIsPossibleSignaled()
{
    postEvent<evSwcLmsPresserFootIsPossibleSignaled>(*this);
}

void CSwcLMSSensorCB::readResolution()
{
    const PARI::CParameterPtr resolution = PARI::getParameter(PARI::SEW_LMS_TOOL_RESOLUTION);
    const PARI::CVariant* value
        = resolution.isNull() || !resolution.hasValue() ? nullptr : resolution->getValue(PARI::LAYER_TEMP);
    // A resolution that is not positive would divide by zero: the last one stays.
    if (value != nullptr && value->isNumeric() && value->getInt() > 0)
        mResolution = value->getInt();
}

// The reverse of calcLMSValue: with a resolution of 50, a length of 10.0 becomes 10000 / 50 = 200.
// The integer division drops the remainder, so 10.04 gives 200 as well.
std::int32_t CSwcLMSSensorCB::convertLMSSensorValue(float length)
{
    readResolution();
    // The sensor's length may be any number: held to what 32 bits hold.
    return BTI::saturatedInt32(static_cast<double>(length) * 1000.0) / mResolution;
}

// Each call is reported as a failed assertion, yet the value is still delivered. It goes past the
// chart, so the sensor need not be active.
void CSwcLMSSensorCB::setAbsoluteLMSValue(std::int32_t value)
{
    TCSI::assertFailed("swc/cswclmssensorcb", __LINE__);
    calcLMSValue(value, true);
}

void CSwcLMSSensorCB::toLMSSensorValueChanged(std::int32_t value, bool absolute)
{
    // The event lives on the stack, so it has to be handled before this method returns; a queue
    // would be left with a dead object.
    toLMSSensorValueChanged_CSwcLMSSensorCB_Event trigger(value, absolute);
    dispatchNow(trigger);
}

void CSwcLMSSensorCB::toSwcLmsSensorOff()
{
    toSwcLmsSensorOff_CSwcLMSSensorCB_Event trigger;
    dispatchNow(trigger);
}

void CSwcLMSSensorCB::toSwcLmsSensorOn()
{
    toSwcLmsSensorOn_CSwcLMSSensorCB_Event trigger;
    dispatchNow(trigger);
}

void CSwcLMSSensorCB::switchOn(bool on)
{
    // The message and the controller's flag go out whether or not there is an updater, which is
    // told last and only if an instance exists.
    LMSI::CMsgLMSActivate::CMsgLMSActivateSender::send(on);
    mController.setMyWaitForLMS(on);
    if (!CSwcLMSUpdater::hasInstance())
        return;
    if (on)
        CSwcLMSUpdater::getInstance()->toSwcActivateLms();
    else
        CSwcLMSUpdater::getInstance()->toSwcDeactivateLms();
}

// With a resolution of 50, a count of 200 gives 50 * 200 / 1000 = 10.0. Products above 16777216
// may be rounded, since a float cannot hold every whole number beyond that.
void CSwcLMSSensorCB::calcLMSValue(std::int32_t value, bool absolute)
{
    readResolution();
    // Formed in 64 bits: a delta from the bus may be any 32-bit count.
    const float length = static_cast<float>(static_cast<std::int64_t>(mResolution) * value) / 1000.0F;
    PARI::CParameterPtr parameter(new PARI::CParameter(PARI::SEW_LMS_CURRENT_LENGTH, new PARI::CVariant(length)));
    // The same parameter stands for a length or for a change of it: a count of 200 at resolution
    // 50 is delivered as the new value 10.0 or as an increment of 10.0. Without operations the
    // length is dropped.
    if (mOperations != nullptr) {
        if (absolute)
            mOperations->deliverParameterChange(parameter);
        else
            mOperations->deliverParameterIncrement(parameter);
    }
    // Called after any delivery, and also when there are no operations, so the controller hears of
    // each reading that gets this far.
    mController.valueFromLMSReceived();
}

} // namespace SWC
