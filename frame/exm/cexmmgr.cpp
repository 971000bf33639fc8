/*
 * Turns aborts, memory pool and heap alarms, serial overflows and raised exceptions into trace
 * lines, calls to the abort listener and events for the registration server. The constructor hooks
 * static callbacks into the lower layers; they find the manager through an atomic pointer, and the
 * destructor unhooks them. A raised exception is traced, reported to the fatal error sink if its
 * severity is 2, and then queued for the server. The server exists from doCreateSubSystem on;
 * before that, exceptions are still traced but not propagated.
 */
#include "frame/exm/cexmmgr.h"

#include <mutex>

#include "frame/exm/cregistrationserver.h"
#include "frame/exm/exmevents.h"
#include "frame/exm/exmtrace.h"
#include "frame/exmi/errorcodes.h"
#include "frame/exmi/exceptions.h"
#include "frame/mmu/cuntypedmempool.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/sym/csystemmgr.h"
#include "io/iopi/exceptionhandlers.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "trace/tcsi/itracecontroller.h"
#include "trace/tcsi/tcsiassert.h"

namespace EXM {

namespace {

    // constinit puts the null in place before any dynamic initialiser runs, so an early callback
    // finds no manager.
    constinit std::atomic<CExmMGR*> gInstance { nullptr };

    // Guarded by the manager's lock; texts are appended, never removed.
    std::vector<const char*> gMessages;
    // Taken for each access to the message list. Where the manager's lock is needed as well, that
    // one is taken first; keep this order, or two threads could block each other.
    std::mutex gMessagesLock;
    EXMI::IAbortListener* gAbortListener = nullptr;

    // These two mark a reaction in progress; a second call that finds its flag set returns without
    // doing anything.
    std::atomic<bool> gInAbort { false };
    std::atomic<bool> gInHeapAlarm { false };
    std::atomic<bool> gOutOfMemoryReported { false };
    std::atomic<bool> gLowMemoryReported { false };

    void systemFatalError()
    {
        // Before the system manager exists, a fatal error has nobody to go to and is passed over.
        if (SYM::CSystemMGR::hasInstance())
            SYM::CSystemMGR::getInstance()->onFatalError();
    }

    std::atomic<FatalErrorFn> gFatalErrorSink { &systemFatalError };

    // The IO points reach the overflow reaction through their registry.
    [[maybe_unused]] const bool gSerialBufferOverflowEntered = [] {
        // Entered while the program's statics are initialised, so it does not depend on a manager
        // having been created.
        IOPI::registerExceptionHandler(IOPI::kSerialBufferOverflowHandler, &reportSerialBufferOverflow);
        return true;
    }();

    std::int32_t noOsHook(std::uint32_t, const char*) { return 0; }

    void appendMessage(const char* text)
    {
        std::lock_guard<std::mutex> lock(gMessagesLock);
        // Stores the pointer and not the characters, so the text must live as long as the list is
        // read.
        gMessages.push_back(text);
    }

    void traceText(std::int32_t type, const char* text)
    {
        TCSI::CTraceArea& area = getTraceArea();
        // Asked before a line is opened, so a type that is switched off costs no line.
        if (!area.isEnabled(type))
            return;
        TCSI::TTraceLine line = area.openLine(type, TCSI::eKindDefault);
        line->writeText(text);
    }

    void traceText(std::int32_t type, const char* text, const char* more)
    {
        TCSI::CTraceArea& area = getTraceArea();
        if (!area.isEnabled(type))
            return;
        TCSI::TTraceLine line = area.openLine(type, TCSI::eKindDefault);
        line->writeText(text);
        line->writeText(more != nullptr ? more : "");
    }

    std::int32_t traceTypeOf(std::int32_t severity)
    {
        // Severity 2 is also the value that raiseException treats as fatal; a value outside 0 to 2
        // is traced as information.
        switch (severity) {
        case 0:
            return TCSI::eTraceWarning;
        case 1:
            return TCSI::eTraceError;
        case 2:
            return TCSI::eTraceFatalError;
        default:
            return TCSI::eTraceInfo;
        }
    }

