/*
 * Runs small scripts with lock commands on two threads and checks who holds a lock, who waits and
 * how each script ends. A helper builds a lock command whose nested wait keeps the lock for a set
 * time, and calls to advance move the time, so each handover falls on an exact millisecond. Queues
 * live as long as the process, so the tests use different lock numbers and none sees requests left
 * by another. Some tests also compare the traced lines, which show the order of requests, grants
 * and releases.
 */
#include "messaging/cmdi/ccmdlock.h"

#include "messaging/testing/ccmdscripttest.h"
#include "trace/tcsi/tracetypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace CMDITest {
namespace {

    using ::testing::ElementsAre;

    class CCmdLockTest : public CCmdScriptTest {
    protected:
        // Builds a lock command that holds lock id for holdMs by nesting a wait of that length. A
        // timeoutMs of 0 leaves the optional LockTimeoutMs element out, so the command waits
        // without limit.
        static std::string lock(std::int32_t id, std::int32_t holdMs, std::int32_t timeoutMs = 0)
        {
            std::string body = value("Id", std::to_string(id));
            if (timeoutMs != 0)
                body += value("LockTimeoutMs", std::to_string(timeoutMs));
            body += held("NestedCommands", "CCmdWait", value("TimeoutMs", std::to_string(holdMs)));
            return element("CCmdLock", body);
        }

        // The lock lines of "CMDI", each with a tag for the thread that wrote it.
        std::vector<std::string> lockLines()
        {
            std::vector<std::string> result;
            for (const CLine& line : lines("CMDI")) {
                // The prefix is 10 characters long, the same number that substr drops below, so
                // "CCmdLock: Request Lock" becomes "1 Request Lock" or "2 Request Lock".
                if (line.text.rfind("CCmdLock: ", 0) != 0)
                    continue;
                const char* who = line.threadId == thread()->getOsThreadId() ? "1 " : "2 ";
                result.push_back(who + line.text.substr(10));
            }
            return result;
        }

        // The length includes the holder: 2 means one command holds the lock and one waits. Asking
        // for an unused number creates its empty queue and gives 0.
        static std::int32_t queueLength(std::int32_t id) { return CMDI::CCmdLockManager::getLockQueue(id).getLength(); }
    };

    TEST_F(CCmdLockTest, SecondScriptRunsOnlyAfterTheFirstFreedTheLock)
    {
        // The lock steps are traced at info level; the line checks below need that level switched
        // on.
        setCmdiLevel(TCSI::eTraceInfo);
        CScriptRun& first = start(script({ lock(101, 1000) }));
        CScriptRun& second = start(script({ lock(101, 100) }), mSecond.get());
        // Time 900 is still inside the first hold of 1000, so neither script has ended and both
        // items are queued.
        advance(900);
        EXPECT_EQ(first.result(), "");
        EXPECT_EQ(second.result(), "");
        EXPECT_EQ(queueLength(101), 2);
        advance(100);
        EXPECT_EQ(first.result(), "successful");
        EXPECT_EQ(second.result(), "");
        // The second hold of 100 starts only at the handover at 1000, so it ends at 1100, although
        // its script was started along with the first.
        advance(100);
        EXPECT_EQ(second.result(), "successful");
        // The first four lines come in this order; after them the two threads
        // go on side by side (the end of each script cancels its tree, which
        // frees once more).
        const std::vector<std::string> all = lockLines();
        // Four lines per script: the request, the execution, the release when the nested wait ends
        // and the release when the finished script cancels its tree.
        ASSERT_EQ(all.size(), 8U);
        EXPECT_THAT(std::vector<std::string>(all.begin(), all.begin() + 4),
            ElementsAre("1 Request Lock", "1 Execute Lock", "2 Request Lock", "1 Free Lock"));
        std::vector<std::string> secondLines;
        for (const std::string& line : all)
            if (line[0] == '2')
                secondLines.push_back(line);
        EXPECT_THAT(secondLines, ElementsAre("2 Request Lock", "2 Execute Lock", "2 Free Lock", "2 Free Lock"));
        EXPECT_EQ(queueLength(101), 0);
    }

