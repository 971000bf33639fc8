// The UI thread on the virtual clock: its window loop over the headless
// backend, the pending kit messages, the loop's steps and its end.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frame/testing/cassertprobe.h"
#include "frame/osswin32/cosservicemgr.h"
#include "frame/symi/imanagercb.h"
#include "oxf/OXFTest.h"
#include "platform/os/Thread.h"
#include "peg/PegWindow.h"
#include "ui/uuii/cpegmessage.h"
#include "ui/testing/cuuitestadapter.h"
#include "ui/uuii/cuuiwinthread.h"
#include "ui/uuii/cuuiwinthreadholder.h"
#include "ui/uuii/iuuimgr.h"
#include "ui/uuii/uuiievents.h"

using oxf::test::settle;
using platform::window::HeadlessBackend;
using platform::window::WindowMessage;

namespace UUII {
namespace {

    // Counts the outcomes of the tokens made over it. The counters are atomic because the
    // callbacks come on different threads: the window loop confirms on the UI thread, while a
    // prepareTerminateWinLoop before any loop fails its token in the caller.
    class CTokenOwner : public SYMI::IManagerCB {
    public:
        void onDone() override { ++done; }
        void onFatalError() override { ++failed; }
        std::atomic<int> done { 0 };
        std::atomic<int> failed { 0 };
    };

    // Logs the kit messages it is given as "type data (x,y)".
    class CLoggingThing : public PegThing {
    public:
        explicit CLoggingThing(const PegRect& r)
            : PegThing(r)
        {
        }
        // Runs on the UI thread while take() runs on the test's, hence the lock. The three logged
        // types end here with 0; other types go on to PegThing, so the thing still behaves as a
        // normal child of the kit.
        int message(const PegMessage& m) override
        {
            if (m.type == PegMessage::pointerMove || m.type == PegMessage::timer || m.type == PegMessage::keyDown) {
                std::lock_guard lock(mu);
                log.push_back(std::to_string(m.type) + " " + std::to_string(m.data) + " (" + std::to_string(m.point.x)
                    + "," + std::to_string(m.point.y) + ")");
                return 0;
            }
            return PegThing::message(m);
        }
        // Leaves the log empty, so the next check sees just the messages that came after this one.
        std::vector<std::string> take()
        {
            std::lock_guard lock(mu);
            return std::exchange(log, {});
        }
        std::mutex mu;
        std::vector<std::string> log;
    };

    // Counts the events it is given; consumes them all.
    class CProbe : public OMReactive {
    public:
        explicit CProbe(OMThread* thread)
            : OMReactive(thread)
        {
        }
        // The count goes up before the hook runs, so a hook can tell the first event by count ==
        // 1. The hook may also run a whole modal loop before it returns.
        OMTakeResult consumeEvent(OMEvent&) override
        {
            ++count;
            if (onEvent)
                onEvent();
            return OMTakeResult::Consumed;
        }
        std::atomic<int> count { 0 };
        // Set before the probe's first event is queued: the UI thread reads it without a lock.
        std::function<void()> onEvent;
    };