    // The four codes excluded here get no exception line in raiseException and cause no drain of
    // the trace, but they are propagated like the others.
    bool isTraced(std::int32_t code) { return code != 8 && code != 19 && code != 20 && code != 28; }

    void drainDirectly()
    {
        if (TCSI::ITraceController* controller = TCSI::getTraceController())
            controller->drain();
    }

    // Without a manager or a listener nothing is recorded. The listener is called with the
    // manager's lock held, so another thread cannot exchange or clear it until the call returns.
    void callAbortListener(const char* last, const char* more)
    {
        std::vector<const char*> messages;
        EXMI::IAbortListener* listener = nullptr;
        CExmMGR* manager = gInstance.load();
        if (manager == nullptr)
            return;
        {
            OMGuard guard(manager->getLock());
            listener = gAbortListener;
            if (listener == nullptr)
                return;
            appendMessage(last);
            if (more != nullptr)
                appendMessage(more);
            messages = CExmMGR::getMessages();
            listener->onAbort(messages);
        }
    }

} // namespace

// Null brings back the default sink, so the stored pointer can be called without a test.
void setFatalErrorSink(FatalErrorFn sink) { gFatalErrorSink.store(sink != nullptr ? sink : &systemFatalError); }

CExmMGR::CExmMGR()
{
    {
        std::lock_guard<std::mutex> lock(gMessagesLock);
        // Room for 30 texts up front, so that appending up to that number needs no allocation
        // during an abort.
        gMessages.reserve(30);
    }
    // One-shot reports count per manager.
    gOutOfMemoryReported.store(false);
    gLowMemoryReported.store(false);
    OSSI::installAbortHook(&CExmMGR::onAbort);
    if (OSSI::hasInstance())
        OSSI::getInstance()->setSecondHook(&noOsHook);
    MMU::setPoolLowCallback(&CExmMGR::onPoolLow);
    MMU::setPoolEmptyCallback(&CExmMGR::onPoolEmpty);
    OSSI::setHeapUsageCallback(&CExmMGR::onHeapAlarm);
    // Published last: a callback that arrives during construction still finds no manager.
    gInstance.store(this);
}

CExmMGR::~CExmMGR()
{
    // The hooks go first, then the instance pointer and the listener, and the server last, because
    // the callbacks reach the server through the manager.
    OSSI::setHeapUsageCallback(nullptr);
    MMU::setPoolLowCallback(nullptr);
    MMU::setPoolEmptyCallback(nullptr);
    OSSI::installAbortHook(nullptr);
    if (OSSI::hasInstance())
        OSSI::getInstance()->setSecondHook(nullptr);
    gInstance.store(nullptr);
    EXMI::IExmMGR::clearInstance(this);
    {
        OMGuard guard(mLock);
        gAbortListener = nullptr;
    }
    mRegistrationServer.reset();
}

void CExmMGR::doCreateSubSystem() { mRegistrationServer = std::make_unique<CRegistrationServer>(getThread()); }

void CExmMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    // A step without a prior doCreateSubSystem counts as failed, just like a state machine that
    // does not start.
    const bool started = mRegistrationServer != nullptr && mRegistrationServer->startBehavior();
    if (!started && token.get() != nullptr)
        token->fail();
    // The token's last reference goes with the argument.
}

void CExmMGR::doTerminate()
{
    if (mRegistrationServer == nullptr)
        return;
    // Termination is only queued here; the server object itself stays until the destructor.
    if (!mRegistrationServer->gen(new evEXMTerminate()))
        TCSI::assertFailed("cregistrationserver", 74);
}

