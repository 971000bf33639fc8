#include "frame/thm/cthreadstartprobe.h"

#include <memory>

#include "frame/mmu/ctypedevent.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMReactive.h"
#include "oxf/OMThread.h"

namespace THM {

namespace {

    // Consumes the one event on the thread, signals and lets the framework
    // delete it after that step. The flag is shared with the waiter, so
    // whichever lets go last deletes it.
    class CProbe : public OMReactive {
    public:
        CProbe(OMThread* thread, std::shared_ptr<OMOSEventFlag> running)
            : OMReactive(thread)
            , mRunning(std::move(running))
        {
            setDeleteOnTerminate(true);
        }

        OMTakeResult consumeEvent(OMEvent& /*ev*/) override
        {
            markTerminated();
            mRunning->signal();
            return OMTakeResult::Consumed;
        }

    private:
        std::shared_ptr<OMOSEventFlag> mRunning;
    };

    // The probe's one event, in the probe's own id space.
    class evProbe : public MMU::CTypedEvent<evProbe, 1, 0, CProbe> {
    public:
        ZEL_EVENT(evProbe)
    };

} // namespace

void CThreadStartProbe::waitUntilRunning(OMThread& thread)
{
    if (thread.getOsThreadId() != 0 || !thread.isStarted() || OMThread::current() == &thread)
        return;
    std::shared_ptr<OMOSEventFlag> running(OMOSFactory::instance()->createEventFlag());
    auto* probe = new CProbe(&thread, running);
    if (probe->gen(new evProbe()))
        running->wait(-1);
    else
        delete probe;
}

} // namespace THM
