/*
 * Exercises the exception manager through its visible results: trace lines, log drains, fatal
 * errors and the calls a recording handler receives. A typical test boots the manager, raises an
 * exception or calls a static reaction, lets the framework run with settle or advance, then
 * compares what was recorded. Handlers are called from queued propagations, so their records are
 * read only after that wait. Traces and fatal errors of the static reactions are in places checked
 * at once, since they come from the calling thread. The heap formatting and error code name tests
 * need no manager.
 */
#include "frame/exm/cexmmgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "frame/bti/itypedwriter.h"
#include "frame/testing/cexmtestenvironment.h"
#include "frame/exm/exmtrace.h"
#include "frame/exmi/errorcodes.h"
#include "frame/exmi/exceptions.h"
#include "frame/exm/exmevents.h"
#include "frame/mmu/ccountholder.h"
#include "frame/mmu/cuntypedmempool.h"
#include "io/iopi/exceptionhandlers.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/tcsi/cobservablesadmin.h"
#include "trace/tcsi/tcsiassert.h"

using namespace std::chrono_literals;

namespace EXM {
namespace {

    using Texts = std::vector<std::string>;

    // Gives these tests their own suite name; the manager, the handler thread and the counters
    // come from the environment class.
    class ExceptionManager : public CExmTestEnvironment {};

    // Valid codes run from 0 to 31, so 32 and -1 probe the two sides of the range.
    TEST(ErrorCodeNames, NameEveryCodeOnceAndUndefOtherwise)
    {
        EXPECT_STREQ(EXMI::getErrorCodeName(0), "ZEL_Info");
        EXPECT_STREQ(EXMI::getErrorCodeName(4), "ZEL_SewError");
        EXPECT_STREQ(EXMI::getErrorCodeName(13), "EMM_Busy");
        EXPECT_STREQ(EXMI::getErrorCodeName(31), "ZEL_LowMemory");
        EXPECT_STREQ(EXMI::getErrorCodeName(32), "UNDEF");
        EXPECT_STREQ(EXMI::getErrorCodeName(-1), "UNDEF");
        std::vector<bool> seen(32, false);
        for (const EXMI::CErrorCodeName& entry : EXMI::kErrorCodeNames) {
            // These two stop the test instead of merely noting a failure, because the code indexes
            // the 32 entries of seen next.
            ASSERT_GE(entry.code, 0);
            ASSERT_LT(entry.code, 32);
            EXPECT_FALSE(seen[static_cast<std::size_t>(entry.code)]) << entry.name;
            seen[static_cast<std::size_t>(entry.code)] = true;
        }
    }

    // Severity picks the trace type, while the handler call stays the same and a drain follows in
    // each of the three cases.
    TEST_F(ExceptionManager, TracesByItsSeverityAndDrainsOnce)
    {
        boot();
        CRecordingHandler* handler = addHandler();
        struct Case {
            std::int32_t severity;
            std::int32_t type;
        };
        // Severity 0 traces as a warning and 1 as an error; 7 stands for a value beyond the fatal
        // 2 and falls back to info.
        const Case cases[] = { { 0, TCSI::eTraceWarning }, { 1, TCSI::eTraceError }, { 7, TCSI::eTraceInfo } };
        // The last case traces as info, so the area's level must let info through.
        getTraceArea().setLevel(TCSI::eTraceInfo);
        for (const Case& c : cases) {
            clearLines();
            // Drains add up over the loop, so each round compares with the count before its own
            // exception.
            const int before = drains();
            // The bare new is handed over: the exception is deleted after the handlers have taken
            // it, so a test must not delete it.
            mManager->raiseException(new EXMI::CZEL_HwError("motor gone", c.severity));
            // 600 ms outlasts the drain window, within which a further exception causes no second
            // drain; a shorter wait would make the next round miss its own.
            oxf::test::advance(600ms);
            const auto traced = lines("EXM");
            ASSERT_EQ(traced.size(), 1u) << c.severity;
            EXPECT_EQ(traced[0].type, c.type);
            EXPECT_EQ(traced[0].text, "Exception: ZEL_HwError Info: motor gone");
            EXPECT_EQ(drains(), before + 1);
        }
        // The 2 in the text is the error code, not the severity, hence three equal entries.
        EXPECT_EQ(handler->taken(),
            (Texts { "onZELHwError 2 motor gone", "onZELHwError 2 motor gone", "onZELHwError 2 motor gone" }));
        EXPECT_EQ(fatalErrors(), 0);
    }