void CExmMGR::onSystemFatalError()
{
    OMGuard guard(mLock);
    // As with an abort, the text is recorded only when a listener is there to receive it.
    if (gAbortListener == nullptr)
        return;
    appendMessage("!!! Fatal Error !!!");
    gAbortListener->onAbort(getMessages());
}

void CExmMGR::registerHandler(EXMI::IExceptionHandler* handler)
{
    // Handlers can be registered only after doCreateSubSystem; an earlier call asserts and has no
    // effect.
    if (handler == nullptr || mRegistrationServer == nullptr) {
        TCSI::assertFailed("cregistrationserver", 313);
        return;
    }
    mRegistrationServer->registerHandler(handler);
}

void CExmMGR::unregisterHandler(EXMI::IExceptionHandler* handler)
{
    if (handler == nullptr || mRegistrationServer == nullptr) {
        TCSI::assertFailed("cregistrationserver", 319);
        return;
    }
    mRegistrationServer->unregisterHandler(handler);
}

void CExmMGR::setAbortListener(EXMI::IAbortListener* listener)
{
    OMGuard guard(mLock);
    gAbortListener = listener;
}

void CExmMGR::clearAbortListener()
{
    OMGuard guard(mLock);
    gAbortListener = nullptr;
}

void CExmMGR::raiseException(EXMI::IException* exception)
{
    if (exception == nullptr) {
        TCSI::assertFailed("cexmmgr", 118);
        return;
    }
    // Lives until the end of the function, past the last use of the raw pointer below.
    EXMI::CExceptionRef held(exception);
    const std::int32_t code = exception->getCode();
    const std::int32_t severity = exception->getSeverity();
    const bool traced = isTraced(code);
    const bool fatal = severity == 2;
    TCSI::CTraceArea& area = getTraceArea();

    if (traced) {
        const std::int32_t type = traceTypeOf(severity);
        if (area.isEnabled(type)) {
            TCSI::TTraceLine line = area.openLine(type, TCSI::eKindDefault);
            line->writeText("Exception: ");
            line->writeText(EXMI::getErrorCodeName(code));
            line->writeText(" Info: ");
            line->writeString(exception->getText());
        }
        if (code == EXMI::CZEL_MemoryPoolEmpty::kCode) {
            // The parameters with many instances point at what drained the
            // parameter pool.
            for (std::int32_t id = 0; id < kParameterSlots && area.isEnabled(TCSI::eTraceWarning); ++id) {
                const std::int32_t instances = PARI::getInstanceCount(id);
                // Parameters below the threshold are skipped, so the trace lists only the
                // conspicuous ones.
                if (instances < kManyInstances)
                    continue;
                TCSI::TTraceLine line = area.openLine(TCSI::eTraceWarning, TCSI::eKindDefault);
                line->writeText("Param: ");
                line->writeString(PARI::getParameterName(id));
                line->writeText(" Instances: ");
                line->writeLong(instances);
            }
        }
    }

    // The system manager's fatal path drains the trace itself.
    if (fatal)
        gFatalErrorSink.load()();

    // The propagate event is queued before the drain event. A fatal exception is propagated too,
    // but queues no drain.
    if (mRegistrationServer != nullptr) {
        if (!mRegistrationServer->gen(new evEXMPropagate(exception)))
            TCSI::assertFailed("cregistrationserver", 68);
        if (traced && !fatal && !mRegistrationServer->gen(new evEXMDrainTrace()))
            TCSI::assertFailed("cregistrationserver", 55);
    } else if (traced && !fatal) {
        // With no server to take the event, the calling thread drains the trace itself.
        drainDirectly();
    }
}

