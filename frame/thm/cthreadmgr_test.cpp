/*
 * Checks the thread manager's registration, thread reuse, named threads and misuse, together with
 * the configuration item's priority mapping and the lifetime of run-once tasks. Local owners
 * register through the front door, and the tests then ask the manager by OS thread id or by name
 * what it recorded. The fixture counts failed assertions instead of ending the test, so correct
 * use and misuse are both judged by that count. The manager keeps the addresses of owners that
 * live on the stack, so they are unregistered before they go out of scope.
 */
#include "frame/thm/cthreadmgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "frame/testing/cthmtestenvironment.h"
#include "frame/thm/cconfigurationitem.h"
#include "frame/thm/crunoncetask.h"
#include "frame/thm/cthmthreadprioritybooster.h"
#include "frame/thmi/ithreadowner.h"
#include "frame/thmi/iwinthread.h"
#include "frame/thmi/iworkingthread.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMThread.h"
#include "trace/seri/cbinarybufferwriter.h"

namespace THM {
namespace {

    // An owner with a fixed name and priority. Stack size and shareability come from the base
    // class, so by default its thread is not shareable.
    class COwner : public THMI::IThreadOwner {
    public:
        COwner(std::string name, int priority, bool ui = false)
            : mName(std::move(name))
            , mPriority(priority)
            , mUi(ui)
        {
        }
        std::string getName() const override { return mName; }
        int getDefaultPriority() const override { return mPriority; }
        bool wantsWinThread() const override { return mUi; }

    private:
        std::string mName;
        int mPriority;
        bool mUi;
    };

    class CWinThreadHolder : public THMI::IWinThread {
    public:
        OMThread* getThread() override
        {
            if (!mThread) {
                mThread = std::make_unique<OMThread>("WinThread", 0, 0, 500, false);
                mThread->start();
            }
            return mThread.get();
        }
        // Leaves the thread running: it ends with the holder, not with releaseInstance.
        void terminate() override {}

    private:
        std::unique_ptr<OMThread> mThread;
    };

    using ThreadManager = CThmTestEnvironment;

    std::uint32_t osIdOf(THMI::IThreadOwner& owner) { return owner.getThread()->getOsThreadId(); }

    TEST_F(ThreadManager, MainIsNamedFromTheStartAndUnknownIdsAreQuestionMarks)
    {
        CThreadMGR* manager = CThreadMGR::getInstance();
        EXPECT_EQ(manager->getThreadName(OMOSFactory::instance()->getCurrentThreadId()), "Main");
        EXPECT_EQ(manager->getThreadName(0xFFFFFFF0u), "???");
    }