    // Codes 8, 19, 20 and 28 are exempt from tracing and draining even at severity 1, which
    // otherwise does both.
    TEST_F(ExceptionManager, ConditionCodesAreNotTracedNorDrainedButReachTheHandlers)
    {
        boot();
        CRecordingHandler* handler = addHandler();
        for (std::int32_t code : { 8, 19, 20, 28 })
            mManager->raiseException(new EXMI::CZEL_Info(code, 1, "quiet"));
        // This one carries code 28 like the last CZEL_Info but arrives as onException: the
        // exception's class picks the callback, not its code.
        mManager->raiseException(new EXMI::CZEL_MainDriveBlocked("blocked"));
        oxf::test::advance(600ms);
        EXPECT_TRUE(texts("EXM").empty());
        EXPECT_EQ(drains(), 0);
        EXPECT_EQ(handler->taken(),
            (Texts { "onZELInfo 8 quiet", "onZELInfo 19 quiet", "onZELInfo 20 quiet", "onZELInfo 28 quiet",
                "onException 28 blocked" }));
    }

    // Severity 2 replaces the drain with the system's fatal error. The handlers are still told, so
    // they may run after the system has been declared fatal.
    TEST_F(ExceptionManager, FatalSeverityMakesTheSystemFatalWithoutADrain)
    {
        boot();
        CRecordingHandler* handler = addHandler();
        mManager->raiseException(new EXMI::CZEL_DataError("broken", 2));
        oxf::test::advance(600ms);
        EXPECT_EQ(fatalErrors(), 1);
        EXPECT_EQ(drains(), 0);
        const auto traced = lines("EXM");
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_EQ(traced[0].type, TCSI::eTraceFatalError);
        EXPECT_EQ(handler->taken(), (Texts { "onException 3 broken" }));
    }

    // The first warning starts a drain, and the nine that follow at 10 ms steps fall inside its
    // window.
    TEST_F(ExceptionManager, TenWarningsInAShortTimeDrainTheLogOnce)
    {
        boot();
        for (int i = 0; i < 10; ++i) {
            mManager->raiseException(new EXMI::CZEL_HwError("warn", 0));
            oxf::test::advance(10ms);
        }
        oxf::test::settle();
        EXPECT_EQ(drains(), 1);
        EXPECT_TRUE(mManager->getRegistrationServer()->isDraining());
        // The loop ended 100 ms after the first warning, so this brings the time to 600 ms, when
        // the window has closed and the next warning may drain again.
        oxf::test::advance(500ms);
        EXPECT_FALSE(mManager->getRegistrationServer()->isDraining());
        mManager->raiseException(new EXMI::CZEL_HwError("warn", 0));
        oxf::test::settle();
        EXPECT_EQ(drains(), 2);
    }

    // Without boot nothing is queued: trace, drain and fatal error are all checked straight after
    // the raise, with no settle in between.
    TEST_F(ExceptionManager, BeforeTheCreateStepItTracesAndDrainsButReachesNoHandler)
    {
        mManager->raiseException(new EXMI::CZEL_HwError("early", 1));
        EXPECT_EQ(drains(), 1);
        EXPECT_EQ(texts("EXM"), (Texts { "Exception: ZEL_HwError Info: early" }));
        // The drain count stays at 1 here because a fatal exception does not drain in this early
        // state either.
        mManager->raiseException(new EXMI::CZEL_HwError("early fatal", 2));
        EXPECT_EQ(drains(), 1);
        EXPECT_EQ(fatalErrors(), 1);
    }