    class CUUIWinThreadTest : public oxf::test::Fixture {
    protected:
        // The service manager is installed before the thread is made, because the thread's
        // execute() gives itself its name through it when there is one.
        void SetUp() override
        {
            if (!OSSI::hasInstance())
                OSSI::setInstance(new OSSWin32::COSServiceMGR());
            oxf::test::Fixture::SetUp();
            thread = GetUIWinThread();
            caller = std::make_unique<test::CCaller>(thread);
        }
        // The order matters: the caller works through the thread, so it goes first. The thread
        // deletes its adapter while it ends, and the adapter was built over the backend, so the
        // backend goes after the thread.
        void TearDown() override
        {
            caller.reset();
            CUUIWinThread::destroyUIWinThread();
            backend.reset();
            oxf::test::Fixture::TearDown();
        }
        // The window loop over the headless backend, its token confirmed.
        void openWindow()
        {
            backend = std::make_unique<HeadlessBackend>();
            log = std::make_shared<test::CAdapterLog>();
            // The thread owns the adapter from here on. It keeps the token in mStartToken until
            // the kit's first pop, which has happened by the time settle() returns.
            thread->startWinLoop(new test::CUUITestAdapter(*backend, log), new SYMI::CConfirmationToken(&owner));
            ASSERT_TRUE(settle());
            ASSERT_TRUE(backend->isCreated());
        }
        // Runs f on the UI thread and then lets the loop handle what f posted. A pending count
        // must therefore be read inside f: afterwards the list has been drained.
        void onUi(std::function<void()> f)
        {
            ASSERT_TRUE(caller->call(std::move(f)));
            ASSERT_TRUE(settle());
        }
        CLoggingThing* addThing()
        {
            CLoggingThing* t = nullptr;
            onUi([&] {
                t = new CLoggingThing(PegRect(10, 10, 99, 99));
                PegThing::presentationManager()->addChild(t, false);
            });
            return t;
        }
        // A fold compares type, target and data, the last cut to 16 bits. The point is no part of
        // the slot, so two messages that differ in x and y alone replace each other.
        static PegMessage messageTo(PegThing* t, std::uint16_t type, std::int32_t data, int x = 0, int y = 0)
        {
            PegMessage m(type, t, data);
            m.point = PegPoint { x, y };
            return m;
        }

        CUUIWinThread* thread = nullptr;
        std::unique_ptr<test::CCaller> caller;
        std::unique_ptr<HeadlessBackend> backend;
        std::shared_ptr<test::CAdapterLog> log;
        CTokenOwner owner;
        OSSWin32::CAssertProbe probe;
    };

    TEST_F(CUUIWinThreadTest, ThreadIsTheWinThreadOfThePart)
    {
        EXPECT_EQ(thread->getName(), "WinThread");
        EXPECT_EQ(thread->getPriority(), 0);
        EXPECT_EQ(thread->capacity(), 500u);
        // The thread's constructor has stored it in gThread, so this call finds it there and makes
        // no second one.
        EXPECT_EQ(GetUIWinThread(), thread);
    }

    TEST_F(CUUIWinThreadTest, HolderAnswersNoThreadOnceTerminated)
    {
        CUUIWinThreadHolder holder;
        EXPECT_EQ(holder.getThread(), thread);
        holder.terminate();
        EXPECT_EQ(holder.getThread(), nullptr);
        ASSERT_TRUE(settle());
        // The object can still be asked after its statechart has ended: destroy() just ends the
        // thread, and the deletion waits for destroyUIWinThread in TearDown.
        EXPECT_TRUE(thread->isTerminated());
        holder.terminate(); // once only
    }

    // GetGuiKitMessage drops mStartToken as its first step. The initialise step is thus done when
    // the kit first asks for a message, which shows that its loop runs, and not as soon as the
    // window is open.
    TEST_F(CUUIWinThreadTest, StartTokenIsConfirmedAtTheKitsFirstPop)
    {
        openWindow();
        EXPECT_TRUE(log->tokenHeldAtRelease.load()) << "the window's release was not the last";
        EXPECT_EQ(owner.done.load(), 1);
        EXPECT_EQ(owner.failed.load(), 0);
    }

    TEST_F(CUUIWinThreadTest, FoldKeepsTheNewestMoveAndTimersOfEachId)
    {
        openWindow();
        CLoggingThing* t = addThing();
        std::size_t pending = 0;
        onUi([&] {
            const PegMessage first = messageTo(t, PegMessage::pointerMove, 0, 20, 20);
            const PegMessage second = messageTo(t, PegMessage::pointerMove, 0, 30, 40);
            const PegMessage timer1 = messageTo(t, PegMessage::timer, 1);
            const PegMessage timer2 = messageTo(t, PegMessage::timer, 2);
            PegMessageQueue* queue = PegThing::messageQueue();
            // Five folds leave three entries. The move to (20,20) is overwritten in place by
            // (30,40) and keeps its place at the head; timer 1 is replaced by itself; timer 2 has
            // other data and so gets an entry of its own.
            queue->fold(first);
            queue->fold(timer1);
            queue->fold(second);
            queue->fold(timer2);
            queue->fold(timer1);
            pending = thread->getPendingCount();
        });
        EXPECT_EQ(pending, 3u);
        // Each line starts with the type's number, here 9 for the move and 31 for the timers. The
        // order is that of the first fold into each slot.
        EXPECT_EQ(t->take(), (std::vector<std::string> { "9 0 (30,40)", "31 1 (0,0)", "31 2 (0,0)" }));
    }

