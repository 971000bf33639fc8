/*
 * Binds a receiving object to the framework thread that builds it and carries its messages there
 * as events. deliver() wraps a message in an event and posts it to the object's sink; the sink's
 * thread later hands it to consumeEvent(), which runs the handler. A timer tick takes the same
 * path in the timer's own event. When the queue refuses a post, the loss is traced and asserted,
 * and the caller gets false.
 */
#include "messaging/msgi/imsgreceiverthread.h"

#include "frame/thm/cthreadmgr.h"
#include "messaging/msgi/evmsgireceive.h"
#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/msgi/imsgreceiver.h"
#include "messaging/msgi/msgiassert.h"
#include "messaging/msgi/runtimeclassname.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMReactive.h"
#include "oxf/OMThread.h"

namespace MSGI {

// Never started; it only consumes.
class IMsgReceiverThread::CAutomaton : public OMReactive {
public:
    explicit CAutomaton(OMThread* thread);
    ~CAutomaton() override;

    // Queues the message for the receiver; false when the thread's queue
    // refused it (two FatalError lines, an assertion, and the reference
    // taken for the queue is given back).
    bool deliver(IMessage& message, IMsgReceiver& receiver);
    // The same for a timer's own tick event, which holds no reference.
    bool deliver(evMSGITimerTick& tick);
    OMTakeResult consumeEvent(OMEvent& event) override;

private:
    void reportRefused(const IMessage& message);
};

namespace {

    THM::CThreadMGR* threadManager()
    {
        return THM::CThreadMGR::hasInstance() ? THM::CThreadMGR::getInstance() : nullptr;
    }

} // namespace

IMsgReceiverThread::CAutomaton::CAutomaton(OMThread* thread)
    : OMReactive(thread)
{
}

IMsgReceiverThread::CAutomaton::~CAutomaton() = default;

bool IMsgReceiverThread::CAutomaton::deliver(IMessage& message, IMsgReceiver& receiver)
{
    // Taken before gen(), because the receiver's thread may consume the event and release the
    // message before gen() returns.
    message.addRef();
    if (gen(new evMSGIReceive(&message, &receiver)))
        return true;
    // Refused: the framework has disposed of the event, whose destructor gave
    // the reference back. The message is lost for this receiver only.
    reportRefused(message);
    return false;
}

bool IMsgReceiverThread::CAutomaton::deliver(evMSGITimerTick& tick)
{
    if (gen(&tick))
        return true;
    reportRefused(*tick.getMessage());
    return false;
}

void IMsgReceiverThread::CAutomaton::reportRefused(const IMessage& message)
{
    TCSI::CTraceArea& area = traceArea();
    if (area.isEnabled(TCSI::eTraceFatalError)) {
        std::string threadName = "???";
        OMThread* thread = getThread();
        if (THM::CThreadMGR* manager = threadManager(); manager != nullptr && thread != nullptr)
            threadName = manager->getThreadName(thread->getOsThreadId());
        {
            // The inner block closes this line before the next one is opened.
            auto line = area.openLine(TCSI::eTraceFatalError, TCSI::eKindDefault);
            line->writeText("Eventqueue of MsgReceiverThread: ").writeString(threadName).writeText(" is FULL!");
        }
        auto line = area.openLine(TCSI::eTraceFatalError, TCSI::eKindDefault);
        line->writeText("Cant send Msg: ").writeText(message.getClassName());
    }
    reportAssertion("imsgreceiverthread", 59);
}

OMTakeResult IMsgReceiverThread::CAutomaton::consumeEvent(OMEvent& event)
{
    if (event.getId() == evMSGITimerTick::kId) {
        auto& tick = static_cast<evMSGITimerTick&>(event);
        if (IMessage* message = tick.getMessage())
            message->handleBy(*tick.getReceiver());
        return OMTakeResult::Consumed;
    }
    if (event.getId() != evMSGIReceive::kId)
        return OMReactive::consumeEvent(event);
    auto& receive = static_cast<evMSGIReceive&>(event);
    if (IMessage* message = receive.getMessage()) {
        // Also when the receiver detached after the message was queued.
        message->handleBy(*receive.getReceiver());
        // Must follow the handler: this may be the last reference, and the message may go back to
        // its pool with it.
        receive.releaseMessage();
    }
    return OMTakeResult::Consumed;
}

namespace {

    // Per thread, so a scope on one thread leaves receivers built on others bound as usual.
    thread_local bool tUnbound = false;

} // namespace

IMsgReceiverThread::CUnboundScope::CUnboundScope()
    : mOuter(tUnbound)
{
    tUnbound = true;
}

// Restores the former value instead of false: when an inner scope closes inside an outer one,
// receivers stay unbound until the outer one closes too.
IMsgReceiverThread::CUnboundScope::~CUnboundScope() { tUnbound = mOuter; }

IMsgReceiverThread::IMsgReceiverThread()
{
    if (tUnbound) {
        // A sink is made even without a thread, so the methods that use mSink need no null check.
        // The priority stays at 255.
        mSink = std::make_unique<CAutomaton>(nullptr);
        return;
    }
    std::uint32_t osThreadId = OMOSFactory::instance()->getCurrentThreadId();
    THM::CThreadMGR* manager = threadManager();
    if (manager != nullptr)
        mThread = manager->findThread(osThreadId);
    // The assertion does not stop construction: the sink is still made, on the main thread or on
    // none, and the priority stays unknown. In the else branch manager cannot be null, since only
    // a look-up through it sets mThread.
    if (mThread == nullptr || mThread == OMThread::defaultThread()) {
        reportAssertion("imsgreceiverthread", 89);
    } else {
        mPriority = manager->getPriorityOfThread(osThreadId);
    }
    mSink = std::make_unique<CAutomaton>(mThread);
}

// Defined here because destroying mSink needs the complete CAutomaton.
IMsgReceiverThread::~IMsgReceiverThread() = default;

const std::string& IMsgReceiverThread::getName() const
{
    // The first call fixes the name. Made from a base's constructor it would fix that base's name,
    // as typeid sees only the part built so far.
    std::call_once(mNameOnce, [this] { mName = runTimeClassName(typeid(*this)); });
    return mName;
}

void IMsgReceiverThread::setThread(OMThread* thread)
{
    if (thread == nullptr || thread == OMThread::defaultThread()) {
        reportAssertion("imsgreceiverthread", 130);
        return;
    }
    if (mSink->getThread() != thread)
        mSink->setThread(thread);
    mThread = thread;
}

void IMsgReceiverThread::setHandlesInNestedLoops(bool on) { mSink->setTakesEventsInOwnSteps(on); }

bool IMsgReceiverThread::lessByPriority(const IMsgReceiverThread* a, const IMsgReceiverThread* b)
{
    if (a == nullptr || b == nullptr) {
        reportAssertion("imsgreceiverthread", 122);
        return false;
    }
    // Must stay strict: std::stable_sort requires equal elements to compare false both ways, which
    // <= would violate.
    return a->mPriority < b->mPriority;
}

bool IMsgReceiverThread::deliver(IMessage& message, IMsgReceiver& receiver)
{
    return mSink->deliver(message, receiver);
}

bool IMsgReceiverThread::deliver(evMSGITimerTick& tick) { return mSink->deliver(tick); }

void IMsgReceiverThread::withdraw(evMSGITimerTick& tick) { mSink->withdraw(tick); }

} // namespace MSGI