    // The list keeps the order of registration, and both a repeated registration and a repeated
    // removal leave it as it was.
    TEST_F(ExceptionManager, AHandlerIsListedOnceAndUnlistedOnlyWhenListed)
    {
        boot();
        CRecordingHandler* handler = addHandler();
        // addHandler has already registered it, so this is the second registration of the same
        // pointer.
        handler->setRegistered(true);
        CRecordingHandler* other = addHandler();
        EXPECT_EQ(mManager->getRegistrationServer()->getHandlers(),
            (std::vector<EXMI::IExceptionHandler*> { handler, other }));
        mManager->unregisterHandler(other);
        mManager->unregisterHandler(other);
        EXPECT_EQ(
            mManager->getRegistrationServer()->getHandlers(), (std::vector<EXMI::IExceptionHandler*> { handler }));
        mManager->raiseException(new EXMI::CZEL_HwError("once", 1));
        oxf::test::settle();
        // One entry only: a handler listed twice would have been called twice for this exception.
        EXPECT_EQ(handler->taken(), (Texts { "onZELHwError 2 once" }));
        EXPECT_TRUE(other->taken().empty());
        // The list no longer holds this handler, so ending its registration finds nothing to
        // remove and must not count as an assertion.
        other->setRegistered(false);
        EXPECT_EQ(assertionCount(), 0u);
    }

    // A propagation queued before a handler is destroyed never reaches it.
    TEST_F(ExceptionManager, ADestroyedHandlerIsNotCalledByAQueuedPropagation)
    {
        boot();
        CRecordingHandler* survivor = addHandler();
        // Held by a pointer of its own so that the test picks the moment of destruction.
        auto doomed = std::make_unique<CRecordingHandler>(mHandlerThread.get());
        doomed->start();
        doomed->setRegistered(true);
        // Started on its thread before it is destroyed from this one.
        oxf::test::settle();
        {
            // The manager's thread is held: the propagation waits in its queue.
            std::lock_guard<std::recursive_mutex> hold(mManager->getThread()->dispatchLock());
            // Raising only queues the propagation, so it returns although the manager's thread
            // cannot dispatch while the lock is held.
            mManager->raiseException(new EXMI::CZEL_HwError("late", 1));
            // Destroyed while still registered: it is then unregistered with the trace line
            // checked below, before the queued propagation can look at the list.
            doomed.reset();
        }
        // Must stay outside the block above, since the manager's thread can work off its queue
        // only after the lock is released.
        oxf::test::settle();
        // The survivor's entry proves that the propagation did run, so the destroyed handler was
        // passed over and not merely waited for.
        EXPECT_EQ(survivor->taken(), (Texts { "onZELHwError 2 late" }));
        EXPECT_EQ(texts("EXMI"),
            (Texts { "EXMI::CExceptionHandler deleted while still registered - handler will be unregistered!" }));
    }