    TEST_F(CUUIWinThreadTest, PurgedMessageIsConsumedUndeliveredAndFoldsPassIt)
    {
        openWindow();
        CLoggingThing* t = addThing();
        onUi([&] {
            PegMessageQueue* queue = PegThing::messageQueue();
            // The purge marks this entry invalid but leaves it linked, since its event is still
            // queued. The fold below skips it although type, target and data match, and posts a
            // second entry.
            queue->push(messageTo(t, PegMessage::keyDown, 13));
            queue->purge(t);
            // A fold for the same slot lands as a message of its own.
            queue->fold(messageTo(t, PegMessage::keyDown, 13, 1, 1));
        });
        EXPECT_EQ(t->take(), (std::vector<std::string> { "32 13 (1,1)" }));
        // Both entries are back in the pool: the loop unlinks and deletes an entry when it takes
        // its event, whether or not it delivers the message.
        EXPECT_EQ(CPegMessage::getWaitingCount(), 0);
        EXPECT_EQ(thread->getPendingCount(), 0u);
    }

    TEST_F(CUUIWinThreadTest, FiveHundredPendingMessagesComeFromThePools)
    {
        openWindow();
        CLoggingThing* t = addThing();
        int entries = 0;
        int events = 0;
        // The 500 pushes happen within one call on the UI thread, so the loop takes none of them
        // meanwhile. They fill the queue to its capacity, and both pools are counted while
        // everything is still waiting.
        onUi([&] {
            for (int i = 0; i < 500; ++i)
                PegThing::messageQueue()->push(messageTo(t, PegMessage::keyDown, i));
            entries = CPegMessage::getWaitingCount();
            events = evUUIPegMessage::getWaitingCount();
        });
        EXPECT_EQ(entries, 500);
        EXPECT_EQ(events, 500);
        // The whole stock of 500 is free again once the messages are delivered, so no entry was
        // lost on the way.
        EXPECT_EQ(CPegMessage::getPool().getFreeCount(), 500);
        EXPECT_EQ(t->take().size(), 500u);
    }

    TEST_F(CUUIWinThreadTest, RefusedPostDropsTheMessageAndUnlinksItsEntry)
    {
        openWindow();
        CLoggingThing* t = addThing();
        CProbe filler(thread);
        // Starts at a value the check rejects, so the 0 expected below must come from the lambda.
        std::size_t pending = 99;
        onUi([&] {
            // Fills the queue until it refuses. The UI thread is busy with this lambda and takes
            // nothing out, so the push below meets a full queue.
            while (filler.gen(new OMEvent(7))) {}
            PegThing::messageQueue()->push(messageTo(t, PegMessage::keyDown, 1));
            pending = thread->getPendingCount();
        });
        // The refused message was linked before its event was generated. Left in the list it would
        // wait for an event that never comes, so the post has to unlink and delete it again.
        EXPECT_EQ(pending, 0u);
        EXPECT_EQ(CPegMessage::getWaitingCount(), 0);
        // Later folds for that target land again.
        onUi([&] { PegThing::messageQueue()->fold(messageTo(t, PegMessage::pointerMove, 0, 5, 6)); });
        EXPECT_EQ(t->take(), (std::vector<std::string> { "9 0 (5,6)" }));
        // The kit's end is never lost to a full queue.
        onUi([&] {
            // An exit refused by the full queue goes to mBookkeeping instead of being dropped. The
            // loop looks there after each event it dispatches, so the kit ends although the
            // filler's events are still ahead.
            while (filler.gen(new OMEvent(7))) {}
            PegThing::messageQueue()->push(PegMessage(PegMessage::exit, PegThing::presentationManager()));
        });
        EXPECT_TRUE(log->loopEnded.load());
    }