    // The order of requests counts, not the thread: c sits on the second thread between b and d
    // and still gets its turn third. With holds of 100 each, the four scripts end at 100, 200, 300
    // and 400.
    TEST_F(CCmdLockTest, RequestsAreServedInTheOrderTheyWereMade)
    {
        CScriptRun& a = start(script({ lock(102, 100), setVariable("done", 1) }));
        CScriptRun& b = start(script({ lock(102, 100) }));
        CScriptRun& c = start(script({ lock(102, 100) }), mSecond.get());
        CScriptRun& d = start(script({ lock(102, 100) }));
        advance(100);
        EXPECT_EQ(a.result(), "successful");
        EXPECT_EQ(b.result(), "");
        advance(100);
        EXPECT_EQ(b.result(), "successful");
        EXPECT_EQ(c.result(), "");
        advance(100);
        EXPECT_EQ(c.result(), "successful");
        EXPECT_EQ(d.result(), "");
        advance(100);
        EXPECT_EQ(d.result(), "successful");
    }

    TEST_F(CCmdLockTest, TimeoutLeavesTheQueueAndTheReleaseGoesToTheNext)
    {
        setCmdiLevel(TCSI::eTraceInfo);
        CScriptRun& holder = start(script({ lock(103, 1000) }));
        CScriptRun& impatient = start(script({ lock(103, 10, 100) }), mSecond.get());
        CScriptRun& patient = start(script({ lock(103, 100) }));
        EXPECT_EQ(queueLength(103), 3);
        // The timeout of 100 is checked on both sides: still waiting at 99, failed at 100. The
        // queue then drops from 3 to 2 while the holder keeps the lock.
        advance(99);
        EXPECT_EQ(impatient.result(), "");
        advance(1);
        EXPECT_EQ(impatient.result(), "failed");
        EXPECT_EQ(queueLength(103), 2);
        EXPECT_EQ(holder.result(), "");
        // The holder ends at 100 + 900 = 1000 and the lock passes straight to the patient script,
        // which then needs its own 100.
        advance(900);
        EXPECT_EQ(holder.result(), "successful");
        EXPECT_EQ(patient.result(), "");
        advance(100);
        EXPECT_EQ(patient.result(), "successful");
        std::vector<std::string> mine;
        for (const std::string& line : lockLines())
            if (line[0] == '2')
                mine.push_back(line);
        // There are three releases because onTimeout frees the lock, finish frees it again, and
        // cancelling the tree does so once more. Repeating a release is harmless, since an item no
        // longer queued changes nothing in the queue.
        EXPECT_THAT(mine, ElementsAre("2 Request Lock", "2 Lock timeout", "2 Free Lock", "2 Free Lock", "2 Free Lock"));
    }

    // The timeout limits only the wait for the lock. The grant cancels it, so a hold of 500
    // outlasts a timeout of 100 and the script succeeds at 500.
    TEST_F(CCmdLockTest, TimeoutDoesNotFireOnceTheLockIsHeld)
    {
        CScriptRun& run = start(script({ lock(104, 500, 100) }));
        advance(499);
        EXPECT_EQ(run.result(), "");
        advance(1);
        EXPECT_EQ(run.result(), "successful");
    }

    // Each number has its own queue, so the script on 106 ends at 100 while 105 is still held
    // until 1000.
    TEST_F(CCmdLockTest, DifferentIdsDoNotWaitForEachOther)
    {
        CScriptRun& a = start(script({ lock(105, 1000) }));
        CScriptRun& b = start(script({ lock(106, 100) }), mSecond.get());
        advance(100);
        EXPECT_EQ(b.result(), "successful");
        EXPECT_EQ(a.result(), "");
        advance(900);
        EXPECT_EQ(a.result(), "successful");
    }