    // One exception is shared by two handlers on different threads, and its deletion must come
    // after both calls.
    TEST_F(ExceptionManager, AnExceptionLivesUntilEveryHandlerHasTakenIt)
    {
        struct CWatched : EXMI::CZEL_HwError {
            CWatched(std::mutex& m, Texts& log)
                : CZEL_HwError("watched", 1)
                , mutex(m)
                , order(log)
            {
            }
            // Runs on whichever thread gives up the last reference, so the log is written under
            // the mutex.
            ~CWatched() override
            {
                std::lock_guard<std::mutex> lock(mutex);
                order.push_back("deleted");
            }
            std::mutex& mutex;
            Texts& order;
        };
        struct CLogging : EXMI::CExceptionHandler {
            CLogging(OMThread* t, std::mutex& m, Texts& log, const char* n)
                : CExceptionHandler(t)
                , mutex(m)
                , order(log)
                , name(n)
            {
            }
            void onZELHwError(const EXMI::CZEL_HwError& e) override
            {
                std::lock_guard<std::mutex> lock(mutex);
                // The comparison is a bool, so to_string yields "1" while a reference is held and
                // "0" otherwise; "first 1" means the exception was still alive in the call.
                order.push_back(name + " " + std::to_string(e.getRefCount() > 0));
            }
            std::mutex& mutex;
            Texts& order;
            std::string name;
        };
        boot();
        std::mutex mutex;
        Texts order;
        // Declared before the inner block so that the thread outlives the handler that runs on it.
        OMThread second("EXH2");
        second.start();
        {
            CLogging first(mHandlerThread.get(), mutex, order, "first");
            CLogging other(&second, mutex, order, "second");
            first.start();
            other.start();
            first.setRegistered(true);
            other.setRegistered(true);
            mManager->raiseException(new CWatched(mutex, order));
            oxf::test::settle();
            // Unregistered by hand before the handlers go out of scope, as the destructor of a
            // registered one traces a complaint.
            first.setRegistered(false);
            other.setRegistered(false);
        }
        oxf::test::settle();
        // Two calls and one deletion make three entries.
        ASSERT_EQ(order.size(), 3u);
        EXPECT_EQ(order.back(), "deleted");
        // The threads race, so either handler may be first; only the deletion has a fixed place.
        EXPECT_TRUE(
            (order[0] == "first 1" && order[1] == "second 1") || (order[0] == "second 1" && order[1] == "first 1"));
    }

    // An empty CParameter pool gets an extra listing that shows which parameter ids use it up.
    TEST_F(ExceptionManager, AnEmptyPoolReportListsParametersWithManyInstances)
    {
        // 50 live parameters of one id are many, 49 of another are not.
        std::vector<PARI::CParameterPtr> alive;
        // The vector's pointers keep the instances alive until the test ends, so they still count
        // when the report is made.
        for (int i = 0; i < 50; ++i)
            alive.emplace_back(new PARI::CParameter(PARI::SEW_MAX_SPEED));
        for (int i = 0; i < 49; ++i)
            alive.emplace_back(new PARI::CParameter(PARI::EBY_MAX_SPEED));
        boot();
        CExmMGR::onPoolEmpty("CParameter", 0);
        oxf::test::settle();
        const Texts traced = texts("EXM");
        ASSERT_EQ(traced.size(), 3u);
        EXPECT_EQ(traced[0], "MemoryPoolEmpty: CParameter");
        EXPECT_EQ(traced[1], "Exception: ZEL_MemoryPoolEmpty Info: Memory Pool empty: CParameter");
        // The count is not part of this text, so the text ends after the label. The 49 instances
        // of the other id fall one short of kManyInstances and get no line.
        EXPECT_EQ(traced[2], "Param: SEW_MAX_SPEED Instances: ");
        EXPECT_EQ(fatalErrors(), 1) << "an empty pool is fatal";
    }