    // With no entries, each owner gets a default item built from its own priority: 13 lies in 11
    // to 20 and maps to OS priority 1, 29 maps to -2.
    TEST_F(ThreadManager, OwnersWithoutConfigurationGetThreadsOfTheirOwn)
    {
        CThreadMGR* manager = CThreadMGR::getInstance();
        COwner a("MGC", 13);
        COwner b("PLA", 29);
        registerThreadOwner(&a);
        registerThreadOwner(&b);
        ASSERT_TRUE(a.hasThread());
        ASSERT_TRUE(b.hasThread());
        EXPECT_NE(a.getThread(), b.getThread());
        // The id is known at once because creating a working thread waits until it has run.
        EXPECT_NE(osIdOf(a), 0u);
        EXPECT_EQ(manager->getThreadName(osIdOf(a)), "MGC");
        EXPECT_EQ(manager->getThreadName(osIdOf(b)), "PLA");
        EXPECT_EQ(manager->findThread(osIdOf(a)), a.getThread());
        EXPECT_EQ(manager->getPriorityOfThread(osIdOf(a)), 1);
        EXPECT_EQ(manager->getPriorityOfThread(osIdOf(b)), -2);
        EXPECT_EQ(a.getThread()->getPriority(), 1);
        CConfigurationItem* item = manager->getConfigurationByName("MGC");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getEventQueueSize(), 100u);
        EXPECT_EQ(item->getStackSize(), 0u);
        EXPECT_FALSE(item->isFromFile());
        // The limit is inclusive: 1 takes in both threads (1 and -2), 0 only the one at -2.
        EXPECT_EQ(manager->getWorkingThreads(1).size(), 2u);
        EXPECT_EQ(manager->getWorkingThreads(0).size(), 1u);
        manager->unregisterThreadOwner(&a);
        manager->unregisterThreadOwner(&b);
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(ThreadManager, AThreadWithoutOwnersIsNamedNoOwnerAndTakesTheNextOwner)
    {
        CThreadMGR* manager = CThreadMGR::getInstance();
        COwner a("MGC", 13);
        registerThreadOwner(&a);
        OMThread* thread = a.getThread();
        // Kept now, because after unregistering the owner has no thread to read the id from.
        const std::uint32_t id = osIdOf(a);
        manager->unregisterThreadOwner(&a);
        EXPECT_FALSE(a.hasThread());
        // The thread lives on without an owner: its id still has a name, but findThread no longer
        // answers it.
        EXPECT_EQ(manager->getThreadName(id), "No Owner");
        EXPECT_EQ(manager->findThread(id), nullptr);

        COwner b("PLA", 29);
        registerThreadOwner(&b);
        EXPECT_EQ(b.getThread(), thread);
        EXPECT_EQ(manager->getThreadName(id), "PLA");
        // Losing its last owner made the thread shareable again, and the first owner to join an
        // empty thread sets its priority, so PLA's 29 replaces the 1 set for MGC.
        EXPECT_EQ(thread->getPriority(), -2);
        EXPECT_EQ(manager->getWorkingThreads(2).front()->getPriority(), -2);
        // Known again, so a priority booster can attach to it.
        EXPECT_EQ(manager->findThread(id), thread);
        CTHMThreadPriorityBooster booster;
        booster.attach(thread);
        EXPECT_EQ(booster.getPriority(), -2);
        manager->unregisterThreadOwner(&b);
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(ThreadManager, ANamedThreadLetGoBeforeItEndsIsNoLongerReachedNorCounted)
    {
        CThreadMGR* manager = CThreadMGR::getInstance();
        auto thread = std::make_unique<OMThread>("Thumbnails", 0, 0, 50, false);
        thread->start();
        manager->registerNamedThread(thread.get(), "Thumbnails");
        const std::uint32_t id = thread->getOsThreadId();
        EXPECT_EQ(manager->findThread(id), thread.get());
        manager->unregisterNamedThread(thread.get());
        EXPECT_EQ(manager->findThread(id), nullptr);
        thread.reset();
        // Reads every recorded queue: the ended thread's would be read after its end.
        EXPECT_EQ(manager->getPendingEventCount(nullptr), 0u);
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(ThreadManager, MissingConfigurationIsDescribed)
    {
        std::string text;
        // No configuration was loaded here, so the missing file is reported instead of a list of
        // owners.
        EXPECT_TRUE(CThreadMGR::getInstance()->describeMissingConfiguration(text));
        EXPECT_EQ(text, "Configuration file 'ThreadOwnerData.xml' not found");
    }

    TEST_F(ThreadManager, LoadedConfigurationListsTheOwnersWithoutAnEntry)
    {
        // The reader is used while an instance is created, so the existing instance has to go
        // first.
        CThreadMGR::destroyInstance();
        CThreadMGR::setConfigurationReader([](CConfigurationMap& map) {
            // Priority 10 and queue size 50 differ from the defaults MGC would get (13 and 100),
            // so the checks below show that the entry was used.
            map["MGC"] = std::make_unique<CConfigurationItem>(10, false, true, 0, 50);
            return true;
        });
        CThreadMGR::createInstance();
        // Cleared so that a later createInstance does not use this reader again.
        CThreadMGR::setConfigurationReader(nullptr);
        CThreadMGR* manager = CThreadMGR::getInstance();

        std::string text;
        EXPECT_FALSE(manager->describeMissingConfiguration(text));
        // The heading is written even when no owner is listed, so only the return value tells
        // whether something is missing.
        EXPECT_EQ(text, "Following Thread-Owners have no configuration:");

        COwner a("MGC", 13);
        COwner b("PLA", 29);
        registerThreadOwner(&a);
        registerThreadOwner(&b);
        EXPECT_EQ(a.getThread()->getPriority(), 2);
        EXPECT_EQ(a.getThread()->capacity(), 50u);
        EXPECT_TRUE(manager->describeMissingConfiguration(text));
        EXPECT_EQ(text, "Following Thread-Owners have no configuration:\n    - PLA");
        manager->unregisterThreadOwner(&a);
        manager->unregisterThreadOwner(&b);
    }

    TEST_F(ThreadManager, UiOwnerNeedsTheHolder)
    {
        CThreadMGR* manager = CThreadMGR::getInstance();
        COwner ui("UIC", 30, true);
        registerThreadOwner(&ui);
        // Without a holder the registration costs one assertion and leaves the owner without a
        // thread, so it can be repeated below.
        EXPECT_EQ(assertionCount(), 1u);
        EXPECT_FALSE(ui.hasThread());

        CWinThreadHolder holder;
        THMI::IWinThread::registerInstance(&holder);
        registerThreadOwner(&ui);
        EXPECT_EQ(ui.getThread(), holder.getThread());
        // The thread goes by its own name, not the owner's, and reports priority 2, although the
        // owner's 30 would map to -2.
        EXPECT_EQ(manager->getThreadName(osIdOf(ui)), "WinThread");
        EXPECT_EQ(manager->getPriorityOfThread(osIdOf(ui)), 2);
        // The UI thread is left alone.
        manager->unregisterThreadOwner(&ui);
        EXPECT_TRUE(ui.hasThread());
        // The slot holds a plain pointer to the local holder, so it is emptied before the holder
        // goes out of scope.
        THMI::IWinThread::releaseInstance();
        EXPECT_EQ(assertionCount(), 1u);
    }

    TEST_F(ThreadManager, MisuseIsAnAssertion)
    {
        CThreadMGR* manager = CThreadMGR::getInstance();
        manager->registerThreadOwner(nullptr);
        manager->registerNamedThread(nullptr, "X");
        EXPECT_EQ(assertionCount(), 2u);
        COwner never("NEVER", 13);
        manager->unregisterThreadOwner(&never); // has no thread
        EXPECT_EQ(assertionCount(), 3u);
        // The test thread is not a framework thread.
        EXPECT_EQ(manager->getCurrentThread(), nullptr);
        EXPECT_EQ(assertionCount(), 4u);
        CThreadMGR::createInstance();
        EXPECT_EQ(assertionCount(), 5u);
    }

    TEST_F(ThreadManager, ThreadTableListsWorkingThreadsThenNamedThreads)
    {
        CThreadMGR* manager = CThreadMGR::getInstance();
        COwner a("MGC", 13);
        registerThreadOwner(&a);
        std::string bytes;
        {
            SERI::CBinaryBufferWriter writer(bytes);
            manager->writeThreadTable(writer);
            writer.flush();
        }
        // Copies the bytes out, since an offset such as 9 is not aligned for a direct 32-bit read.
        auto u32 = [&](std::size_t pos) {
            std::uint32_t v = 0;
            std::memcpy(&v, bytes.data() + pos, 4);
            return v;
        };
        // Each row is a 4-byte id, 2 bytes ahead of the name, and the name without a terminator: 9
        // bytes for MGC and 10 for Main. The second row therefore starts at 9 and its name at 15.
        ASSERT_EQ(bytes.size(), 4u + 2 + 3 + 4 + 2 + 4);
        EXPECT_EQ(u32(0), osIdOf(a));
        EXPECT_EQ(bytes.substr(6, 3), "MGC");
        EXPECT_EQ(u32(9), OMOSFactory::instance()->getCurrentThreadId());
        EXPECT_EQ(bytes.substr(15, 4), "Main");
        manager->unregisterThreadOwner(&a);
    }

    TEST(CConfigurationItem, PriorityMapsToTheOsPriority)
    {
        // Both ends of the ranges are listed, because an off-by-one there would move a thread to
        // another priority. A value beyond the scale, such as 99, maps like 31.
        const std::pair<std::uint32_t, std::int32_t> cases[] = {
            { 0, 2 },
            { 10, 2 },
            { 11, 1 },
            { 20, 1 },
            { 21, 0 },
            { 26, 0 },
            { 27, -1 },
            { 28, -1 },
            { 29, -2 },
            { 30, -2 },
            { 31, -15 },
            { 99, -15 },
        };
        for (const auto& [priority, os] : cases)
            EXPECT_EQ(CConfigurationItem(priority, true, false, 0, 100).getOsPriority(), os) << priority;
        EXPECT_FALSE(CConfigurationItem(13, true, false, 0, 100).isShareable());
    }

    // Reports through references, because the task deletes itself and cannot be asked afterwards.
    // Both atomics must outlive it.
    class CCountingTask : public CRunOnceTask {
    public:
        CCountingTask(std::atomic<int>& runs, std::atomic<bool>& deleted)
            : CRunOnceTask("WSP")
            , mRuns(runs)
            , mDeleted(deleted)
        {
        }
        ~CCountingTask() override { mDeleted = true; }
        void run() override { ++mRuns; }

    private:
        std::atomic<int>& mRuns;
        std::atomic<bool>& mDeleted;
    };

    using RunOnceTask = CThmTestEnvironment;

    TEST_F(RunOnceTask, StartedTwiceRunsOnceAndDeletesItselfAfterTheLastRelease)
    {
        std::atomic<int> runs { 0 };
        std::atomic<bool> deleted { false };
        auto* task = new CCountingTask(runs, deleted);
        task->start();
        task->start();
        EXPECT_EQ(assertionCount(), 1u);
        // The running body holds a reference of its own.
        task->release();
        // Deletion follows the body, so the test waits up to one second for it; once the flag is
        // set, the run count is final.
        EXPECT_TRUE(oxf::test::runUntil([&] { return deleted.load(); }, std::chrono::seconds(1)));
        EXPECT_EQ(runs.load(), 1);
    }

    // A new task starts with one reference: addRef makes it two, the first release leaves one, and
    // the second deletes the task before it returns.
    TEST_F(RunOnceTask, ReleasedWithoutStartIsDeletedWithTheLastReference)
    {
        std::atomic<int> runs { 0 };
        std::atomic<bool> deleted { false };
        auto* task = new CCountingTask(runs, deleted);
        task->addRef();
        task->release();
        EXPECT_FALSE(deleted.load());
        task->release();
        EXPECT_TRUE(deleted.load());
        EXPECT_EQ(runs.load(), 0);
    }

} // namespace
} // namespace THM
