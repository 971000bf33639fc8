/*
 * Drives the binary log controller against real files in a temporary data folder and compares the
 * bytes or the decoded entries with records built by hand. Each test creates the controller on the
 * fixture's thread, lets it open or rotate its files, feeds it records through a log writer or
 * direct calls, and then looks at the files, the pending buffer or a snapshot. Work on the
 * controller has to go through that thread. Posted records are asynchronous, so a test settles the
 * event queue before it looks at the outcome.
 */
#include "trace/tcs/clogcontroller.h"

#include "trace/tcs/clogwriter.h"
#include "trace/testing/tcstestsupport.h"
#include "trace/tcsi/tracetypes.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace TCS {
namespace {

    using namespace TCSTest;
    namespace fs = std::filesystem;

    // Gives the log's time stamps from the virtual clock.
    class CVirtualTimeOwner : public TCSI::CTestTraceController {
    public:
        // With virtualTime off the base class's fixed stamp is used, which the tests see as
        // "12.045 "; with it on, the stamp follows the clock that a test advances.
        void getTime(std::int32_t& s, std::int32_t& ms) override
        {
            if (!virtualTime) {
                TCSI::CTestTraceController::getTime(s, ms);
                return;
            }
            // The count is in milliseconds: 300000 gives 300 s and 0 ms, which the log prints as
            // "300.000 ".
            const auto t = oxf::test::now().count();
            s = static_cast<std::int32_t>(t / 1000);
            ms = static_cast<std::int32_t>(t % 1000);
        }
        bool virtualTime = false;
    };

    // Builds the ten bytes every record starts with: four of area hash, one of type, one of kind,
    // four of thread id. The chars are appended to the string that u32 returns, so the operand
    // order matters.
    std::string header(std::uint32_t hash, char type, char kind, std::uint32_t thread)
    {
        return u32(hash) + type + kind + u32(thread);
    }

    std::uint32_t tcsHash() { return TCSI::hashTraceAreaName("TCS"); }

    class LogControllerTest : public CTcsTest {
    protected:
        // The controller has to go before the base class takes down the thread it runs on. Tests
        // that already called stop are fine, since resetting an empty pointer does nothing.
        void TearDown() override
        {
            stop();
            CTcsTest::TearDown();
        }

        void start()
        {
            onThread([this] {
                mLog = std::make_unique<CLogController>(mThread.get(), &mOwner);
                mLog->startBehavior();
            });
        }
        void stop()
        {
            onThread([this] { mLog.reset(); });
        }
        // work is captured by reference, which relies on onThread returning only after the call
        // has run.
        void run(std::function<void(CLogController&)> work)
        {
            onThread([this, &work] { work(*mLog); });
        }
        // One record through a log writer, as a line of another thread would.
        void post(const std::string& text)
        {
            {
                // The writer hands its record over when the line is destroyed, so the inner block
                // must end before settle; otherwise nothing would be queued yet. The calls write
                // the header fields, then tag 4 with the text, then the end tag 11.
                TCSI::TTraceLine line(new CLogWriter(mLog.get()));
                line->writeULong(tcsHash());
                line->writeUChar(4);
                line->writeUChar(1);
                line->writeULong(0);
                line->writeChar(4);
                line->writeString(text);
                line->writeChar(11);
            }
            oxf::test::settle();
        }
        // Sees only what is still buffered: after a write-out the pending string is empty and so
        // is the result. It reads the buffer from the test's thread, so the controller must be
        // idle.
        std::vector<std::string> texts()
        {
            TCSI::TLogSnapshot entries;
            CLogController::decode(mLog->getPending(), entries);
            std::vector<std::string> result;
            for (const auto& e : entries)
                result.push_back(e.text);
            return result;
        }

        // Stamp and marker are two separate text items in the record; decoding joins them into
        // "12.045 +-*lOgSyNc*-+".
        std::string syncRecord(const char* stamp = "12.045 ")
        {
            return header(tcsHash(), 4, 8, tcsThreadId()) + '\x04' + text(stamp) + '\x04'
                + text(CLogController::kSyncMarker) + '\x0b';
        }

        // Declared before mLog so that it outlives the controller, which asks it for time stamps.
        CVirtualTimeOwner mOwner;
        std::unique_ptr<CLogController> mLog;
    };