    // Each reaction leaves two lines, first its own and then that of the exception it raises.
    TEST_F(ExceptionManager, PoolAndOverflowReactionsTraceAndRaise)
    {
        boot();
        CRecordingHandler* handler = addHandler();
        CExmMGR::onPoolLow("evTSTLow", 2);
        // The IO points find the overflow reaction in their registry.
        const IOPI::ExceptionHandler overflow = IOPI::getExceptionHandler(IOPI::kSerialBufferOverflowHandler);
        ASSERT_EQ(overflow, &reportSerialBufferOverflow);
        overflow();
        oxf::test::advance(600ms);
        const auto traced = lines("EXM");
        ASSERT_EQ(traced.size(), 4u);
        EXPECT_EQ(traced[0].type, TCSI::eTraceWarning);
        EXPECT_EQ(traced[0].text, "MemoryPoolLow: evTSTLow");
        // The exception's text leaves out the pool's name, unlike that of an empty pool; only the
        // line before it tells which pool is low.
        EXPECT_EQ(traced[1].text, "Exception: ZEL_MemoryPoolLow Info: Memory Pool low");
        EXPECT_EQ(traced[2].type, TCSI::eTraceError);
        EXPECT_EQ(traced[2].text, "RS232 BufferOverflow");
        EXPECT_EQ(traced[3].text, "Exception: ZEL_SerialBufferOverflow Info: RS232 BufferOverflow");
        // In the first entry 2 is the free count passed to onPoolLow and 11 the error code.
        EXPECT_EQ(handler->taken(),
            (Texts { "onZELMemoryPoolLow 2 11 Memory Pool low", "onException 29 RS232 BufferOverflow" }));

        // A real pool that runs dry calls the reaction once.
        clearLines();
        MMU::CUntypedMemPool pool;
        pool.init(2, 16, "evTSTDry");
        // The pool is set up with 2, so the third of these takes runs it dry.
        void* a = pool.allocate();
        void* b = pool.allocate();
        void* c = pool.allocate();
        oxf::test::settle();
        EXPECT_EQ(texts("EXM").front(), "MemoryPoolLow: evTSTDry");
        bool emptyReported = false;
        // Lines of the low and the empty report and of their exceptions are mixed here, so the
        // test looks for the one text at any place.
        for (const std::string& text : texts("EXM"))
            emptyReported = emptyReported || text == "MemoryPoolEmpty: evTSTDry";
        EXPECT_TRUE(emptyReported);
        // Every block goes back before deinit takes the pool down.
        pool.release(c);
        pool.release(b);
        pool.release(a);
        pool.deinit();
    }

    // Reporting a low pool takes blocks from that same pool, so the reaction must neither warn
    // again nor use up the rest.
    TEST_F(ExceptionManager, APoolAtItsLowMarkWarnsOnceAndItsOwnReactionDoesNotEmptyIt)
    {
        boot();
        CRecordingHandler* handler = addHandler();
        // The reaction's exception travels in an evEXMPropagate, and every trace
        // line holds a count holder: both pools feed their own reaction.
        for (MMU::CUntypedMemPool* pool : { &evEXMPropagate::getPool(), &MMU::CCountHolder::getPool() }) {
            const std::string name = pool->getName();
            clearLines();
            std::vector<void*> held;
            while (pool->getFreeCount() > pool->getLowMark())
                held.push_back(pool->allocate());
            const auto traced = lines("EXM");
            Texts seen;
            for (const auto& line : traced) {
                seen.push_back(line.text);
                EXPECT_EQ(line.type, TCSI::eTraceWarning) << line.text;
            }
            // Exactly one warning and its exception, although writing these lines and queuing the
            // exception took blocks too.
            EXPECT_EQ(seen, (Texts { "MemoryPoolLow: " + name, "Exception: ZEL_MemoryPoolLow Info: Memory Pool low" }));
            EXPECT_EQ(fatalErrors(), 0) << name;
            for (void* block : held)
                pool->release(block);
            // The take that leaves the low state reports it here, not in a later test.
            pool->release(pool->allocate());
            oxf::test::settle();
        }
        const Texts taken = handler->taken();
        // Two entries per pool: one on reaching the low mark, one from the extra take at the end
        // of the round. Entries 0 and 2 are therefore the first of each pool, with 13 and 1000
        // blocks free.
        ASSERT_EQ(taken.size(), 4u);
        EXPECT_EQ(taken[0], "onZELMemoryPoolLow 13 11 Memory Pool low");
        EXPECT_EQ(taken[2], "onZELMemoryPoolLow 1000 11 Memory Pool low");
        EXPECT_EQ(fatalErrors(), 0);
    }