std::int32_t CExmMGR::onAbort(std::uint32_t programCounter, const char* threadText)
{
    // An abort raised by the listener or the sink, or by another thread meanwhile, returns here
    // instead of starting the reaction again.
    if (gInAbort.exchange(true))
        return 0;
    const char* thread = threadText != nullptr ? threadText : "";
    // The listener hears of the abort before the fatal error sink runs, and the trace lines come
    // last.
    callAbortListener("ABORT handler called! Current Thread:", thread);
    gFatalErrorSink.load()();
    gInAbort.store(false);
    TCSI::CTraceArea& area = getTraceArea();
    if (area.isEnabled(TCSI::eTraceFatalError)) {
        {
            TCSI::TTraceLine line = area.openLine(TCSI::eTraceFatalError, TCSI::eKindDefault);
            line->writeText("ABORT handler called:");
        }
        {
            TCSI::TTraceLine line = area.openLine(TCSI::eTraceFatalError, TCSI::eKindDefault);
            line->writeText("current Thread: ");
            line->writeText(thread);
        }
        {
            TCSI::TTraceLine line = area.openLine(TCSI::eTraceFatalError, TCSI::eKindDefault);
            line->writeText("current PC: ");
            line->writeULong(programCounter);
        }
    }
    return 0;
}

void CExmMGR::onPoolLow(const char* poolName, std::int32_t freeCount)
{
    // Traced before the manager is looked up, so the line appears even without one. A null name
    // becomes empty text.
    traceText(TCSI::eTraceWarning, "MemoryPoolLow: ", poolName);
    if (CExmMGR* manager = gInstance.load())
        manager->raiseException(new EXMI::CZEL_MemoryPoolLow(poolName != nullptr ? poolName : "", freeCount));
}

void CExmMGR::onPoolEmpty(const char* poolName, std::int32_t)
{
    traceText(TCSI::eTraceError, "MemoryPoolEmpty: ", poolName);
    if (CExmMGR* manager = gInstance.load())
        manager->raiseException(new EXMI::CZEL_MemoryPoolEmpty(poolName != nullptr ? poolName : ""));
}

void CExmMGR::onHeapAlarm(std::uint32_t heapSize, std::uint32_t usedAboveBaseline)
{
    CExmMGR* manager = gInstance.load();
    // The null test comes first, so that a call without a manager does not leave the flag set and
    // block later alarms.
    if (manager == nullptr || gInHeapAlarm.exchange(true))
        return;
    manager->mHeapAlarm.store(true);
    CRegistrationServer* server = manager->mRegistrationServer.get();
    // Added in 64 bits, because a 32-bit sum near the upper limit would wrap and look small.
    // Exactly reaching the heap size still counts as low memory.
    const bool outOfMemory = static_cast<std::uint64_t>(usedAboveBaseline) + kOutOfMemoryMargin > heapSize;
    if (outOfMemory) {
        // Out of memory makes a later low-memory report pointless.
        if (server != nullptr && !gOutOfMemoryReported.load()) {
            // Set only when there is a server to tell, so an alarm that comes too early does not
            // use up the single report.
            gOutOfMemoryReported.store(true);
            gLowMemoryReported.store(true);
            if (!server->gen(new evEXMLowMemory(1)))
                TCSI::assertFailed("cregistrationserver", 61);
        }
    } else if (server != nullptr && !gLowMemoryReported.load()) {
        // Low memory leaves the other flag alone, so a later out-of-memory report still goes out.
        gLowMemoryReported.store(true);
        if (!server->gen(new evEXMLowMemory(0)))
            TCSI::assertFailed("cregistrationserver", 61);
    }
    gInHeapAlarm.store(false);
}

std::vector<const char*> CExmMGR::getMessages()
{
    std::lock_guard<std::mutex> lock(gMessagesLock);
    // Returns a copy made under the lock; the caller can walk through it while other threads
    // append.
    return gMessages;
}

void reportSerialBufferOverflow()
{
    // Traced even when no manager exists to raise the exception.
    traceText(TCSI::eTraceError, "RS232 BufferOverflow");
    if (CExmMGR* manager = gInstance.load())
        manager->raiseException(new EXMI::CZEL_SerialBufferOverflow("RS232 BufferOverflow", 1));
}

} // namespace EXM
