/*
 * Waits for a power failure and then runs the nested commands. Executing registers the command
 * with the observer; onPowerDown arrives on the observer's thread and only posts an event to the
 * relay, whose chart calls powerDownHere on the session's thread. The end of the nested commands,
 * or their absence, ends the command.
 */
#include "machine/pdoi/ccmdpdopowerdown.h"

#include "frame/mmu/ctypedevent.h"
#include "machine/pdoi/ipowerdownobserver.h"
#include "machine/pdoi/ipowerdownobservermgr.h"
#include "oxf/OMChart.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

namespace PDOI {

namespace {

    struct evPowerDownHere : MMU::CTypedEvent<evPowerDownHere, 1, 0, CCmdPDOPowerDown> {
        ZEL_EVENT(evPowerDownHere)
    };

    // Without a manager there is quietly no observer; a manager without an observer is asserted.
    // Callers must handle null in both cases.
    IPowerDownObserver* observer()
    {
        IPowerDownObserverMGR* manager = IPowerDownObserverMGR::getInstance();
        if (manager == nullptr)
            return nullptr;
        IPowerDownObserver* observer = manager->getPowerDownObserver();
        if (observer == nullptr)
            TCSI::assertFailed("ccmdpdopowerdown", __LINE__);
        return observer;
    }

} // namespace

// Carries the power-down over to the session's thread.
class CCmdPDOPowerDown::CRelay : public OMReactive {
public:
    CRelay(CCmdPDOPowerDown& command, OMThread* thread)
        : OMReactive(thread)
        , mCommand(command)
    {
        // The chart must exist before the behavior starts, because starting enters its initial
        // state.
        mChart.make(*this);
        startBehavior();
    }

private:
    struct Chart : OMChart<CRelay, Chart> {
        using OMChart::OMChart;
        class CRelay_ROOT : public Root {
        public:
            using Root::Root;
        };
        class CRelay_waiting : public Leaf {
        public:
            using Leaf::Leaf;
            OMTakeResult handleEvent(OMEvent& ev) override
            {
                if (ev.getId() != evPowerDownHere::kId)
                    return OMTakeResult::NotConsumed;
                o().mCommand.powerDownHere();
                return OMTakeResult::Consumed;
            }
        };
        CRelay_ROOT root { *this };
        CRelay_waiting waiting { *this, root, OMInitial };
    };

    CCmdPDOPowerDown& mCommand;
    OMChartPtr<Chart> mChart;
};

CCmdPDOPowerDown::CCmdPDOPowerDown() = default;

CCmdPDOPowerDown::~CCmdPDOPowerDown()
{
    // After a power-down the flag is already cleared and nothing is left to unregister.
    if (mRegistered)
        unregister();
}

void CCmdPDOPowerDown::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint32_t> priority("Priority", &mPriority, false);
    sink.addSimpleAttribute(priority);
    SERI::CComplexAttribute commands("Commands", mCommands.slot(), &CMDI::ICmdFactory::getInstance());
    sink.addComplexAttribute(commands);
}

void CCmdPDOPowerDown::doExecute()
{
    stopNested();
    // Made before the registration, since onPowerDown can come from another thread at once and
    // does nothing without a relay. A repeated execution uses the same one.
    if (!mRelay)
        mRelay = std::make_unique<CRelay>(*this, getSession()->getThread());
    if (IPowerDownObserver* target = observer()) {
        target->registerPowerDownCB(this);
        mRegistered = true;
    }
}

void CCmdPDOPowerDown::onCancel()
{
    cancelNested();
    unregister();
}

void CCmdPDOPowerDown::onNestedEnd(bool successful)
{
    // The nested commands may end after the command was cancelled; it must not report a result
    // then.
    if (!isRunning())
        return;
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdPDOPowerDown::onPowerDown()
{
    // The relay's queue is the only way to the session's thread, so a refused event means a lost
    // power-down and is asserted.
    if (mRelay && !mRelay->gen(new evPowerDownHere()))
        TCSI::assertFailed("ccmdpdopowerdown", __LINE__);
}

void CCmdPDOPowerDown::powerDownHere()
{
    // Told once: the observer takes no callbacks after a power-down.
    mRegistered = false;
    // The command may have been cancelled while the event was waiting in the queue.
    if (!isRunning())
        return;
    // False means that no nested command was started, so no onNestedEnd will follow and the
    // success is reported here.
    if (!runNested())
        notifySuccessful();
}

void CCmdPDOPowerDown::unregister()
{
    mRegistered = false;
    if (IPowerDownObserver* target = observer())
        target->unregisterPowerDownCB(this);
}

} // namespace PDOI
