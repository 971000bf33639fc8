/*
 * Tests two ways of saving event allocations: one event object posted again and again, and a class
 * whose objects come from a named pool. For the first, a reactive on its own thread takes the
 * event back before handling it, and the test holds the dispatch lock to make a second post meet
 * the event still queued. For the second, the pool's count of used blocks tells pool objects from
 * heap objects.
 */
#include "frame/mmu/creusableevent.h"

#include "frame/mmu/cpooledclass.h"
#include "frame/osswin32/cosservicemgr.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace MMU {
namespace {

    class evTestReused : public OMEvent {
    public:
        evTestReused()
            : OMEvent(5)
        {
        }
    };

    // Counts the reused event; its handler may post it again.
    class CCounting : public OMReactive {
    public:
        explicit CCounting(OMThread* thread)
            : OMReactive(thread)
        {
        }
        OMTakeResult consumeEvent(OMEvent& ev) override
        {
            // Has to come before the handler runs: take() clears the queued flag, and with the
            // flag still set a post from onEvent would be dropped. Other events go on to the base
            // class.
            if (!mEvent.take(ev))
                return OMReactive::consumeEvent(ev);
            // Counted before onEvent, so the handler sees a number that includes the current
            // event.
            ++handled;
            // Calling an empty std::function would throw, and the first part of the test sets no
            // handler.
            if (onEvent)
                onEvent();
            return OMTakeResult::Consumed;
        }
        CReusableEvent<evTestReused> mEvent;
        int handled = 0;
        std::function<void()> onEvent;
    };

    class ReusableEvent : public oxf::test::Fixture {
    protected:
        void SetUp() override
        {
            Fixture::SetUp();
            mThread = std::make_unique<OMThread>("Reuse");
            mThread->start();
        }
        void TearDown() override
        {
            // Pending events are let through before the thread goes, and the base fixture is torn
            // down last, in reverse of SetUp().
            oxf::test::settle();
            mThread.reset();
            Fixture::TearDown();
        }
        std::unique_ptr<OMThread> mThread;
    };

    TEST_F(ReusableEvent, APostWhileQueuedIsDroppedAndAHandlerMayPostAgain)
    {
        // Built on the main thread before its thread runs anything for it, so
        // both posts find the event in one state.
        CCounting target(mThread.get());
        std::vector<bool> posted;
        {
            // Keeps the thread from dispatching between the two posts, so the second finds the
            // event queued and returns false. The scope ends before settle(), as the thread needs
            // the lock to dispatch.
            std::lock_guard<std::recursive_mutex> hold(mThread->dispatchLock());
            posted.push_back(target.mEvent.post(target));
            posted.push_back(target.mEvent.post(target));
            EXPECT_TRUE(target.mEvent.isQueued());
        }
        oxf::test::settle();
        EXPECT_EQ(posted, (std::vector<bool> { true, false }));
        EXPECT_EQ(target.handled, 1);
        EXPECT_EQ(target.mEvent.getDroppedCount(), 1u);
        EXPECT_FALSE(target.mEvent.isQueued());

        // handled is 1 here. The post below makes it 2, the handler posts once more, and at 3 it
        // stops. The dropped count stays at 1, since each of these posts finds the event out of
        // the queue.
        target.onEvent = [&] {
            if (target.handled < 3)
                target.mEvent.post(target);
        };
        target.mEvent.post(target);
        oxf::test::settle();
        EXPECT_EQ(target.handled, 3);
        EXPECT_EQ(target.mEvent.getDroppedCount(), 1u);
    }

    struct CPooledProbe : CPooledClass<CPooledProbe, 2> {
        static constexpr const char* kClassName = "CPooledProbe";
        long long payload[3] = {};
    };

    // Inherits the allocation functions of CPooledProbe, so its larger size reaches the same pool,
    // which serves it from the heap.
    struct CLargerProbe : CPooledProbe {
        long long more[8] = {};
    };

    TEST(PooledClass, ObjectsComeFromTheNamedPoolAndALargerClassTakesTheHeap)
    {
        // Services are set only when there are none, before getPool() first makes the pool, and
        // only those set here are deleted at the end.
        const bool ownServices = !OSSI::hasInstance();
        if (ownServices)
            OSSI::setInstance(new OSSWin32::COSServiceMGR());
        MMU::CUntypedMemPool& pool = CPooledProbe::getPool();
        EXPECT_STREQ(pool.getName(), "CPooledProbe");
        EXPECT_EQ(pool.getCount(), 2);
        EXPECT_EQ(pool.getBlockSize(), sizeof(CPooledProbe));
        auto* a = new CPooledProbe();
        auto* larger = new CLargerProbe();
        // Two objects are alive, but only a occupies a pool block.
        EXPECT_EQ(CPooledProbe::getWaitingCount(), 1);
        // Goes through the pool's release() as well, which hands the block back to the heap and
        // leaves the count alone.
        delete larger;
        delete a;
        EXPECT_EQ(CPooledProbe::getWaitingCount(), 0);
        if (ownServices)
            OSSI::deleteInstance();
    }

} // namespace
} // namespace MMU