    // The reactions are static and can be called when no manager exists; they then trace but raise
    // nothing, so even an empty pool is not fatal.
    TEST_F(ExceptionManager, ReactionsWithoutAManagerOnlyTrace)
    {
        delete mManager;
        // Cleared so that nothing uses or deletes the manager again through this pointer.
        mManager = nullptr;
        CExmMGR::onPoolEmpty("evTSTGone", 0);
        reportSerialBufferOverflow();
        EXPECT_EQ(texts("EXM"), (Texts { "MemoryPoolEmpty: evTSTGone", "RS232 BufferOverflow" }));
        EXPECT_EQ(fatalErrors(), 0);
    }

    // Out of memory supersedes low memory: once it is reported, a later and lower reading brings
    // no low memory report.
    TEST_F(ExceptionManager, HeapUseStraightIntoTheLastBytesReportsOnlyOutOfMemory)
    {
        boot();
        CRecordingHandler* handler = addHandler();
        EXPECT_FALSE(mManager->isHeapAlarmRaised());
        // Leaves 99999 bytes, one less than kOutOfMemoryMargin, so the first reading is already
        // out of memory.
        CExmMGR::onHeapAlarm(50176000, 50176000 - 99999);
        CExmMGR::onHeapAlarm(50176000, 50176000 - 50000);
        oxf::test::settle();
        // On its own this reading would count as low memory, as the next test shows.
        CExmMGR::onHeapAlarm(50176000, 46000001);
        oxf::test::advance(600ms);
        EXPECT_TRUE(mManager->isHeapAlarmRaised());
        EXPECT_EQ(handler->taken(), (Texts { "onZELOutOfMemory 9 Out Of Memory!" }));
    }

    // The first two readings are low memory. The third leaves 76000 bytes and the fourth 26000,
    // both under the margin of 100000, so each stage is entered once and reported once.
    TEST_F(ExceptionManager, RisingHeapUseReportsLowMemoryThenOutOfMemoryOnceEach)
    {
        boot();
        CRecordingHandler* handler = addHandler();
        CExmMGR::onHeapAlarm(50176000, 46000001);
        CExmMGR::onHeapAlarm(50176000, 47000000);
        CExmMGR::onHeapAlarm(50176000, 50100000);
        CExmMGR::onHeapAlarm(50176000, 50150000);
        oxf::test::advance(600ms);
        EXPECT_EQ(handler->taken(),
            (Texts { "onZELLowMemory 31 Low Memory. Please Save your Data and restart Machine",
                "onZELOutOfMemory 9 Out Of Memory!" }));
        EXPECT_EQ(fatalErrors(), 1) << "out of memory is fatal";
    }

    // Copies each call's texts into strings, so the checks do not depend on how long the passed
    // pointers stay valid.
    class CListener : public EXMI::IAbortListener {
    public:
        void onAbort(const std::vector<const char*>& messages) override
        {
            calls.emplace_back();
            for (const char* text : messages)
                calls.back().emplace_back(text);
        }
        std::vector<Texts> calls;
    };