    TEST_F(LogControllerTest, FreshStartHoldsExactlyTheSyncRecordAfterTheFirstDrain)
    {
        start();
        EXPECT_TRUE(readFile(dataFile("logData.log")).empty());
        run([](CLogController& log) { log.drainLog(); });
        EXPECT_EQ(readFile(dataFile("logData.log")), syncRecord());
        EXPECT_FALSE(fs::exists(dataFile("logData.bak")));
        EXPECT_EQ(aborts(), 0);
    }

    TEST_F(LogControllerTest, RotatesOnlyPastTheLimit)
    {
        struct Case {
            std::size_t size;
            bool rotated;
        };
        // The limit 0x1FFFF is 131071, so a file of exactly that size is kept and one byte more is
        // moved to the backup at start.
        for (const Case c : { Case { 131071, false }, Case { 131072, true } }) {
            SCOPED_TRACE(c.size);
            // The backup is removed before each case so that its existence tells only about the
            // start under test.
            fs::remove(dataFile("logData.bak"));
            mData.folder().write("logData.log", std::string(c.size, 'x'));
            start();
            EXPECT_EQ(fs::exists(dataFile("logData.bak")), c.rotated);
            EXPECT_EQ(fs::file_size(dataFile("logData.log")), c.rotated ? 0u : c.size);
            if (c.rotated) {
                EXPECT_EQ(fs::file_size(dataFile("logData.bak")), c.size);
            }
            stop();
        }
    }

    // At 131071 bytes the start does not rotate. The drain then adds the sync record and passes
    // the limit, so the whole file, sync record included, becomes the backup and the new log is
    // empty.
    TEST_F(LogControllerTest, AFullLogIsRotatedAtTheWriteOutThatCrossesTheLimit)
    {
        mData.folder().write("logData.log", std::string(131071, 'x'));
        start();
        run([](CLogController& log) { log.drainLog(); });
        EXPECT_EQ(fs::file_size(dataFile("logData.bak")), 131071u + syncRecord().size());
        EXPECT_EQ(fs::file_size(dataFile("logData.log")), 0u);
    }

    TEST_F(LogControllerTest, AFailedRotationStartsTheLogAnewInsteadOfGrowing)
    {
        mData.folder().write("logData.log", std::string(131072, 'x'));
        // A folder in the way can be neither deleted nor replaced.
        mData.folder().write("logData.bak/keep", "k");
        start();
        EXPECT_TRUE(fs::is_directory(dataFile("logData.bak")));
        EXPECT_EQ(fs::file_size(dataFile("logData.log")), 0u);
        EXPECT_EQ(aborts(), 0);
    }

    // With its header, tags and length, each post takes a little over 400 bytes. Two of them and
    // the sync record stay below 1024 and remain buffered; the third passes it, and the whole
    // buffer goes out, not just the first kilobyte.
    TEST_F(LogControllerTest, RecordsAreWrittenInPortionsOfAKilobyte)
    {
        start();
        post(std::string(400, 'a'));
        post(std::string(400, 'b'));
        EXPECT_TRUE(readFile(dataFile("logData.log")).empty());
        post(std::string(400, 'c'));
        const std::string file = readFile(dataFile("logData.log"));
        EXPECT_GE(file.size(), 1024u);
        EXPECT_TRUE(mLog->getPending().empty());
    }

    TEST_F(LogControllerTest, TicksComeEveryFiveMinutesWithAndWithoutTraffic)
    {
        // Set before start so that the sync record and the ticks both use the virtual clock.
        mOwner.virtualTime = true;
        start();
        post("first");
        for (int i = 0; i < 2; ++i) {
            oxf::test::advance(std::chrono::seconds(100));
            post("more");
        }
        // 100 s + 100 s + 99.99 s puts the clock 10 ms before the first tick. The posts in between
        // must not have restarted the timer.
        oxf::test::advance(std::chrono::milliseconds(99990));
        auto count = [this] {
            int n = 0;
            // Asks for more than ten characters because a tick's text must have a stamp ahead of
            // the ten of "tick(5min)".
            for (const std::string& t : texts())
                n += t.size() > 10 && t.compare(t.size() - 10, 10, "tick(5min)") == 0;
            return n;
        };
        EXPECT_EQ(count(), 0);
        // Passes 300 s by 10 ms; the next step of 300 s passes 600 s by the same margin, this time
        // without any posts.
        oxf::test::advance(std::chrono::milliseconds(20));
        EXPECT_EQ(count(), 1);
        oxf::test::advance(std::chrono::seconds(300));
        EXPECT_EQ(count(), 2);

        // Each tick carries the time it was written.
        std::vector<std::string> ticks;
        for (const std::string& t : texts())
            if (t.find("tick(5min)") != std::string::npos)
                ticks.push_back(t);
        ASSERT_EQ(ticks.size(), 2u);
        EXPECT_EQ(ticks[0], "300.000 tick(5min)");
        EXPECT_EQ(ticks[1], "600.000 tick(5min)");
    }