    TEST_F(CUUIWinThreadTest, RedrawIsFlushedBeforeEachWait)
    {
        openWindow();
        addThing();
        ASSERT_TRUE(settle());
        const std::string steps = log->sequence();
        // Without a single wait the loop below would check nothing and still pass.
        EXPECT_GT(log->pumps.load(), 0);
        // Every wait follows a flush.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // The log marks a flush with F and a pump with P. A P at the very start fails too, as
            // no flush came before it.
            if (steps[i] == 'P') {
                EXPECT_TRUE(i > 0 && steps[i - 1] == 'F') << steps;
            }
        }
    }

    TEST_F(CUUIWinThreadTest, OtherReactivesRunWhileAModalKitLoopRuns)
    {
        openWindow();
        CProbe other(thread);
        PegWindow* window = nullptr;
        other.onEvent = [&] { PegThing::messageQueue()->push(PegMessage(PegMessage::close, window)); };
        std::atomic<int> result { -1 };
        // The lambda stays inside execute() until the window closes. The kit's pops in there run
        // the framework loop on the same stack, which is how the probe's event gets through and
        // its handler can post the close.
        ASSERT_TRUE(caller->call([&] {
            window = new PegWindow(PegRect(0, 0, 49, 49));
            result = window->execute();
        }));
        ASSERT_TRUE(settle());
        // Still the starting value, so execute() has not returned.
        EXPECT_EQ(result.load(), -1) << "the modal loop ended on its own";
        ASSERT_TRUE(other.gen(new OMEvent(7)));
        ASSERT_TRUE(settle());
        EXPECT_EQ(other.count.load(), 1);
        EXPECT_NE(result.load(), -1);
    }

    TEST_F(CUUIWinThreadTest, EndingTheModalLoopsFreesTheReactiveThatOpenedOneAndTheLoopEnds)
    {
        openWindow();
        // A reactive runs a modal window inside its handler: its next event
        // waits until the window closes.
        CProbe opener(thread);
        std::atomic<int> result { -1 };
        // Just the first event opens a window; the second one returns at once and merely shows
        // that the reactive is free again.
        opener.onEvent = [&] {
            if (opener.count.load() != 1)
                return;
            auto* window = new PegWindow(PegRect(0, 0, 49, 49));
            // The value execute() hands back when the window is closed from outside, checked
            // below.
            window->setResult(3);
            result = window->execute();
        };
        ASSERT_TRUE(opener.gen(new OMEvent(7)));
        ASSERT_TRUE(settle());
        ASSERT_EQ(result.load(), -1);
        ASSERT_TRUE(opener.gen(new OMEvent(7)));
        // A burst that fills the queue: neither request is refused.
        CProbe filler(thread);
        int posted = 0;
        // The UI thread may take events out while this runs, so posted counts those accepted and
        // can exceed the queue's capacity.
        while (filler.gen(new OMEvent(7)))
            ++posted;
        // The request is an atomic flag and not an event, so the full queue cannot refuse it. The
        // loop checks the flag after each event and closes the modal windows before it dispatches
        // more.
        thread->endModalLoops();
        ASSERT_TRUE(settle());
        EXPECT_EQ(result.load(), 3) << "closed as its own close would";
        EXPECT_EQ(opener.count.load(), 2);
        EXPECT_EQ(filler.count.load(), posted);
        EXPECT_FALSE(log->loopEnded.load()) << "the window loop goes on";
        thread->terminateWinLoop();
        ASSERT_TRUE(settle());
        EXPECT_TRUE(log->loopEnded.load());
        // A refused event sent through genAsserted would be reported here. Neither request takes
        // that way.
        EXPECT_EQ(probe.count(), 0) << ::testing::PrintToString(probe.files());
    }