    // Follows a failed assertion to the abort listener, which gets the gathered messages with the
    // thread's name last.
    TEST_F(ExceptionManager, TheAbortReactionTracesThreadAndCounterAndMakesTheSystemFatal)
    {
        boot();
        CListener listener;
        mManager->setAbortListener(&listener);
        // The first failure triggers the whole reaction; the second is only counted, hence one
        // listener call but an assertionCount of 2.
        TCSI::assertFailed("cexmmgr_test", 1);
        TCSI::assertFailed("cexmmgr_test", 2); // the hook runs once
        const auto traced = lines("EXM");
        ASSERT_EQ(traced.size(), 3u);
        for (const auto& line : traced)
            EXPECT_EQ(line.type, TCSI::eTraceFatalError);
        EXPECT_EQ(traced[0].text, "ABORT handler called:");
        ASSERT_EQ(listener.calls.size(), 1u);
        ASSERT_GE(listener.calls[0].size(), 2u);
        // The name depends on the thread running the test, so it is taken from the listener and
        // compared with the trace, not spelled out.
        const std::string thread = listener.calls[0].back();
        EXPECT_FALSE(thread.empty());
        EXPECT_EQ(traced[1].text, "current Thread: " + thread);
        EXPECT_EQ(traced[2].text, "current PC: ");
        EXPECT_EQ(fatalErrors(), 1);
        ASSERT_EQ(listener.calls.size(), 1u);
        ASSERT_GE(listener.calls[0].size(), 2u);
        EXPECT_EQ(listener.calls[0][listener.calls[0].size() - 2], "ABORT handler called! Current Thread:");

        // A fatal error of the system calls the listener again, with its own text added at the
        // end.
        mManager->onSystemFatalError();
        ASSERT_EQ(listener.calls.size(), 2u);
        EXPECT_EQ(listener.calls[1].back(), "!!! Fatal Error !!!");
        // The manager keeps a pointer to a local object, so it is cleared before the listener goes
        // out of scope.
        mManager->clearAbortListener();
        mManager->onSystemFatalError();
        EXPECT_EQ(listener.calls.size(), 2u);
        EXPECT_EQ(assertionCount(), 2u);
    }

    // The handler stays registered, yet an exception raised after termination reaches it no more
    // and causes no assertion.
    TEST_F(ExceptionManager, TerminatedServerDropsEverything)
    {
        boot();
        CRecordingHandler* handler = addHandler();
        mManager->doTerminate();
        // Lets the termination finish, since the server is expected in its final state only
        // afterwards.
        oxf::test::settle();
        EXPECT_TRUE(mManager->getRegistrationServer()->isFinal());
        mManager->raiseException(new EXMI::CZEL_HwError("after", 1));
        oxf::test::settle();
        EXPECT_TRUE(handler->taken().empty());
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST(HeapObserver, FormatsTheUsageInKilobytesAndPercent)
    {
        // 25088000 / 1024 is 24500 and 50176000 / 1024 is 49000; a hundredth of the heap is 501760
        // bytes, which fits 50 times.
        EXPECT_EQ(CHeapObserver::formatUsage(50176000, 25088000), "24500 / 49000 (50 %)");
        EXPECT_EQ(CHeapObserver::formatUsage(50176000, 0), "0 / 49000 (0 %)");
        EXPECT_EQ(CHeapObserver::formatUsage(0, 1234), "Error Heapsize = 0");
        // A heap of fewer than 100 bytes has no hundredth to divide by.
        EXPECT_EQ(CHeapObserver::formatUsage(50, 10), "0 / 0 (0 %)");
    }

    // Finds the observable in the written bytes by its name and checks the fields on both sides of
    // it.
    TEST_F(ExceptionManager, PublishesTheHeapObservable)
    {
        std::string bytes;
        {
            SERI::CBinaryBufferWriter writer(bytes);
            TCSI::CObservablesAdmin::getInstance().writeObservables(writer);
            // The bytes are searched only after the flush, as the writer may still hold some back.
            writer.flush();
        }
        const std::string name = "HeapUsageKB";
        const auto at = bytes.find(name);
        ASSERT_NE(at, std::string::npos);
        // hash (4 bytes), counted name (2-byte count), type code, counted value
        ASSERT_GE(at, 6u);
        std::uint32_t hash = 0;
        // Copied because the hash may lie at an unaligned place; it starts 6 bytes before the
        // name, 4 for itself and 2 for the name's count.
        std::memcpy(&hash, bytes.data() + at - 6, 4);
        EXPECT_EQ(hash, getTraceArea().getHash());
        EXPECT_EQ(static_cast<unsigned char>(bytes[at + name.size()]), 4u);
    }

} // namespace
} // namespace EXM
