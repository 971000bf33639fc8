/*
 * Runs the trace control manager on a thread of its own against a fake serial protocol and checks
 * what the PC would receive and what reaches the log. The tests deliver requests on port 81 and
 * read the replies there, while log records, banners and dumps are read from port 80. Work that
 * belongs on the controller's thread is posted to the runner, and settle() follows before results
 * are checked. boot() has to come before controller(), monitor() or trace() is used, because it
 * creates the controller and opens the ports.
 */
#include "trace/tcs/ctracecontroller.h"

#include "frame/mmu/cuntypedmempool.h"
#include "frame/symi/imanagercb.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "trace/tcs/clogcontroller.h"
#include "trace/tcs/clogtofilecontroller.h"
#include "trace/tcs/clogwriter.h"
#include "trace/tcs/ctracecontrolmgr.h"
#include "trace/tcs/tcsevents.h"
#include "trace/tcs/tcsregistration.h"
#include "trace/testing/tcstestsupport.h"
#include "trace/tcs/writelogtotextfile.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/testing/ctesttracecontroller.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OXFTest.h"
#include "platform/os/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace TCS {
namespace {

    using namespace TCSTest;
    namespace fs = std::filesystem;

    // Counts the confirmations of a start. The counters are atomic because the token is released
    // on the manager's thread while the test thread reads them.
    class CDoneCounter : public SYMI::IManagerCB {
    public:
        void onDone() override { ++done; }
        void onFatalError() override { ++failed; }
        std::atomic<int> done { 0 };
        std::atomic<int> failed { 0 };
    };

    // A request is a 32-bit code followed directly by its arguments, so request(3, u32(hash) +
    // u32(1)) gives twelve bytes: code, area hash and level.
    std::string request(std::uint32_t code, const std::string& arguments = std::string())
    {
        return u32(code) + arguments;
    }

    // Starts the trace control manager on its own working thread, with the
    // ports of a stand-in serial protocol.
    class TraceControllerTest : public CTcsTest {
    protected:
        void SetUp() override
        {
            CTcsTest::SetUp();
            // The protocol has to exist before boot(), because doInitialize() looks it up and
            // opens both ports on it.
            mProtocol = std::make_unique<SPDI::test::CFakeProtocol>();
            mManager = std::make_unique<CTraceControlMGR>();
            THM::CThreadMGR::getInstance()->registerThreadOwner(mManager.get());
            mManagerRunner = std::make_unique<oxf::test::Runner>(mManager->getThread());
        }

        void TearDown() override
        {
            // Pending work is finished first. Then the runner goes before the manager whose thread
            // it drives, and the manager before the protocol that opened its ports.
            oxf::test::settle();
            mManagerRunner.reset();
            mManager.reset();
            mProtocol.reset();
            CTcsTest::TearDown();
        }

        // Settling before the return lets callers capture locals by reference in the work and read
        // the results right afterwards.
        void onManagerThread(std::function<void()> work)
        {
            mManagerRunner->post(std::move(work));
            oxf::test::settle();
        }