    TEST_F(CUUIWinThreadTest, SecondStartIsReportedAndTheLoopGoesOn)
    {
        openWindow();
        auto secondLog = std::make_shared<test::CAdapterLog>();
        HeadlessBackend other;
        // The thread finds an adapter already set, reports it once, and deletes the new adapter
        // without running it, so the second backend never gets a window.
        thread->startWinLoop(new test::CUUITestAdapter(other, secondLog), nullptr);
        ASSERT_TRUE(settle());
        EXPECT_EQ(probe.count(), 1) << ::testing::PrintToString(probe.files());
        EXPECT_TRUE(secondLog->deleted.load());
        EXPECT_FALSE(other.isCreated());
        EXPECT_TRUE(thread->hasAdapter());
    }

    TEST_F(CUUIWinThreadTest, TerminateWinLoopWithoutALoopDoesNothing)
    {
        // With no adapter the call returns before it sets the request flag. Nothing is left behind
        // that would end a loop started later.
        thread->terminateWinLoop();
        ASSERT_TRUE(settle());
        EXPECT_EQ(probe.count(), 0) << ::testing::PrintToString(probe.files());
        EXPECT_FALSE(thread->isTerminated());
    }

    TEST_F(CUUIWinThreadTest, TerminateWinLoopEndsTheKitAndDeletesTheAdapter)
    {
        openWindow();
        thread->terminateWinLoop();
        ASSERT_TRUE(settle());
        EXPECT_TRUE(log->loopEnded.load());
        EXPECT_TRUE(log->deleted.load());
        EXPECT_FALSE(thread->hasAdapter());
        // The thread goes on with framework events.
        CProbe other(thread);
        // When the window loop returns, the thread deletes the adapter and goes back to its main
        // loop, where it waits for events without a window.
        ASSERT_TRUE(other.gen(new OMEvent(7)));
        ASSERT_TRUE(settle());
        EXPECT_EQ(other.count.load(), 1);
    }

    TEST_F(CUUIWinThreadTest, PrepareTerminateByLoopState)
    {
        // Before any loop: the step fails.
        thread->prepareTerminateWinLoop(new SYMI::CConfirmationToken(&owner));
        // Checked without settle(): with no adapter the token fails within the call, on the test's
        // own thread.
        EXPECT_EQ(owner.failed.load(), 1);
        openWindow();
        // An owner of its own, because the fixture's owner also counts the start token and the
        // failure above.
        CTokenOwner running;
        thread->prepareTerminateWinLoop(new SYMI::CConfirmationToken(&running));
        ASSERT_TRUE(settle());
        EXPECT_EQ(log->prepareTerminates.load(), 1);
        EXPECT_EQ(running.done.load(), 1);
        // The window was closed: the loop ended, and the step still succeeds.
        WindowMessage close;
        close.type = WindowMessage::Type::Close;
        backend->inject(close);
        ASSERT_TRUE(settle());
        ASSERT_TRUE(log->loopEnded.load());
        CTokenOwner afterClose;
        // There is no adapter here either, as before the first loop, but mLoopEnded is now set.
        // The token is therefore released, which counts as done, instead of failing.
        thread->prepareTerminateWinLoop(new SYMI::CConfirmationToken(&afterClose));
        EXPECT_EQ(afterClose.done.load(), 1);
        EXPECT_EQ(afterClose.failed.load(), 0);
    }

    TEST_F(CUUIWinThreadTest, EndingTheThreadEndsTheKitWithExit)
    {
        openWindow();
        // The end-of-thread event is taken inside the kit's loop, which answers it with an exit
        // message. mEndSeen makes later pops answer exit as well, so nested kit loops end too, and
        // then the main loop returns.
        thread->terminateWinThread();
        ASSERT_TRUE(settle());
        EXPECT_TRUE(log->loopEnded.load());
        EXPECT_TRUE(thread->hasEnded());
    }

