/*
 * Decides whether one condition item holds, from the overlift input and the presser-foot stepper's
 * position. setOverlift, the two condition messages and the parameter message are turned into
 * events, which take() runs through the statechart at once. The item holds in idle and its
 * sub-states; an overlift counts only once the foot is down. Entry and exit actions of the chart
 * call publish, which sends the item's state. After a violation, the way back to idle needs both
 * the end of the overlift and a user confirmation, in either order.
 */
#include "axes/pfpng1/cpfpconditioncontroller.h"

#include "frame/mmu/ctypedevent.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <initializer_list>

namespace PFPNG1 {

namespace {

    // The events share this form; the id is a template argument, so kId can serve as a case label
    // in the chart below.
    template <class Derived, OMEventId Id> using CEvent = MMU::CTypedEvent<Derived, Id, 0, CPFPConditionController>;

#define PFP_CONDITION_EVENT(Name, Id)                                                                                  \
    class Name##_CPFPConditionController_Event : public CEvent<Name##_CPFPConditionController_Event, Id> {             \
    public:                                                                                                            \
        ZEL_EVENT(Name##_CPFPConditionController_Event)                                                                \
    };

    PFP_CONDITION_EVENT(toInOverlift, 31000)
    PFP_CONDITION_EVENT(toOutOverlift, 31001)
    PFP_CONDITION_EVENT(toPresserfootDown, 31002)
    PFP_CONDITION_EVENT(toPresserfootRaised, 31003)
    PFP_CONDITION_EVENT(toStepperMoving, 31004)
    PFP_CONDITION_EVENT(toUserConfirmation, 31005)
    PFP_CONDITION_EVENT(toViolated, 31006)

#undef PFP_CONDITION_EVENT

    using evIn = toInOverlift_CPFPConditionController_Event;
    using evOut = toOutOverlift_CPFPConditionController_Event;
    using evDown = toPresserfootDown_CPFPConditionController_Event;
    using evRaised = toPresserfootRaised_CPFPConditionController_Event;
    using evMoving = toStepperMoving_CPFPConditionController_Event;
    using evConfirmed = toUserConfirmation_CPFPConditionController_Event;
    using evViolated = toViolated_CPFPConditionController_Event;

} // namespace

// ROOT { idle (initial) { down (initial), moving, raised, moving_overlift, raised_overlift },
//        overlift, violated, needConfirmation }
struct CPFPConditionController::Chart : OMChart<CPFPConditionController, Chart> {
    using OMChart::OMChart;

    class CPFPConditionController_ROOT : public Root {
    public:
        using Root::Root;
    };

    // The item holds in every sub-state.
    class CPFPConditionController_idle : public Composite {
    public:
        using Composite::Composite;
        // Changes between the sub-states stay inside idle and send nothing; only crossing its
        // border does. Leaving sends "not fulfilled" without asking for a confirmation.
        void entryAction() override { o().publish(true, false); }
        void exitAction() override { o().publish(false, false); }
    };

