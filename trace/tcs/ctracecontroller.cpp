/*
 * Runs the PC trace link as a state chart on one thread and routes trace records by the state of
 * that link. Port callbacks and other threads post events; the chart takes them, answers monitor
 * requests and moves between starting, disconnected and connected. Record sinks lead to the trace
 * port while the link is up and no failure event waits, otherwise into the log. drain() and
 * logSnapshot() let other threads wait for flags the chart signals, and the destructor lets those
 * threads out before it takes down the ports and the log controllers.
 */
#include "trace/tcs/ctracecontroller.h"

#include "frame/bti/itypedreader.h"
#include "frame/bti/itypedwriter.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/spdi/iprotokollport.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "trace/tcs/clogcontroller.h"
#include "trace/tcs/clogtofilecontroller.h"
#include "trace/tcs/clogtofilewriter.h"
#include "trace/tcs/clogwriter.h"
#include "trace/tcs/tcsevents.h"
#include "trace/tcs/tcstrace.h"
#include "trace/tcsi/cobservablesadmin.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/ctracewriter.h"

#include <atomic>
#include <string>
#include <thread>

namespace TCS {

using Controller = CTraceController;

namespace {
    constexpr const char* kStarLine = "*********************************************************";
    constexpr const char* kBannerStart = "*** Trace Log File                                    ***\n";
    constexpr const char* kBannerEnd = "*** Trace Log End                                     ***\n";

    // Set while an assertion report is being posted, by whichever thread: an
    // assertion raised by the posting itself (or by another thread meanwhile)
    // is dropped instead of recursing.
    constinit std::atomic<bool> gPostingAssertion { false };
} // namespace

// ROOT { Working { newStarting (initial, 2 s), Disconnected, Connected } }
struct CTraceController::Chart : OMChart<CTraceController, Chart> {
    using OMChart::OMChart;

    class CTraceController_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Takes what the inner states leave over, so that drains, snapshots and assertions are served
    // whether the link is up or not.
    class CTraceController_Working : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override;
    };