    // Checks queue() against the end of the loop. The poster wakes the adapter under mAdapterLock
    // while the UI thread clears it under the same lock and deletes it afterwards, so a post finds
    // either a live adapter or none.
    TEST_F(CUUIWinThreadTest, PostsFromAnotherThreadWhileTheLoopEnds)
    {
        openWindow();
        CProbe target(thread);
        std::atomic<bool> stop { false };
        std::atomic<int> posted { 0 };
        platform::os::Thread poster;
        ASSERT_TRUE(poster.start(
            [&] {
                // More than the thread's queue holds: the request to end the
                // loop must get through a full queue.
                for (std::size_t i = 0; i < 4 * CUUIWinThread::kQueueSize && !stop.load(); ++i) {
                    // Refused events are not counted, and the poster does not try them again.
                    if (target.gen(new OMEvent(7)))
                        ++posted;
                }
            },
            platform::os::ThreadOptions { "Poster", 0, 0 }));
        // The flag is set before the event is tried, so the request stands even when the poster
        // has filled the queue.
        thread->terminateWinLoop();
        while (!log->deleted.load())
            std::this_thread::yield();
        stop = true;
        // After the join posted no longer changes. Events the window loop left in the queue are
        // delivered by the main loop during settle().
        poster.join();
        ASSERT_TRUE(settle());
        EXPECT_EQ(target.count.load(), posted.load());
    }

    TEST_F(CUUIWinThreadTest, AFullQueueDoesNotRefuseTheEndOfTheLoop)
    {
        openWindow();
        CProbe target(thread);
        std::atomic<bool> held { false };
        std::atomic<bool> release { false };
        target.onEvent = [&] {
            // The first event keeps the UI thread here until release; the later ones find held set
            // and return at once.
            if (held.exchange(true))
                return;
            while (!release.load())
                std::this_thread::yield();
        };
        ASSERT_TRUE(target.gen(new OMEvent(7)));
        // Waits until the first event is out of the queue and its handler is spinning. From then
        // on nothing is taken out, so the loop below really fills the queue.
        while (!held.load())
            std::this_thread::yield();
        // Starts at 1 for the event being handled. With room for 500 more, posted comes to at most
        // 501.
        int posted = 1;
        while (target.gen(new OMEvent(7)))
            ++posted;
        // The queue refuses the event, but the flag stays set. After the release the loop sees it
        // once the first handler returns, and the kit's exit, refused by the still full queue,
        // goes through mBookkeeping.
        thread->terminateWinLoop();
        release = true;
        ASSERT_TRUE(settle());
        EXPECT_TRUE(log->loopEnded.load());
        // The events still queued when the window loop ended were not lost: the main loop
        // dispatched them.
        EXPECT_EQ(target.count.load(), posted);
        EXPECT_EQ(probe.count(), 0) << ::testing::PrintToString(probe.files());
    }

    // Fills in the functions the interface needs with empty answers, so that the test sees what
    // IUUIMGR itself provides: the window manager, the name and the wish for a UI thread.
    class CTestUUIMGR : public IUUIMGR {
    public:
        CUUIWinThread* getWinThread() override { return nullptr; }
        int getDefaultPriority() const override { return 0; }
        void doCreateSubSystem() override {}
        bool doResolveRelations() override { return true; }
        bool doReadConfiguration() override { return true; }
        void doInitialize(SYMI::CConfirmationTokenPtr) override {}
        void doTerminate() override {}
    };

    TEST_F(CUUIWinThreadTest, DefaultWindowManagerIsMadeOnce)
    {
        CTestUUIMGR manager;
        IUUIWindowManager* windowManager = manager.getWindowManager();
        EXPECT_EQ(manager.getWindowManager(), windowManager);
        EXPECT_STREQ(windowManager->getTitle(), "UUIWin");
        std::int32_t width = 0;
        std::int32_t height = 0;
        windowManager->getScreenSize(width, height);
        EXPECT_EQ(width, 320);
        EXPECT_EQ(height, 240);
        openWindow();
        PegThing* root = nullptr;
        // Asked on the UI thread, where the kit's objects live, and after openWindow() has started
        // the kit.
        onUi([&] { root = windowManager->getRootThing(); });
        EXPECT_NE(root, nullptr);
        EXPECT_EQ(manager.getName(), "UUI");
        EXPECT_TRUE(manager.wantsWinThread());
    }

} // namespace
} // namespace UUII