    class CPFPConditionController_down : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            // The foot is down, so the overlift counts at once: this leaves idle and the item
            // stops holding.
            case evIn::kId:
                return go(chart().overlift);
            case evMoving::kId:
                return go(chart().moving);
            case evRaised::kId:
                return go(chart().raised);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CPFPConditionController_moving : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evDown::kId:
                return go(chart().down);
            // Still inside idle: an overlift during a move is only remembered, and takes effect
            // when the foot arrives down.
            case evIn::kId:
                return go(chart().movingOverlift);
            case evRaised::kId:
                return go(chart().raised);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CPFPConditionController_raised : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evDown::kId:
                return go(chart().down);
            // Only noted while the foot is up; from raisedOverlift a move and then an arrival are
            // needed to reach overlift.
            case evIn::kId:
                return go(chart().raisedOverlift);
            case evMoving::kId:
                return go(chart().moving);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CPFPConditionController_moving_overlift : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            // The foot arrives down with the overlift still on, so idle is left here.
            case evDown::kId:
                return go(chart().overlift);
            case evRaised::kId:
                return go(chart().raisedOverlift);
            case evOut::kId:
                return go(chart().moving);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // A raised stepper that reports down without moving first is no
    // arrival: ignored.
    class CPFPConditionController_raised_overlift : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evMoving::kId:
                return go(chart().movingOverlift);
            case evOut::kId:
                return go(chart().raised);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Keeps the state sent on leaving idle.
    class CPFPConditionController_overlift : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            // Only this state acts on a reported violation; in the others the event is not
            // consumed.
            case evViolated::kId:
                return go(chart().violated);
            case evOut::kId:
                // Stepper events are not handled in overlift, so idle starts again in down, its
                // initial sub-state.
                return go(chart().idle);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CPFPConditionController_violated : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Replaces the state sent on leaving idle with one that asks for the user;
        // needConfirmation sends nothing itself, so this state stands there too.
        void entryAction() override { o().publish(false, true); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evOut::kId:
                return go(chart().needConfirmation);
            // Too early while the foot is still overlifted.
            case evConfirmed::kId:
                return go(chart().overlift);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CPFPConditionController_needConfirmation : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evIn::kId:
                // A new overlift before the confirmation goes back to violated, whose entry asks
                // again.
                return go(chart().violated);
            case evConfirmed::kId:
                // Entering idle publishes the item as fulfilled and starts in down.
                return go(chart().idle);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Parents come before their children, since each state is built with a reference to its
    // parent. OMInitial marks where a parent starts: root in idle, idle in down.
    CPFPConditionController_ROOT root { *this };
    CPFPConditionController_idle idle { *this, root, OMInitial };
    CPFPConditionController_down down { *this, idle, "down", OMInitial };
    CPFPConditionController_moving moving { *this, idle, "moving" };
    CPFPConditionController_raised raised { *this, idle, "raised" };
    CPFPConditionController_moving_overlift movingOverlift { *this, idle, "moving_overlift" };
    CPFPConditionController_raised_overlift raisedOverlift { *this, idle, "raised_overlift" };
    CPFPConditionController_overlift overlift { *this, root, "overlift" };
    CPFPConditionController_violated violated { *this, root, "violated" };
    CPFPConditionController_needConfirmation needConfirmation { *this, root, "needConfirmation" };
};

CPFPConditionController::CPFPConditionController(OMThread* thread)
    : OMReactive(thread)
{
    // The chart exists before the parameter is listened to; the destructor ends that listening.
    mChart.make(*this);
    listenToParameter(PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION, true);
}

CPFPConditionController::~CPFPConditionController()
{
    listenToParameter(PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION, false);
}

void CPFPConditionController::setOverlift(bool overlift)
{
    if (overlift) {
        evIn ev;
        take(ev);
    } else {
        evOut ev;
        take(ev);
    }
}

void CPFPConditionController::onMessage(const CCVI::CMsgCCVConditionItemUserConfirmed& message)
{
    // Confirmations of other condition items come as the same message class and are passed over.
    if (message.mItemId != kConditionItem)
        return;
    evConfirmed ev;
    take(ev);
}

void CPFPConditionController::onMessage(const CCVI::CMsgCCVConditionItemViolated& message)
{
    if (message.mItemId != kConditionItem)
        return;
    evViolated ev;
    take(ev);
}

void CPFPConditionController::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull() || parameter->getId() != PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION)
        return;
    // Only the temporary layer is read; a missing or empty value there means that the stepper is
    // moving.
    PARI::CVariant* value = parameter.hasValue() ? parameter->getValue(PARI::LAYER_TEMP) : nullptr;
    if (value == nullptr || value->isEmpty()) {
        evMoving ev;
        take(ev);
        return;
    }
    // A value of another kind says nothing about the stepper.
    if (!value->isNumeric())
        return;
    // Integer values are accepted too. Zero and below count as down, so 0 gives evDown and 0.5
    // gives evRaised.
    const float mm = value->isFloat() ? value->getFloat() : static_cast<float>(value->getInt());
    if (mm > 0.0F) {
        evRaised ev;
        take(ev);
    } else {
        evDown ev;
        take(ev);
    }
}

// Looks only at leaves, so idle itself is never named: within it the result is the active
// sub-state, such as "moving_overlift". Without an active leaf the result is the empty text.
const char* CPFPConditionController::getStateName() const
{
    const Chart& c = *mChart;
    const std::initializer_list<const Chart::NamedLeaf*> states { &c.down, &c.moving, &c.raised, &c.movingOverlift,
        &c.raisedOverlift, &c.overlift, &c.violated, &c.needConfirmation };
    for (const Chart::NamedLeaf* state : states)
        if (state->isActive())
            return state->mName;
    return "";
}

void CPFPConditionController::publish(bool fulFilled, bool needsUserConfirmation)
{
    CCVI::CMsgCCVConditionItemStateChanged::Sender::send(kConditionItem, fulFilled, needsUserConfirmation);
}

// dispatchNow works on the event before returning, which is why callers can keep it on the stack.
// Earlier inputs are dropped, not queued: after a setOverlift(true) before the start the chart
// still begins in down.
void CPFPConditionController::take(OMEvent& ev)
{
    // Inputs before the start have nothing to change.
    if (isBehaviorStarted())
        dispatchNow(ev);
}

} // namespace PFPNG1