        void boot()
        {
            onManagerThread([this] {
                mManager->doCreateSubSystem();
                // doInitialize() releases this token as its last step, and that release is what
                // raises mDone.done to 1.
                mManager->doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mDone)));
            });
        }

        CTraceController& controller() { return *mManager->getTraceController(); }
        SPDI::test::CFakePort& monitor() { return *mProtocol->port(81); }
        SPDI::test::CFakePort& trace() { return *mProtocol->port(80); }

        TCSI::TLogSnapshot snapshot()
        {
            TCSI::TLogSnapshot entries;
            controller().logSnapshot(entries);
            return entries;
        }

        static bool hasText(const TCSI::TLogSnapshot& entries, const std::string& part)
        {
            for (const auto& e : entries)
                if (e.text.find(part) != std::string::npos)
                    return true;
            return false;
        }

        // The records of port 80, decoded.
        static TCSI::TLogSnapshot decodeAll(const std::vector<std::string>& datagrams)
        {
            TCSI::TLogSnapshot entries;
            // decode() adds to the list it is given, so the records of several datagrams end up in
            // one snapshot in the order they were sent.
            for (const std::string& d : datagrams)
                CLogController::decode(d, entries);
            return entries;
        }

        // Entering the connection puts three datagrams on port 80: a record with the start banner,
        // the raw bytes of the log files, and a record with the end banner.
        void expectBannerAndDump(const std::vector<std::string>& sent)
        {
            // A failed ASSERT leaves this helper but not the calling test. It is here to keep the
            // indexing below in range.
            ASSERT_EQ(sent.size(), 3u);
            TCSI::TLogSnapshot start;
            CLogController::decode(sent[0], start);
            ASSERT_EQ(start.size(), 1u);
            EXPECT_EQ(start[0].type, 4);
            EXPECT_EQ(start[0].kind, 16);
            EXPECT_EQ(start[0].areaName, "TCS");
            const std::string stars = "*********************************************************";
            EXPECT_NE(
                start[0].text.find(stars + "\n*** Trace Log File                                    ***\n" + stars),
                std::string::npos);
            // The backup comes before the current log, so older bytes go first. The files are read
            // after the dump was sent, so nothing may be written to them in between or the
            // comparison fails.
            EXPECT_EQ(sent[1], readFile(dataFile("logData.bak")) + readFile(dataFile("logData.log")));
            TCSI::TLogSnapshot end;
            CLogController::decode(sent[2], end);
            ASSERT_EQ(end.size(), 1u);
            EXPECT_NE(end[0].text.find(stars + "\n*** Trace Log End                                     ***\n" + stars),
                std::string::npos);
        }

        // Checks the three replies to a request that connects, which carry the codes 1, 2 and 3 in
        // their first four bytes.
        void expectRepliesOneToThree(const std::vector<std::string>& sent)
        {
            ASSERT_EQ(sent.size(), 3u);
            EXPECT_EQ(readU32(sent[0]), 1u);
            // The version follows the four-byte code. It has 25 characters, and text() adds two
            // bytes to them, hence 27.
            EXPECT_EQ(sent[0].substr(4, 27), text("Zel_V39.09.14-beta-160566"));
            // Reply 1 also lists the area as hash, name and level. Level 3 is what an area has as
            // long as the PC has not changed it.
            EXPECT_NE(sent[0].find(u32(getTraceArea().getHash()) + text("TCS") + u32(3)), std::string::npos);
            EXPECT_EQ(readU32(sent[1]), 2u);
            EXPECT_EQ(readU32(sent[2]), 3u);
        }

        // Members are destroyed from the last to the first, so runner, manager and protocol would
        // go in the same order as in TearDown().
        std::unique_ptr<SPDI::test::CFakeProtocol> mProtocol;
        std::unique_ptr<CTraceControlMGR> mManager;
        std::unique_ptr<oxf::test::Runner> mManagerRunner;
        CDoneCounter mDone;
    };

    TEST_F(TraceControllerTest, BootInstallsTheControllerAndOpensBothPorts)
    {
        EXPECT_EQ(mManager->getName(), "TCS");
        EXPECT_EQ(mManager->getDefaultPriority(), 26);
        boot();
        EXPECT_EQ(mDone.done.load(), 1);
        EXPECT_EQ(TCSI::getTraceController(), &controller());
        EXPECT_EQ(TCSI::ITraceControlMgr::getInstance(), mManager.get());
        EXPECT_EQ(mManager->getController(), &controller());
        EXPECT_NE(mProtocol->port(80), nullptr);
        EXPECT_NE(mProtocol->port(81), nullptr);
        EXPECT_TRUE(controller().isInNewStarting());
        EXPECT_NE(controller().getLogToFileController(), nullptr);
        EXPECT_FALSE(controller().isLogToFileActive());
        EXPECT_EQ(aborts(), 0);

        // The destructor takes back both globals that the create step installed. TearDown() then
        // resets a pointer that is already null, which does nothing.
        mManager.reset();
        EXPECT_EQ(TCSI::getTraceController(), nullptr);
        EXPECT_EQ(TCSI::ITraceControlMgr::getInstance(), nullptr);
    }

    TEST_F(TraceControllerTest, ARefusedPortIsAFaultOfTheStart)
    {
        mProtocol->refused = true;
        boot();
        // Two ports are refused and each raises one assertion. The start goes on without them and
        // is still confirmed once.
        EXPECT_EQ(aborts(), 2);
        EXPECT_EQ(mDone.done.load(), 1);
    }

    TEST_F(TraceControllerTest, ARequestWithinTheStartConnectsWithRepliesThenBannerAndDump)
    {
        // Written before the boot so that the dump has a backup to put ahead of the log. The bytes
        // need not form a record, since the dump is compared raw.
        mData.folder().write("logData.bak", "older bytes");
        boot();
        monitor().deliver(request(0));
        oxf::test::settle();
        EXPECT_TRUE(controller().isInConnected());
        EXPECT_TRUE(controller().isConnected());
        expectRepliesOneToThree(monitor().takeSent());
        expectBannerAndDump(trace().takeSent());
    }

    TEST_F(TraceControllerTest, WithoutARequestItSettlesDisconnectedAndConnectsLater)
    {
        boot();
        // At 1.99 s the controller still waits for a first request, and at 9.99 s it has given up.
        // Other tests find it disconnected after 3 s, so the wait ends between 1.99 s and 3 s.
        oxf::test::advance(std::chrono::milliseconds(1990));
        EXPECT_TRUE(controller().isInNewStarting());
        oxf::test::advance(std::chrono::seconds(8));
        EXPECT_TRUE(controller().isInDisconnected());
        EXPECT_FALSE(controller().isConnected());
        monitor().deliver(request(0));
        oxf::test::settle();
        EXPECT_TRUE(controller().isInConnected());
        expectRepliesOneToThree(monitor().takeSent());
        expectBannerAndDump(trace().takeSent());
    }

    TEST_F(TraceControllerTest, LevelRequestsAndTheEmptyThirdList)
    {
        boot();
        monitor().deliver(request(8));
        // Reply 6 is a bare code with its low byte first. The length is passed because the string
        // would otherwise end at the first zero byte.
        EXPECT_EQ(monitor().takeSent(), std::vector<std::string> { std::string("\x06\x00\x00\x00", 4) });
        trace().takeSent();

        TCSI::CTraceArea& area = getTraceArea();
        const std::size_t areas = TCSI::getTraceAreaCount();
        std::vector<std::int32_t> before;
        // A hash that belongs to no area is ignored: the level of this area stays at 3 and no area
        // is added.
        monitor().deliver(request(3, u32(0x12345678) + u32(1)));
        oxf::test::settle();
        EXPECT_EQ(area.getLevel(), 3);
        EXPECT_EQ(TCSI::getTraceAreaCount(), areas);

        monitor().deliver(request(3, u32(area.getHash()) + u32(1)));
        oxf::test::settle();
        EXPECT_EQ(area.getLevel(), 1);

        // Request 4 has a level but no area and reaches both areas looked at here. Request 5 below
        // puts both back to 3.
        monitor().deliver(request(4, u32(4)));
        oxf::test::settle();
        EXPECT_EQ(area.getLevel(), 4);
        EXPECT_EQ(TCSI::findTraceArea("SERI")->getLevel(), 4);

        monitor().deliver(request(5));
        oxf::test::settle();
        EXPECT_EQ(area.getLevel(), 3);
        EXPECT_EQ(TCSI::findTraceArea("SERI")->getLevel(), 3);
        // Requests that change levels are not answered, neither the ones carried out nor the one
        // with the unknown hash.
        EXPECT_TRUE(monitor().takeSent().empty());
        EXPECT_EQ(aborts(), 0);
    }

    TEST_F(TraceControllerTest, MalformedRequestsAreFormatErrorsNotAssertions)
    {
        boot();
        monitor().deliver(request(0));
        oxf::test::settle();
        // Takes away what the connection itself sent, so that the checks below see the effect of
        // the malformed requests alone.
        monitor().takeSent();
        trace().takeSent();

        monitor().deliver(request(99));
        monitor().deliver(request(3, u32(getTraceArea().getHash()))); // level missing
        monitor().deliver(request(4)); // level missing
        oxf::test::settle();
        // A request without its level must not be carried out with a made-up one, so the area
        // keeps level 3.
        EXPECT_EQ(getTraceArea().getLevel(), 3);
        EXPECT_TRUE(monitor().takeSent().empty());
        // While connected the error lines go to the PC as records.
        const TCSI::TLogSnapshot lines = decodeAll(trace().takeSent());
        EXPECT_TRUE(hasText(lines, "unknown monitor request 99"));
        EXPECT_TRUE(hasText(lines, "monitor request 3 without area and level"));
        EXPECT_TRUE(hasText(lines, "monitor request 4 without level"));
        // Type 2 is the one that the text copy of the log marks with "!!Error:", while an
        // assertion has type 1.
        for (const auto& line : lines)
            EXPECT_EQ(line.type, 2);

        // Too short for a code: counts as request 0.
        monitor().deliver(std::string("\x01", 1));
        EXPECT_EQ(monitor().takeSent().size(), 3u);
        EXPECT_EQ(aborts(), 0);
    }

    TEST_F(TraceControllerTest, AnAssertionIsRecordedAndAnnouncedOnlyWhileConnected)
    {
        boot();
        oxf::test::advance(std::chrono::seconds(3));
        ASSERT_TRUE(controller().isInDisconnected());
        controller().assertionFailed(tcsThreadId(), "cdisc.cpp", 11);
        oxf::test::settle();
        // Without a connection the assertion is written to the log and no reply 5 goes out.
        EXPECT_TRUE(monitor().takeSent().empty());
        EXPECT_TRUE(hasText(snapshot(), "Assertion failed! (cdisc.cpp:11)"));

        monitor().deliver(request(1));
        oxf::test::settle();
        ASSERT_TRUE(controller().isInConnected());
        monitor().takeSent();
        controller().assertionFailed(tcsThreadId(), "cconn.cpp", -7);
        // Reply 5 carries thread id, source name and line. The line is sent as an unsigned number,
        // so -7 travels as 4294967289 and the PC has to read it as signed again.
        EXPECT_EQ(monitor().takeSent(),
            std::vector<std::string> {
                u32(5) + u32(tcsThreadId()) + text("cconn.cpp") + u32(static_cast<std::uint32_t>(-7)) });
        const TCSI::TLogSnapshot entries = snapshot();
        ASSERT_TRUE(hasText(entries, "Assertion failed! (cconn.cpp:-7)"));
        for (const auto& e : entries)
            if (e.text.find("cconn.cpp") != std::string::npos) {
                // The name belongs to the thread id passed in, not to the test thread that makes
                // the call. Type 1 is shown as "!!!Fatal:" in the text copy.
                EXPECT_EQ(e.threadName, "TCS");
                EXPECT_EQ(e.type, 1);
            }
    }

    TEST_F(TraceControllerTest, AnAssertionOfAnyThreadGoesThroughTheInstalledController)
    {
        boot();
        // TCSI::assertFailed() finds the controller through the global set by doCreateSubSystem().
        // The call is counted in aborts() as well, hence 1.
        onThread([] { TCSI::assertFailed("cother.cpp", 5); });
        EXPECT_EQ(aborts(), 1);
        EXPECT_TRUE(hasText(snapshot(), "Assertion failed! (cother.cpp:5)"));
    }

    // An assertion that comes in while one is being posted, from this thread
    // (the event pool's empty alarm) or from another, is dropped.
    void assertWhilePosting(const char*, std::int32_t)
    {
        TCSI::assertFailed("cpool.cpp", 1);
        platform::os::Thread other;
        // The join keeps the second assertion within the posting: the callback does not return
        // until the other thread has made its call.
        if (other.start([] { TCSI::assertFailed("cother.cpp", 2); }))
            other.join();
    }

    TEST_F(TraceControllerTest, AnAssertionWhileOneIsPostedIsDroppedOnEveryThread)
    {
        boot();
        // Has to match the pool size of evTCSAssertionFailed, which is 8. The loop makes nine
        // reports, 0 to 8: eight use up the pool, and the ninth finds it empty and sets off the
        // callback. That ninth event comes from the heap, so "cmain.cpp:8" must still be recorded.
        const std::size_t poolSize = 8;
        MMU::setPoolEmptyCallback(&assertWhilePosting);
        onThread([&] {
            // The reports wait on this thread until the pool is dry.
            for (std::size_t i = 0; i <= poolSize; ++i)
                controller().assertionFailed(tcsThreadId(), "cmain.cpp", static_cast<std::int32_t>(i));
        });
        // Taken out again so that the callback can add no assertion of its own to the checks that
        // follow.
        MMU::setPoolEmptyCallback(nullptr);
        const TCSI::TLogSnapshot entries = snapshot();
        EXPECT_TRUE(hasText(entries, "Assertion failed! (cmain.cpp:8)"));
        EXPECT_FALSE(hasText(entries, "cpool.cpp"));
        EXPECT_FALSE(hasText(entries, "cother.cpp"));

        // Reported again once the posting is over.
        onThread([] { TCSI::assertFailed("cafter.cpp", 3); });
        EXPECT_TRUE(hasText(snapshot(), "Assertion failed! (cafter.cpp:3)"));
    }

    TEST_F(TraceControllerTest, ConnectionFailuresAreCappedAtTenWaitingEvents)
    {
        boot();
        monitor().deliver(request(1));
        oxf::test::settle();
        ASSERT_TRUE(controller().isInConnected());
        std::int32_t waiting = 0;
        bool sinkWasLog = false;
        bool sinkWasPortBefore = false;
        // This work occupies the controller's thread, so none of the failures reported in it can
        // be handled before it returns. That makes the number of waiting events predictable.
        onManagerThread([&] {
            // The cast gives null when the sink is not the log file's writer, which while
            // connected means that records go to the port.
            sinkWasPortBefore = dynamic_cast<CLogWriter*>(&*controller().openRecordSink()) == nullptr;
            // Eleven failures leave ten events waiting, so the eleventh is dropped. The pool holds
            // 32, so it is not the pool that sets this limit.
            for (int i = 0; i < 11; ++i)
                trace().getCallback()->onConnectionFailed();
            waiting = evTCSConnectionFailed::getWaitingCount();
            // While a failure waits, records go to the log file.
            sinkWasLog = dynamic_cast<CLogWriter*>(&*controller().openRecordSink()) != nullptr;
        });
        EXPECT_EQ(waiting, 10);
        EXPECT_TRUE(sinkWasPortBefore);
        EXPECT_TRUE(sinkWasLog);
        // Once the thread is free again the waiting failures are used up, and the controller ends
        // up disconnected.
        EXPECT_EQ(evTCSConnectionFailed::getWaitingCount(), 0);
        EXPECT_TRUE(controller().isInDisconnected());
    }

    // A PC that sends several requests at once gets every reply; the
    // notices of the replies sent, which the controller has no use for,
    // never run their pool dry while the requests wait their turn.
    TEST_F(TraceControllerTest, ABurstOfRequestsIsAnsweredWithoutEmptyingAnEventPool)
    {
        boot();
        monitor().deliver(request(1));
        oxf::test::settle();
        ASSERT_TRUE(controller().isInConnected());
        monitor().takeSent();
        // Six requests give 18 replies, more than the 8 events in the pool of evTCSMonitorSent, so
        // a notice kept for each reply would empty it. The six evTCSMonitorReceived events fit
        // into their own pool of 8.
        constexpr int kRequests = 6;
        // Delivering from the controller's own thread makes the requests queue up, as the first
        // cannot be handled until the loop is done.
        onManagerThread([&] {
            for (int i = 0; i < kRequests; ++i)
                monitor().deliver(request(0));
        });
        const std::vector<std::string> sent = monitor().takeSent();
        ASSERT_EQ(sent.size(), 3u * kRequests);
        // The replies stay grouped by request: index 0, 1, 2 gives 1, 2, 3, and index 4 gives 4 %
        // 3 + 1 = 2.
        for (std::size_t i = 0; i < sent.size(); ++i)
            EXPECT_EQ(readU32(sent[i]), i % 3 + 1) << i;
        // The empty alarm would be an assertion here (reply 5 above).
        EXPECT_EQ(aborts(), 0);
    }

    TEST_F(TraceControllerTest, ADisconnectionResetsTheLevelsThePcChanged)
    {
        boot();
        // The first request connects whatever its code, and it is carried out too, so the level is
        // already 1 when the connection stands.
        monitor().deliver(request(4, u32(1)));
        oxf::test::settle();
        ASSERT_TRUE(controller().isInConnected());
        EXPECT_EQ(getTraceArea().getLevel(), 1);
        // A failure on the monitor port alone is enough to end the connection.
        monitor().getCallback()->onConnectionFailed();
        oxf::test::settle();
        EXPECT_TRUE(controller().isInDisconnected());
        EXPECT_FALSE(controller().isConnected());
        EXPECT_EQ(getTraceArea().getLevel(), 3);
        // Reconnecting while no failure waits sends the banner again.
        trace().takeSent();
        // Request 7 asks for the banners and the dump itself, so the three datagrams go out twice.
        monitor().deliver(request(7));
        oxf::test::settle();
        EXPECT_EQ(trace().takeSent().size(), 6u); // on entry and for request 7
    }

    TEST_F(TraceControllerTest, DrainAndSnapshotFromOtherThreadsAndFromItsOwn)
    {
        boot();
        // Called from a foreign thread, drain() returns when the log is on disk, so the file can
        // be read without settling first.
        controller().drain();
        TCSI::TLogSnapshot entries;
        CLogController::decode(readFile(dataFile("logData.log")), entries);
        // A new log holds a single record, the one with the sync marker.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_NE(entries[0].text.find(CLogController::kSyncMarker), std::string::npos);

        TCSI::TLogSnapshot own;
        // On its own thread the controller must not wait for a queued event, since that thread is
        // the one that would have to handle it. Both calls have to do their work directly or this
        // would hang.
        onManagerThread([&] {
            controller().logSnapshot(own);
            controller().drain();
        });
        EXPECT_EQ(own.size(), 1u);

        // Starting at -1 shows that getTime() really wrote both values. The milliseconds are the
        // part within the second, 0 to 999.
        std::int32_t s = -1;
        std::int32_t ms = -1;
        controller().getTime(s, ms);
        EXPECT_GE(s, 0);
        EXPECT_GE(ms, 0);
        EXPECT_LT(ms, 1000);
    }

    TEST_F(TraceControllerTest, AThreadWaitingForItIsLetOutWhenTheControllerGoes)
    {
        boot();
        // The controller's thread deletes it while another thread waits for
        // a snapshot queued behind that work, as at a shutdown.
        CTraceController* going = &controller();
        mManagerRunner->post([this, going] {
            // Holds the controller's thread until the other thread is inside logSnapshot(). The
            // snapshot cannot be served meanwhile, so the deletion is certain to meet a waiter.
            while (going->getWaiterCount() == 0)
                std::this_thread::yield();
            mManager.reset();
        });
        struct SWaiter {
            CTraceController* controller;
            TCSI::TLogSnapshot entries;
            std::atomic<bool> out { false };
        } waiting { going, {}, {} };
        std::unique_ptr<OMOSThread> waiter(OMOSFactory::instance()->createThread(
            [](void* self) {
                auto* w = static_cast<SWaiter*>(self);
                w->controller->logSnapshot(w->entries);
                // Set after logSnapshot() has returned, so a thread that sees true may read the
                // entries.
                w->out.store(true);
            },
            &waiting, "waiter", 0));
        waiter->start();
        ASSERT_TRUE(oxf::test::runUntil([&] { return waiting.out.load(); }, std::chrono::seconds(5)));
        waiter.reset();
        const TCSI::TLogSnapshot& entries = waiting.entries;
        EXPECT_EQ(mManager, nullptr);
        // The waiter was released by the deletion and not by an answer, so its list was never
        // filled.
        EXPECT_TRUE(entries.empty());
    }

    TEST_F(TraceControllerTest, TheConfigurationReportGoesToThePcAndSignalsTheLinkReport)
    {
        boot();
        monitor().deliver(request(0));
        oxf::test::settle();
        trace().takeSent();
        monitor().deliver(request(6));
        // Blocks until the report has been made, which takes the place of settle() here. If
        // request 6 did not signal it, the test would not get past this line.
        controller().waitForLinkReport();
        const TCSI::TLogSnapshot lines = decodeAll(trace().takeSent());
        ASSERT_EQ(lines.size(), 1u);
        // Type 3 is the one the text copy marks with "!Warning:".
        EXPECT_EQ(lines[0].type, 3);
        EXPECT_EQ(lines[0].kind, 1);
        EXPECT_TRUE(hasText(lines, "ThreadOwnerData.xml") || hasText(lines, "Following Thread-Owners"));
    }

    TEST_F(TraceControllerTest, LogFileLinesAreCollectedOnceEnabled)
    {
        boot();
        onManagerThread([] {
            CMsgTCSEnableLogToFile::CMsgTCSEnableLogToFileSender sender;
            sender.send(true);
        });
        EXPECT_TRUE(TCSI::isLogToFileActive());
        // The line writer is a temporary that lives to the end of this statement. Its finished
        // line has to reach the controller before writeLines() runs, hence the settle() in
        // between.
        TCSI::openLogFileLine("series.txt")->writeText("v=").writeLong(3);
        oxf::test::settle();
        onManagerThread([this] { controller().getLogToFileController()->writeLines("", "series.txt", false); });
        // The caller writes no line end; "\r\n" is added when the line is stored.
        EXPECT_EQ(readFile(dataFile("series.txt")), "v=3\r\n");
    }

    TEST_F(TraceControllerTest, TheTextCopyOfTheLogPrefixesEveryLineByType)
    {
        boot();
        controller().assertionFailed(tcsThreadId(), "ctext.cpp", 3);
        oxf::test::settle();
        std::string error;
        ASSERT_TRUE(writeLogToTextfile("copy.txt", error)) << error;
        const std::string copy = readFile(dataFile("copy.txt"));
        const std::string sync = std::string("Info:     TCS/TCS>");
        EXPECT_EQ(copy.substr(0, sync.size()), sync);
        // The assertion's record follows the sync record directly, and each starts on a line of
        // its own with its own prefix.
        EXPECT_NE(copy.find("+-*lOgSyNc*-+\r\n!!!Fatal: TCS/TCS>"), std::string::npos);
        EXPECT_NE(copy.find("Assertion failed! (ctext.cpp:3)\r\n"), std::string::npos);
        // The prefixes are padded to ten characters, so the text behind them lines up whatever the
        // type.
        EXPECT_EQ(std::string(getLogLinePrefix(2)), "!!Error:  ");
        EXPECT_EQ(std::string(getLogLinePrefix(3)), "!Warning: ");
        EXPECT_EQ(std::string(getLogLinePrefix(7)), "Info:     ");
    }

    // The outcome of one script run.
    class CScriptRun : public CMDI::CCmdExecuter::ICmdExecuterCB {
    public:
        void onCmdExecuterFailed() override { result = "failed"; }
        void onCmdExecuterSuccessful() override { result = "successful"; }
        // Stays empty if neither callback comes, so a script that never finishes matches neither
        // expected outcome.
        std::string result;
    };

    TEST_F(TraceControllerTest, TheTextCopyCommandWritesTheFileItNames)
    {
        boot();
        // The script names its command by class, so the creators have to be registered before a
        // script is loaded.
        CMDI::registerCommands();
        registerCommands();
        const auto run = [this](const std::string& fileName) {
            // A composite with one command in it. The file name goes in as it is, so it has to be
            // valid XML text.
            const std::string script = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\">"
                                       "<Element TYPE=\"CCmdTCSWriteLogToTextfile\"><Filename>"
                + fileName + "</Filename></Element></Commands></CCmdComposite></OBJECT>";
            CScriptRun outcome;
            CMDI::CCmdExecuter* executer = nullptr;
            // The executer is bound to mThread, so it is created, started and terminated there.
            // The outcome is a local of the lambda and has to live until the script has reported,
            // which the settle() below sees to.
            onThread([&] {
                executer = new CMDI::CCmdExecuter(mThread.get());
                EXPECT_TRUE(executer->loadScriptString(script));
                executer->executeScript(&outcome, false);
            });
            oxf::test::settle();
            onThread([&] { executer->terminateScript(); });
            return outcome.result;
        };
        EXPECT_EQ(run("copy.txt"), "successful");
        const std::string copy = readFile(dataFile("copy.txt"));
        // Ten characters of prefix and the eight of "TCS/TCS>" make 18.
        EXPECT_EQ(copy.substr(0, 18), "Info:     TCS/TCS>");
        // A file that cannot be opened is an ordinary failure of the command and raises no
        // assertion.
        EXPECT_EQ(run("X:\\nowhere\\copy.txt"), "failed");
        EXPECT_EQ(aborts(), 0);
    }

    // A manager whose controller's log is empty.
    class CEmptyLogManager : public TCSI::ITraceControlMgr {
    public:
        TCSI::ITraceController* getController() override { return controller; }
        // Null until the test sets it, which also serves the case of a manager without a
        // controller.
        TCSI::ITraceController* controller = nullptr;
    };

    TEST_F(TraceControllerTest, TheTextCopyReportsWhatIsMissing)
    {
        // There is no boot() here, so no manager is installed yet. The steps below supply one
        // missing part after another and check the message for the next.
        std::string error;
        EXPECT_FALSE(writeLogToTextfile("copy.txt", error));
        EXPECT_EQ(error, "could not get TCSI::ITraceControlMgr");

        CEmptyLogManager manager;
        TCSI::ITraceControlMgr::setInstance(&manager);
        EXPECT_FALSE(writeLogToTextfile("copy.txt", error));
        EXPECT_EQ(error, "TCSI::ITraceController");

        TCSI::CTestTraceController empty;
        manager.controller = &empty;
        // An empty log is no error: the file is created with 0 bytes.
        EXPECT_TRUE(writeLogToTextfile("copy.txt", error));
        EXPECT_TRUE(fs::exists(dataFile("copy.txt")));
        EXPECT_EQ(fs::file_size(dataFile("copy.txt")), 0u);

        EXPECT_FALSE(writeLogToTextfile("X:\\nowhere\\copy.txt", error));
        EXPECT_EQ(error, "could not open \"X:\\nowhere\\copy.txt\"");

        // Everything else is in place by now, so the missing factory is the sole cause of the
        // failure. It is registered again afterwards, as the fixture had left it.
        FSAI::IAbstractFactory::unregisterInstance(mFiles.get());
        EXPECT_FALSE(writeLogToTextfile("copy.txt", error));
        EXPECT_EQ(error, "could not get FSAI::IAbstractFactory");
        FSAI::IAbstractFactory::registerInstance(mFiles.get());
        // The manager and its controller are locals, so the global must be cleared before they go
        // out of scope. The fixture's own manager would not do it, as it clears the global just
        // when it points to itself.
        TCSI::ITraceControlMgr::setInstance(nullptr);
    }

} // namespace
} // namespace TCS
