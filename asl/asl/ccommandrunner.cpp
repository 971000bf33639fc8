/*
 * Runs foot commands one at a time, in the order they were added. The public methods only post
 * events, so the queue and the state change on the runner's own thread. An added command is stored
 * in a ring; idle takes the oldest one and posts an execute event, which leads to executing. The
 * command reports its result back to the runner, which either executes it again or returns to
 * idle, where the next waiting command is taken up.
 */
#include "asl/asl/ccommandrunner.h"

#include "asl/asl/aslevents.h"
#include "asl/asl/asltrace.h"
#include "asl/asl/cvsrcommand.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"

namespace ASL {

// ROOT { working { idle (initial), executing } (initial), terminationPrepared }
struct CCommandRunner::Chart : OMChart<CCommandRunner, Chart> {
    using OMChart::OMChart;

    class CCommandRunner_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CCommandRunner_working : public Composite {
    public:
        using Composite::Composite;
        // Starting to work means starting with an empty ring and no execute event counted as
        // posted.
        void entryAction() override { o().clearQueue(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled in the parent state, so it works from idle and from executing alike. The
            // state it leads to takes no further commands.
            if (ev.getId() == evASLDoPrepareTerminate::kId)
                return go(chart().terminationPrepared);
            return OMTakeResult::NotConsumed;
        }
    };

    class CCommandRunner_idle : public Leaf {
    public:
        using Leaf::Leaf;
        // Takes up a command that was stored while the previous one ran; with an empty ring
        // nothing happens.
        void entryAction() override { o().executeNext(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLAddToCmdList::kId: {
                auto& add = static_cast<evASLAddToCmdList&>(ev);
                o().store(add.command, add.callback);
                o().executeNext();
                return OMTakeResult::Consumed;
            }
            case evASLExecuteCommand::kId: {
                auto& run = static_cast<evASLExecuteCommand&>(ev);
                return go(chart().executing, [this, &run] {
                    // Cleared before the command starts, otherwise executeNext() would refuse
                    // every later command.
                    o().mExecutePosted = false;
                    // Retry counts start anew only here. The repeats in executing leave them
                    // alone, so the command can count its attempts across them.
                    run.command->resetRetryCounts();
                    run.command->execute(run.callback, &o());
                });
            }
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CCommandRunner_executing : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLAddToCmdList::kId: {
                auto& add = static_cast<evASLAddToCmdList&>(ev);
                // Only stored: the entry into idle starts it once the current command is finished.
                o().store(add.command, add.callback);
                return OMTakeResult::Consumed;
            }
            case evASLOnCommandFailed::kId: {
                auto& again = static_cast<evASLOnCommandFailed&>(ev);
                // The same command runs again with the same callback, ahead of those waiting in
                // the ring.
                return go(*this, [this, &again] { again.command->execute(again.callback, &o()); });
            }
            case evASLOnCommandTimeout::kId: {
                auto& again = static_cast<evASLOnCommandTimeout&>(ev);
                return go(*this, [this, &again] { again.command->execute(again.callback, &o()); });
            }
            case evASLOnCommandExecuted::kId:
                return go(chart().idle);
            case evASLOnCommandCancelled::kId:
                // A cancel drops the waiting commands too, whereas a finished command leaves them
                // for idle.
                return go(chart().idle, [this] { o().clearQueue(); });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CCommandRunner_terminationPrepared : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CCommandRunner_ROOT root { *this };
    CCommandRunner_working working { *this, root, OMInitial };
    CCommandRunner_idle idle { *this, working, OMInitial };
    CCommandRunner_executing executing { *this, working };
    CCommandRunner_terminationPrepared terminationPrepared { *this, root };
};

CCommandRunner::CCommandRunner(OMThread* thread)
    : OMReactive(thread)
{
    // The runner needs a thread other than the default one.
    ZEL_ASSERT(thread != nullptr && thread != OMThread::defaultThread());
    mChart.make(*this);
}

CCommandRunner::~CCommandRunner() = default;

void CCommandRunner::post(OMEvent* event)
{
    const bool posted = gen(event);
    // An event that is not accepted would leave the chart waiting for it, so this counts as a
    // program error.
    ZEL_ASSERT(posted);
}

void CCommandRunner::addCommand(CVsrCommand* command, IVSRFootCB* callback)
{
    post(new evASLAddToCmdList(command, callback));
}

void CCommandRunner::cancel() { post(new evASLOnCommandCancelled()); }

void CCommandRunner::prepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    post(new evASLDoPrepareTerminate(std::move(token)));
}

// The command is not needed, since only one runs at a time.
void CCommandRunner::onCommandExecuted(CVsrCommand*) { post(new evASLOnCommandExecuted()); }

void CCommandRunner::onCommandFailed(CVsrCommand* command, IVSRFootCB* callback)
{
    post(new evASLOnCommandFailed(command, callback));
}

void CCommandRunner::onCommandTimeout(CVsrCommand* command, IVSRFootCB* callback)
{
    post(new evASLOnCommandTimeout(command, callback));
}

// Also true while an execute event is posted but not yet handled.
bool CCommandRunner::isIdle() const { return mChart->idle.isActive(); }
bool CCommandRunner::isTerminationPrepared() const { return mChart->terminationPrepared.isActive(); }

std::uint16_t CCommandRunner::getWaitingCount() const
{
    // Adding kQueueSize keeps the difference from going negative once the write index has wrapped:
    // with write index 1 and read index kQueueSize - 1 the result is 2.
    return static_cast<std::uint16_t>((mWriteIndex + kQueueSize - mReadIndex) % kQueueSize);
}

void CCommandRunner::clearQueue()
{
    mQueue.fill(SEntry {});
    mWriteIndex = 0;
    mReadIndex = 0;
    mExecutePosted = false;
}

void CCommandRunner::store(CVsrCommand* command, IVSRFootCB* callback)
{
    // A full queue would overwrite the oldest waiting command.
    if (mQueue[mWriteIndex].command != nullptr) {
        trace(TCSI::eTraceError, "CCommandRunner: command queue full, command dropped");
        return;
    }
    mQueue[mWriteIndex] = SEntry { command, callback };
    mWriteIndex = static_cast<std::uint16_t>((mWriteIndex + 1) % kQueueSize);
}

void CCommandRunner::executeNext()
{
    // At most one execute event may be under way. With two, the second would arrive in executing,
    // which does not take it, and its command would be lost because its slot is already empty.
    if (mExecutePosted || mQueue[mReadIndex].command == nullptr)
        return;
    const SEntry entry = mQueue[mReadIndex];
    post(new evASLExecuteCommand(entry.command, entry.callback));
    // An empty slot is what store() takes as free and what the check above takes as nothing
    // waiting.
    mQueue[mReadIndex] = SEntry {};
    mReadIndex = static_cast<std::uint16_t>((mReadIndex + 1) % kQueueSize);
    mExecutePosted = true;
}

} // namespace ASL