    TEST_F(CCmdLockTest, AbortingTheHolderReleasesTheLock)
    {
        CScriptRun& holder = start(script({ lock(107, 1000) }));
        CScriptRun& waiter = start(script({ lock(107, 100) }), mSecond.get());
        advance(50);
        // The abort is requested by setting a variable from outside the script; settle lets it
        // take effect before the results are read.
        holder.mExecuter->setVariable("$abort", 1);
        oxf::test::settle();
        EXPECT_EQ(holder.result(), "failed");
        // Only the former waiter is left, now as holder. Its hold started at 50, so the next 100
        // bring it to its end and empty the queue.
        EXPECT_EQ(queueLength(107), 1);
        advance(100);
        EXPECT_EQ(waiter.result(), "successful");
        EXPECT_EQ(queueLength(107), 0);
    }

    // The same handover as after an abort, but here the holder's script is stopped from outside
    // instead of ending through its own commands.
    TEST_F(CCmdLockTest, DeletingAHolderReleasesTheLock)
    {
        CScriptRun& holder = start(script({ lock(112, 1000) }));
        CScriptRun& waiter = start(script({ lock(112, 100) }), mSecond.get());
        advance(50);
        stop(holder);
        EXPECT_EQ(queueLength(112), 1);
        advance(100);
        EXPECT_EQ(waiter.result(), "successful");
    }

    TEST_F(CCmdLockTest, AbortingAWaiterTakesItOutOfTheQueue)
    {
        CScriptRun& holder = start(script({ lock(108, 200) }));
        CScriptRun& waiter = start(script({ lock(108, 100) }), mSecond.get());
        CScriptRun& last = start(script({ lock(108, 100) }));
        waiter.mExecuter->setVariable("$abort", 1);
        oxf::test::settle();
        EXPECT_EQ(waiter.result(), "failed");
        // The aborted item stood in the middle of three; taking it out must link the holder to the
        // last one. If that link were lost, the last script would never run.
        EXPECT_EQ(queueLength(108), 2);
        // Covers the rest of both holds, 200 for the holder and 100 for the last script, with no
        // time spent on the aborted one.
        advance(300);
        EXPECT_EQ(holder.result(), "successful");
        EXPECT_EQ(last.result(), "successful");
    }

    TEST_F(CCmdLockTest, FailingNestedCommandsReleaseAndFail)
    {
        // The nested wait has a negative time and is expected to fail. The lock must be released
        // on that path too, or the second script would stay queued.
        const std::string failing
            = element("CCmdLock", value("Id", "109") + held("NestedCommands", "CCmdWait", value("TimeoutMs", "-5")));
        CScriptRun& a = start(script({ failing }));
        CScriptRun& b = start(script({ lock(109, 10) }));
        advance(10);
        EXPECT_EQ(a.result(), "failed");
        EXPECT_EQ(b.result(), "successful");
        EXPECT_EQ(queueLength(109), 0);
    }

    TEST_F(CCmdLockTest, WithoutNestedCommandsTheLockIsTakenAndGivenBack)
    {
        CScriptRun& holder = start(script({ lock(110, 100) }));
        // The NestedCommands element is present but holds NULL, so the script loads and the
        // command has nothing to run.
        CScriptRun& empty = start(script({ element("CCmdLock", value("Id", "110") + held("NestedCommands", "NULL")) }));
        EXPECT_EQ(empty.result(), "");
        // One step ends both scripts: as soon as the holder frees the lock, the empty command gets
        // it, gives it back and succeeds without needing time of its own.
        advance(100);
        EXPECT_EQ(holder.result(), "successful");
        EXPECT_EQ(empty.result(), "successful");
        EXPECT_EQ(queueLength(110), 0);
    }

    // NestedCommands is a required attribute, unlike LockTimeoutMs: leaving the element out stops
    // the script from loading, whereas NULL is accepted.
    TEST_F(CCmdLockTest, MissingNestedCommandsElementFailsTheLoad)
    {
        CScriptRun& run = start(script({ element("CCmdLock", value("Id", "111")) }));
        EXPECT_FALSE(run.mLoaded);
    }

} // namespace
} // namespace CMDITest