    // No drain is called, yet the file already holds the record. The sync record buffered earlier
    // comes first, so writing at once does not change the order.
    TEST_F(LogControllerTest, AnAssertionIsWrittenAtOnceUnderTheAssertingThread)
    {
        start();
        const std::uint32_t thread = tcsThreadId();
        run([thread](CLogController& log) { log.recordAssertion(thread, "cfoo.cpp", 42); });
        TCSI::TLogSnapshot entries;
        CLogController::decode(readFile(dataFile("logData.log")), entries);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[1].text, "12.045 Assertion failed! (cfoo.cpp:42)");
        EXPECT_EQ(entries[1].type, 1);
        EXPECT_EQ(entries[1].kind, 1);
        EXPECT_EQ(entries[1].threadName, "TCS");
        EXPECT_EQ(entries[1].areaName, "TCS");
    }

    TEST_F(LogControllerTest, SnapshotAndDumpReadTheOlderFileFirstAndLoggingGoesOn)
    {
        const std::string old = header(tcsHash(), 2, 1, 0) + '\x04' + text("old") + '\x0b';
        mData.folder().write("logData.bak", old);
        start();
        post("new");
        TCSI::TLogSnapshot entries;
        run([&entries](CLogController& log) { log.snapshot(entries); });
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].text, "old");
        EXPECT_EQ(entries[0].type, 2);
        EXPECT_EQ(entries[1].text, "12.045 +-*lOgSyNc*-+");
        EXPECT_EQ(entries[2].text, "new");

        std::string dumped;
        run([&dumped](CLogController& log) {
            SERI::CBinaryBufferWriter writer(dumped);
            log.dumpLog(writer);
        });
        // The dump is the raw content of the older file followed directly by the current one, with
        // nothing in between.
        EXPECT_EQ(dumped, old + readFile(dataFile("logData.log")));

        post("after");
        // The current file must still be open for writing after both reads: it ends up with the
        // sync record, "new" and "after".
        run([](CLogController& log) { log.drainLog(); });
        entries.clear();
        CLogController::decode(readFile(dataFile("logData.log")), entries);
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[2].text, "after");
    }

    TEST_F(LogControllerTest, ARecordThatOutlivesTheControllerIsDropped)
    {
        start();
        TCSI::TTraceLine line(new CLogWriter(mLog.get()));
        line->writeString("late");
        stop();
        // Replacing the line destroys the writer, which now tries to post to a controller that no
        // longer exists; the record must vanish quietly.
        line = TCSI::TTraceLine();
        oxf::test::settle();
        EXPECT_EQ(aborts(), 0);
    }

    TEST_F(LogControllerTest, DecodesEveryItemType)
    {
        std::string r = header(tcsHash(), 3, 2, 0);
        r += '\x00' + u16(1);
        r += '\x00' + u16(0);
        // Tag 1 comes in two shapes, with FFFF AAAA ahead of the length or with the length alone.
        // Both must skip exactly their data and leave the same placeholder.
        r += '\x01' + u16(0xFFFF) + u16(0xAAAA) + u32(3) + "abc";
        r += '\x01' + u32(2) + "zz";
        // The literal is split because a hex escape takes every hex digit after it: "\x02c" would
        // be the single character 0x2C.
        r += std::string("\x02"
                         "c"
                         "\x03"
                         "u");
        r += '\x04' + text("hi");
        double d = 1.5;
        r += '\x05' + std::string(reinterpret_cast<const char*>(&d), 8);
        d = 1e300;
        r += '\x05' + std::string(reinterpret_cast<const char*>(&d), 8);
        float f = 2.25f;
        r += '\x06' + std::string(reinterpret_cast<const char*>(&f), 4);
        f = std::numeric_limits<float>::quiet_NaN();
        r += '\x06' + std::string(reinterpret_cast<const char*>(&f), 4);
        r += '\x07' + u32(static_cast<std::uint32_t>(-5));
        r += '\x08' + u16(static_cast<std::uint16_t>(-2));
        // An unsigned 32-bit value is shown as signed, so 0xFFFFFFFF comes out as -1, while the
        // unsigned 16-bit 65535 below keeps its value.
        r += '\x09' + u32(0xFFFFFFFFu);
        r += '\x0a' + u16(65535);
        r += std::string("\x63"); // unknown tag: nothing
        r += '\x0b';

        TCSI::TLogSnapshot entries;
        CLogController::decode(r, entries);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].text,
            "truefalse[Smoked CByteArray...][Smoked CByteArray...]cuhi1.5001.000e+3002.250"
            " --NAN-- -5-2-165535");
        EXPECT_EQ(entries[0].type, 3);
        EXPECT_EQ(entries[0].kind, 2);
        EXPECT_EQ(entries[0].areaName, "TCS");
        EXPECT_EQ(entries[0].threadName, "???");
        EXPECT_EQ(aborts(), 0);
    }

    TEST_F(LogControllerTest, ARecordCutOffByTheEndOfARunIsClosedAtTheNextSyncRecord)
    {
        // The last text of the first run announces 300 characters, but only
        // "abc" reached the file before the process stopped.
        const std::string cut = header(tcsHash(), 4, 1, 0) + '\x04' + text("1.000 ") + '\x04' + u16(300) + "abc";
        const std::string next = header(tcsHash(), 4, 1, 0) + '\x04' + text("next") + '\x0b';
        // Makes the data long enough for the announced 300 characters to be there. A check against
        // the end of the data alone would then swallow the sync record, "next" and part of this
        // filler.
        const std::string filler = header(tcsHash(), 4, 1, 0) + '\x04' + text(std::string(400, 'f')) + '\x0b';
        TCSI::TLogSnapshot entries;
        CLogController::decode(cut + syncRecord() + next + filler, entries);
        ASSERT_EQ(entries.size(), 3u);
        const std::string marker = CLogController::kSyncMarker;
        ASSERT_GE(entries[0].text.size(), marker.size());
        // The broken record absorbs the sync record up to its marker. Only the beginning and the
        // end are compared, because the sync record's header bytes lie in between.
        EXPECT_EQ(entries[0].text.substr(0, 9), "1.000 abc");
        EXPECT_EQ(entries[0].text.substr(entries[0].text.size() - marker.size()), marker);
        EXPECT_EQ(entries[1].text, "next");
    }

    TEST_F(LogControllerTest, TruncatedFilesStopDecodingWithoutHarm)
    {
        const std::string whole = header(tcsHash(), 4, 1, 0) + '\x04' + text("whole") + '\x0b';
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            TCSI::TLogSnapshot entries;
            CLogController::decode(whole + whole.substr(0, cut), entries);
            // A tail shorter than the ten header bytes gives no entry; from ten on there is one,
            // even if its text is incomplete.
            EXPECT_EQ(entries.size(), cut < 10 ? 1u : 2u) << cut;
            EXPECT_EQ(entries[0].text, "whole");
        }
        EXPECT_EQ(aborts(), 0);
    }

    TEST_F(LogControllerTest, DisplayFormNamesAreaThreadAndText)
    {
        OMThread win("WinThread");
        win.start();
        // The thread has to be running before its system id is read, since decoding finds the name
        // through that id.
        oxf::test::settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(&win, "WinThread");
        TCSI::TLogSnapshot entries;
        CLogController::decode(header(tcsHash(), 4, 1, win.getOsThreadId()) + '\x04' + text("x") + '\x0b'
                + header(12345, 4, 1, 0) + '\x0b',
            entries);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(CLogController::displayForm(entries[0]), "TCS/WinThread>x");
        // Neither hash 12345 nor thread 0 has a name. Put together at run time because a literal
        // with question marks right before a slash would contain a trigraph.
        EXPECT_EQ(CLogController::displayForm(entries[1]), std::string(3, '?') + "/" + std::string(3, '?') + ">");
    }

} // namespace
} // namespace TCS
