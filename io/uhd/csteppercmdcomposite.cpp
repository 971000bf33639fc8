/*
 * Turns the calls of the runner and the reports of the two sub-commands into events the composite
 * posts to itself, which a state chart answers one by one. The states look only at the kind of
 * event, so its meaning depends on the state: prepared is the runner's request in idle and the
 * first command's answer in preparingCmd1. The usual path is prepare, report prepared, wait for
 * the trigger, execute the first command, then prepare and execute the second. The callback moves
 * from the first command to the second between the two halves.
 */
#include "io/uhd/csteppercmdcomposite.h"

#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"

namespace UHD {

// ROOT { idle (initial),
//        active { preparingCmd1 (initial), cmd1Prepared, executingCmd1, preparingCmd2, executingCmd2 },
//        done }
struct CStepperCmdComposite::Chart : OMChart<CStepperCmdComposite, Chart> {
    using OMChart::OMChart;

    class CStepperCmdComposite_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CStepperCmdComposite_idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evStepperCmdPrepared::kId)
                return go(chart().preparingCmd1, [this] {
                    // The callback is set first, since a command may answer from within prepare().
                    o().mFirst->setCmdCB(&o());
                    o().mFirst->prepare();
                });
            return OMTakeResult::NotConsumed;
        }
    };

    // A failing sub-command ends the composite.
    class CStepperCmdComposite_active : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // None of the states inside takes this event, so a failure in any phase of either
            // command ends up here.
            if (ev.getId() == evStepperCmdFailed::kId)
                return go(chart().done, [this] { o().IStepperCmd::onFailed(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CStepperCmdComposite_preparingCmd1 : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // This is the first command's answer, and the only place where the composite reports
            // itself prepared. The second command's answer is kept inside.
            if (ev.getId() == evStepperCmdPrepared::kId)
                return go(chart().cmd1Prepared, [this] { o().IStepperCmd::onPrepared(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // The only state that answers the trigger. The callback set in idle still stands here, so
    // preparing again after a merge need not set it.
    class CStepperCmdComposite_cmd1Prepared : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evStepperCmdTriggered::kId)
                return go(chart().executingCmd1, [this] { o().mFirst->execute(); });
            // Prepared again after a merge.
            if (ev.getId() == evStepperCmdPrepared::kId)
                return go(chart().preparingCmd1, [this] { o().mFirst->prepare(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CStepperCmdComposite_executingCmd1 : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evStepperCmdDone::kId)
                return go(chart().preparingCmd2, [this] {
                    // The first command loses its callback before the second gets it; a late
                    // report from the first could not be told from one of the second.
                    o().mFirst->setCmdCB(nullptr);
                    o().mSecond->setCmdCB(&o());
                    o().mSecond->prepare();
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CStepperCmdComposite_preparingCmd2 : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The second one moves at once, without a trigger of its own.
            if (ev.getId() == evStepperCmdPrepared::kId)
                return go(chart().executingCmd2, [this] { o().mSecond->execute(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CStepperCmdComposite_executingCmd2 : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Only the second command's end is the end of the composite; the first one's leads to
            // preparingCmd2 instead.
            if (ev.getId() == evStepperCmdDone::kId)
                return go(chart().done, [this] { o().IStepperCmd::onDone(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // Nothing leads out of this state, so a late report or another prepare() has no effect and the
    // end is reported once.
    class CStepperCmdComposite_done : public Leaf {
    public:
        using Leaf::Leaf;
    };

    // Parents stand before their children, because members are built in this order and each child
    // is given its parent.
    CStepperCmdComposite_ROOT root { *this };
    CStepperCmdComposite_idle idle { *this, root, OMInitial };
    CStepperCmdComposite_active active { *this, root };
    CStepperCmdComposite_preparingCmd1 preparingCmd1 { *this, active, OMInitial };
    CStepperCmdComposite_cmd1Prepared cmd1Prepared { *this, active };
    CStepperCmdComposite_executingCmd1 executingCmd1 { *this, active };
    CStepperCmdComposite_preparingCmd2 preparingCmd2 { *this, active };
    CStepperCmdComposite_executingCmd2 executingCmd2 { *this, active };
    CStepperCmdComposite_done done { *this, root };
};

CStepperCmdComposite::CStepperCmdComposite(
    UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmd* first, UHDI::IStepperCmd* second, OMThread* thread)
    : OMReactive(thread)
    , IStepperCmd(trigger, nullptr)
    , mFirst(first)
    , mSecond(second)
{
    if (first == nullptr || second == nullptr)
        OSSI::assertFailed("uhd/csteppercmdcomposite", 37);
    if (thread == nullptr)
        OSSI::assertFailed("uhd/csteppercmdcomposite", 46);
    // Both sub-commands carry the composite's trigger. Merging relies on it: CStepperCmdCalibrate,
    // for one, merges only with a command that has the same trigger.
    if (mFirst != nullptr)
        mFirst->setTrigger(trigger);
    if (mSecond != nullptr)
        mSecond->setTrigger(trigger);
    // The chart has to exist before startBehavior() enters its initial state.
    mChart.make(*this);
    startBehavior();
}

CStepperCmdComposite::~CStepperCmdComposite()
{
    delete mFirst;
    delete mSecond;
}

// Only posts; the first command starts when the composite's thread handles the event, after this
// call has returned.
void CStepperCmdComposite::execute() { mTriggeredEvent.post(*this); }

void CStepperCmdComposite::prepare() { mPreparedEvent.post(*this); }

bool CStepperCmdComposite::mergeFrom(UHDI::IStepperCmd* newer)
{
    if (mFirst == nullptr || mSecond == nullptr)
        return false;
    // Another composite is first merged pair by pair, its first command into the first here and
    // its second into the second.
    if (auto* other = dynamic_cast<CStepperCmdComposite*>(newer)) {
        // The first keeps what it took over when the second does not merge.
        if (other->mFirst != nullptr && other->mSecond != nullptr && mFirst->mergeFrom(other->mFirst)
            && mSecond->mergeFrom(other->mSecond))
            return true;
    }
    // Offered to the first command and, only if that declines, to the second, so at most one of
    // them takes it.
    return mFirst->mergeFrom(newer) || mSecond->mergeFrom(newer);
}

std::int32_t CStepperCmdComposite::getTargetPosition() const
{
    // The axis ends where the second command takes it.
    return mSecond != nullptr ? mSecond->getTargetPosition() : 0;
}

std::int32_t CStepperCmdComposite::getCalculatedTime() const
{
    // The commands run one after the other, so 3000 and 4500 make 7500.
    return (mFirst != nullptr ? mFirst->getCalculatedTime() : 0)
        + (mSecond != nullptr ? mSecond->getCalculatedTime() : 0);
}

bool CStepperCmdComposite::isQuiet() const
{
    // One quiet sub-command is enough to make the whole composite quiet.
    return (mFirst != nullptr && mFirst->isQuiet()) || (mSecond != nullptr && mSecond->isQuiet());
}

void CStepperCmdComposite::abortMotion()
{
    // Both are told, whichever is moving. The state does not change here; that takes a report from
    // a sub-command.
    if (mFirst != nullptr)
        mFirst->abortMotion();
    if (mSecond != nullptr)
        mSecond->abortMotion();
}

// Reports are posted because a sub-command may send them from within its prepare() or execute(),
// while the transition that called it is still under way.
void CStepperCmdComposite::onCmdDone() { mDoneEvent.post(*this); }

void CStepperCmdComposite::onCmdFailed() { mFailedEvent.post(*this); }

void CStepperCmdComposite::onCmdPrepared() { mPreparedEvent.post(*this); }

OMTakeResult CStepperCmdComposite::consumeEvent(OMEvent& ev)
{
    // Done before the chart sees the event, since handling it can cause the same kind to be posted
    // again: in idle, a prepared event calls the first command's prepare(), whose answer is again
    // a prepared event.
    mDoneEvent.take(ev);
    mFailedEvent.take(ev);
    mPreparedEvent.take(ev);
    mTriggeredEvent.take(ev);
    return OMReactive::consumeEvent(ev);
}

} // namespace UHD