    // Waits for the PC's first request; without one the link counts as down.
    class CTraceController_newStarting : public Leaf {
    public:
        using Leaf::Leaf;
        // Until Working has taken this event there is no log-to-file controller, and lines opened
        // for trace files are discarded.
        void entryAction() override { o().gen(new evTCSInitLogToFileController()); }
        unsigned timeoutMs() const override { return Controller::kStartWaitMs; }
        OMTakeResult onTimeout() override { return go(chart().disconnected); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The request that brings the link up is answered as well: handleRequest() runs with
            // the transition, so its datagram is not left in the port. A connection failure is not
            // taken here; Working swallows it and the start wait goes on.
            if (ev.getId() == evTCSMonitorReceived::kId)
                return go(chart().connected, [this] { o().handleRequest(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CTraceController_Disconnected : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            // Levels set by requests of the PC do not outlast the link.
            TCSI::resetAllTraceLevels();
            // Nobody can ask for the configuration report over a link that is down, so a thread in
            // waitForLinkReport() is let go now instead of after its full 2000 ms.
            o().mLinkReport->signal();
            o().mConnected.store(false, std::memory_order_release);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evTCSMonitorReceived::kId)
                return go(chart().connected, [this] { o().handleRequest(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CTraceController_Connected : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            // A failure event already in the queue will lead to Disconnected next, so the banner
            // and dump are not spent on a link that has failed.
            if (!Controller::isFailureWaiting())
                o().sendBannerAndDump();
            // Set after the dump, so that records opened meanwhile still go to the log and not
            // between the two banners.
            o().mConnected.store(true, std::memory_order_release);
        }
        OMTakeResult handleEvent(OMEvent& ev) override;
    };

    // A parent state is declared before its children, as they take a reference to it when they are
    // built.
    CTraceController_ROOT root { *this };
    CTraceController_Working working { *this, root, OMInitial };
    CTraceController_newStarting newStarting { *this, working, OMInitial };
    CTraceController_Disconnected disconnected { *this, working };
    CTraceController_Connected connected { *this, working };
};

OMTakeResult CTraceController::Chart::CTraceController_Working::handleEvent(OMEvent& ev)
{
    switch (ev.getId()) {
    // Without a link the assertion is recorded in the log and no reply goes to the PC.
    case evTCSAssertionFailed::kId: {
        auto& a = static_cast<evTCSAssertionFailed&>(ev);
        o().mLogController->recordAssertion(a.threadId, a.file, a.line);
        return OMTakeResult::Consumed;
    }
    case evTCSInitLogToFileController::kId:
        o().initLogToFileController();
        return OMTakeResult::Consumed;
    case evTCSDrain::kId:
        o().mLogController->drainLog();
        // Signalled after the log is drained, since the thread in drain() takes the flag as the
        // end of that work.
        o().mDrained->signal();
        return OMTakeResult::Consumed;
    case evTCSLogSnapshot::kId: {
        auto& s = static_cast<evTCSLogSnapshot&>(ev);
        if (s.entries != nullptr)
            o().mLogController->snapshot(*s.entries);
        // Given for a null pointer too. The entries belong to the thread waiting in logSnapshot(),
        // so they must be filled before this signal lets it go on.
        o().mSnapshotDone->signal();
        return OMTakeResult::Consumed;
    }
    case evTCSMonitorSent::kId:
    case evTCSConnectionFailed::kId:
    case evTCSMonitorReceived::kId:
        // Nothing to do in this state; the datagram of a notice no state
        // takes stays queued until the next request reads it.
        return OMTakeResult::Consumed;
    default:
        return OMTakeResult::NotConsumed;
    }
}

OMTakeResult CTraceController::Chart::CTraceController_Connected::handleEvent(OMEvent& ev)
{
    switch (ev.getId()) {
    // Consumed here, so Working does not see the event; that is why the recording is repeated
    // before the report to the PC.
    case evTCSAssertionFailed::kId: {
        auto& a = static_cast<evTCSAssertionFailed&>(ev);
        o().mLogController->recordAssertion(a.threadId, a.file, a.line);
        o().sendAssertion(a.threadId, a.file, a.line);
        return OMTakeResult::Consumed;
    }
    case evTCSConnectionFailed::kId:
        return go(chart().disconnected);
    // Answered without a transition, so a further request does not run the entry action and its
    // log dump again.
    case evTCSMonitorReceived::kId:
        o().handleRequest();
        return OMTakeResult::Consumed;
    default:
        return OMTakeResult::NotConsumed;
    }
}

CTraceController::CTraceController(OMThread* thread)
    : OMReactive(thread)
    , mDrained(OMOSFactory::instance()->createEventFlag())
    , mLinkReport(OMOSFactory::instance()->createEventFlag())
    , mSnapshotDone(OMOSFactory::instance()->createEventFlag())
{
    // The zero point from which getTime() measures.
    OSSI::getTimeSinceStart(mTimeBase);
    // Builds the states; the chart is entered later, by start().
    mChart.make(*this);

    // The sync record of this run is pending from the start.
    mLogController = std::make_unique<CLogController>(thread, this);
    mLogController->startBehavior();
}

CTraceController::~CTraceController()
{
    // A thread that took the controller before it was uninstalled may still
    // wait in drain or logSnapshot: it is woken and let out before the flags
    // go.
    mClosing.store(true);
    // The signals are repeated because a waiter's own reset() can wipe out one given just before
    // it. Threads that arrive from now on see mClosing and leave without waiting.
    while (mWaiters.load() > 0) {
        mDrained->signal();
        mSnapshotDone->signal();
        std::this_thread::yield();
    }
    // The ports go first, so that no callback reaches a half-destroyed
    // controller.
    mMonitorPort.reset();
    mTracePort.reset();
    // Unpublished before the object goes, so that later calls of getLogToFileController() find
    // null and not a controller being destroyed.
    mLogToFile.store(nullptr, std::memory_order_release);
    mLogToFileOwned.reset();
    mLogController.reset();
}

// A missing port is tolerated by its users: without the trace port openRecordSink() falls back to
// the log and banners are skipped, without the monitor port requests and assertion reports are
// skipped.
void CTraceController::setPorts(
    std::unique_ptr<SPDI::IProtokollPort> monitorPort, std::unique_ptr<SPDI::IProtokollPort> tracePort)
{
    mMonitorPort = std::move(monitorPort);
    mTracePort = std::move(tracePort);
}

// A repeated call does not enter the chart again and just tells whether it runs.
bool CTraceController::start()
{
    if (!isBehaviorStarted())
        startBehavior();
    return isBehaviorStarted();
}

bool CTraceController::onOwnThread() const
{
    // The null test keeps a thread unknown to the framework from matching a controller that has no
    // thread, where both sides would be null.
    return OMThread::current() != nullptr && OMThread::current() == getThread();
}

// Looks at the queued failure events, so a broken link is noticed before the chart has handled the
// event and cleared mConnected.
bool CTraceController::isFailureWaiting() { return evTCSConnectionFailed::getWaitingCount() > 0; }

bool CTraceController::isInNewStarting() const { return mChart->newStarting.isActive(); }

bool CTraceController::isInDisconnected() const { return mChart->disconnected.isActive(); }

bool CTraceController::isInConnected() const { return mChart->connected.isActive(); }

void CTraceController::drain()
{
    if (onOwnThread()) {
        // Waiting here would only hold up the work waited for.
        mLogController->drainLog();
        return;
    }
    // Counted before mClosing is read: either the destructor sees this thread in the count and
    // waits for it, or this thread sees mClosing and leaves.
    CWaiter waiter(*this);
    if (mClosing.load())
        return;
    // Clears a signal left over from an earlier drain whose wait had timed out; it would end this
    // wait at once.
    mDrained->reset();
    // If the event is refused nobody will signal, so there is no wait. The wait ends after 2000 ms
    // at the latest, so a return does not prove that the log is drained.
    if (gen(new evTCSDrain()) && !mClosing.load())
        mDrained->wait(kDrainWaitMs);
}

void CTraceController::logSnapshot(TCSI::TLogSnapshot& entries)
{
    if (onOwnThread()) {
        mLogController->snapshot(entries);
        return;
    }
    CWaiter waiter(*this);
    if (mClosing.load())
        return;
    mSnapshotDone->reset();
    // No time limit, unlike drain(): the event carries the address of the caller's entries, and
    // leaving early would let the chart write into an object that may be gone.
    if (gen(new evTCSLogSnapshot(&entries)) && !mClosing.load())
        mSnapshotDone->wait();
}

TCSI::TTraceLine CTraceController::openLogFileLine(const char* fileName)
{
    return TCSI::TTraceLine(new CLogToFileWriter(fileName, getLogToFileController()));
}

TCSI::TTraceLine CTraceController::openLogLine() { return TCSI::TTraceLine(new CLogWriter(mLogController.get())); }

TCSI::TTraceLine CTraceController::openRecordSink()
{
    // The failure test matters while mConnected is still true but a failure event is queued: the
    // record then goes to the log instead of a link known to be down.
    if (!isConnected() || isFailureWaiting() || !mTracePort)
        return openLogLine();
    return mTracePort->createWriter();
}

void CTraceController::getTime(std::int32_t& seconds, std::int32_t& milliseconds)
{
    OSSI::CTimeStamp now;
    OSSI::getTimeSinceStart(now);
    OSSI::CTimeStamp span;
    OSSI::getTimeDifference(mTimeBase, now, span);
    seconds = span.seconds;
    // Cut, not rounded: a span of 3 seconds and 45999 us gives 3 and 45.
    milliseconds = span.us / 1000;
}

bool CTraceController::isLogToFileActive()
{
    // Loaded once, so that the null test and the call use the same pointer.
    CLogToFileController* controller = getLogToFileController();
    return controller != nullptr && controller->isEnabled();
}

void CTraceController::assertionFailed(std::uint32_t threadId, const char* file, std::int32_t line)
{
    if (gPostingAssertion.exchange(true))
        return;
    // A refused posting is ignored: the report never fails the caller.
    gen(new evTCSAssertionFailed(threadId, file != nullptr ? file : "", line));
    // The flag covers the posting, not the handling on the chart's thread, so the next assertion
    // is accepted while this one is still queued.
    gPostingAssertion.store(false);
}

// Ends when the PC's configuration request has been handled, when the link is found down, or after
// 2000 ms; the caller is not told which.
void CTraceController::waitForLinkReport() { mLinkReport->wait(kLinkReportWaitMs); }

void CTraceController::notifyConnectionFailed()
{
    // One event is enough to leave Connected, so a run of failed datagrams stops adding events
    // once 10 are waiting.
    if (evTCSConnectionFailed::getWaitingCount() >= kMaxWaitingFailures)
        return;
    gen(new evTCSConnectionFailed());
}

void CTraceController::notifyMonitorReceived()
{
    // The datagram stays in the port until the controller fetches it.
    if (evTCSMonitorReceived::getPool().getFreeCount() <= 0)
        return;
    gen(new evTCSMonitorReceived());
}

void CTraceController::notifyMonitorSent()
{
    // No state takes the notice: one that would find its pool empty is left
    // out, or a burst of requests whose replies go out while the next ones
    // wait would raise the pool's empty alarm.
    if (evTCSMonitorSent::getPool().getFreeCount() <= 0)
        return;
    gen(new evTCSMonitorSent());
}

void CTraceController::initLogToFileController()
{
    // A repeated event keeps the existing controller, whose address other threads may already
    // hold.
    if (getLogToFileController() != nullptr)
        return;
    mLogToFileOwned = std::make_unique<CLogToFileController>(getThread());
    mLogToFileOwned->startBehavior();
    // Published after startBehavior(), so that a thread which loads the pointer finds a started
    // controller; the release store pairs with the acquire load in getLogToFileController().
    mLogToFile.store(mLogToFileOwned.get(), std::memory_order_release);
}

// Handles one datagram per call: first the code, then the arguments of that request. A reply opens
// with a code of its own, which differs from the request's: eRequestObservables is 1, its answer
// eReplyObservables is 3.
void CTraceController::handleRequest()
{
    if (!mMonitorPort)
        return;
    // A notice can find the port empty; it is then passed over without a reply.
    SPDI::CTypedReaderPtr reader = mMonitorPort->getNextReceived();
    if (reader.isEmpty())
        return;
    // A datagram too short for a code counts as code 0.
    std::uint32_t code = 0;
    reader->readULong(code);

    switch (code) {
    // Three replies leave through one writer, each opened by its code and closed by its own
    // flush(). Code 0 also stands for a datagram too short, so such a one is answered with
    // everything.
    case eRequestAll: {
        SPDI::CTypedWriterPtr writer = mMonitorPort->createWriter();
        writer->writeULong(eReplyAreas);
        writer->writeString(mVersion.getVersionStringWithType(true));
        TCSI::writeTraceAreas(*writer);
        writer->flush();
        writer->writeULong(eReplyThreads);
        // Without a thread manager the reply still goes out, holding nothing but its code.
        if (THM::CThreadMGR::hasInstance())
            THM::CThreadMGR::getInstance()->writeThreadTable(*writer);
        writer->flush();
        writer->writeULong(eReplyObservables);
        TCSI::CObservablesAdmin::getInstance().writeObservables(*writer);
        writer->flush();
        break;
    }
    case eRequestObservables: {
        SPDI::CTypedWriterPtr writer = mMonitorPort->createWriter();
        writer->writeULong(eReplyObservables);
        TCSI::CObservablesAdmin::getInstance().writeObservables(*writer);
        writer->flush();
        break;
    }
    case eRequestReactives: {
        SPDI::CTypedWriterPtr writer = mMonitorPort->createWriter();
        writer->writeULong(eReplyReactives);
        TCSI::CObservablesAdmin::getInstance().writeReactives(*writer);
        writer->flush();
        break;
    }
    case eRequestSetLevel: {
        std::uint32_t hash = 0;
        std::int32_t level = 0;
        reader->readULong(hash);
        reader->readLong(level);
        // Tested after both reads, so a request cut off after the area hash changes no level
        // instead of setting the default 0.
        if (!reader->isGood()) {
            traceText(TCSI::eTraceError, "monitor request 3 without area and level");
            break;
        }
        TCSI::setTraceLevel(hash, level);
        break;
    }
    case eRequestSetAllLevels: {
        std::int32_t level = 0;
        reader->readLong(level);
        // Without this test a missing level would set all areas to 0.
        if (!reader->isGood()) {
            traceText(TCSI::eTraceError, "monitor request 4 without level");
            break;
        }
        TCSI::setAllTraceLevels(level);
        break;
    }
    case eRequestResetLevels:
        TCSI::resetAllTraceLevels();
        break;
    case eRequestConfigurationReport:
        reportConfiguration();
        break;
    case eRequestLogDump:
        sendBannerAndDump();
        break;
    case eRequestThirdList: {
        SPDI::CTypedWriterPtr writer = mMonitorPort->createWriter();
        writer->writeULong(eReplyThirdList);
        TCSI::CObservablesAdmin::getInstance().writeThirdList(*writer);
        writer->flush();
        break;
    }
    default:
        // The PC's data, not a fault of the program: reported, not asserted.
        traceText(TCSI::eTraceError, "unknown monitor request " + std::to_string(code));
        break;
    }
}

// Sends one record made of a star line, the given middle line and a star line. It writes to the
// trace port directly and not through openRecordSink(), which would pick the log while Connected
// is being entered, as mConnected is still false then.
void CTraceController::sendBanner(const char* middle)
{
    if (!mTracePort)
        return;
    TCSI::TTraceLine record(new TCSI::CTraceWriter(
        getTraceArea().getHash(), TCSI::eTraceInfo, TCSI::eKindMaster, mTracePort->createWriter()));
    // Same stars as kStarLine, but with a line break; the closing line goes without one.
    record->writeText("*********************************************************\n");
    record->writeText(middle);
    record->writeText(kStarLine);
}

void CTraceController::sendBannerAndDump()
{
    if (!mTracePort)
        return;
    sendBanner(kBannerStart);
    {
        // The enclosing block ends this writer before the closing banner opens its own on the same
        // port.
        SPDI::CTypedWriterPtr writer = mTracePort->createWriter();
        mLogController->dumpLog(*writer);
    }
    sendBanner(kBannerEnd);
}

// Sent unasked, from Connected, on the monitor port. The fields follow in fixed order: reply code,
// thread id, file, line.
void CTraceController::sendAssertion(std::uint32_t threadId, const char* file, std::int32_t line)
{
    if (!mMonitorPort)
        return;
    SPDI::CTypedWriterPtr writer = mMonitorPort->createWriter();
    writer->writeULong(eReplyAssertion);
    writer->writeULong(threadId);
    writer->writeText(file);
    writer->writeLong(line);
    writer->flush();
}

void CTraceController::reportConfiguration()
{
    std::string text;
    // The order of the tests matters: the thread manager is touched only if it exists, and the
    // text is built only when warnings are enabled for this area.
    if (getTraceArea().isEnabled(TCSI::eTraceWarning) && THM::CThreadMGR::hasInstance()
        && THM::CThreadMGR::getInstance()->describeMissingConfiguration(text) && mTracePort) {
        TCSI::TTraceLine record(new TCSI::CTraceWriter(
            getTraceArea().getHash(), TCSI::eTraceWarning, TCSI::eKindDefault, mTracePort->createWriter()));
        record->writeString(text);
    }
    // Signalled even when there was nothing to report, since the waiting thread wants the request
    // handled, not a record sent. The block above has closed its record by then.
    mLinkReport->signal();
}

} // namespace TCS
