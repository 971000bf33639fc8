#include "messaging/msgi/imsgreceiver.h"

#include "messaging/testing/msgitestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace MSGITest {
namespace {

    using ::testing::ElementsAre;
    using ::testing::Pair;

    // Relaxed on purpose: the test thread and the receiver's thread must
    // not synchronise through anything but the message layer itself.
    void waitFor(const std::atomic<bool>& flag)
    {
        while (!flag.load(std::memory_order_relaxed))
            std::this_thread::yield();
    }

    // Listed by its base, then held in its own constructor until a
    // publication of another thread has reached it.
    class CHeldInConstruction : public CMsgTestNumber::Receiver {
    protected:
        explicit CHeldInConstruction(const std::atomic<bool>& reached) { waitFor(reached); }
    };

    // Its part is built only after that publication.
    class CBuiltLate : public CHeldInConstruction {
    public:
        explicit CBuiltLate(const std::atomic<bool>& reached)
            : CHeldInConstruction(reached)
            , mWhole(true)
        {
        }
        void onMessage(const CMsgTestNumber& message) override
        {
            mSeen.emplace_back(message.mNumber, mWhole);
            mThreads.push_back(OMThread::current());
        }

        bool mWhole = false;
        std::vector<std::pair<std::int32_t, bool>> mSeen;
        std::vector<OMThread*> mThreads;
    };

    // Held in its destructor, still listed, until a publication of another
    // thread has reached it.
    class CHeldInDestruction : public CMsgTestNumber::Receiver {
    public:
        CHeldInDestruction(std::atomic<bool>& leaving, const std::atomic<bool>& reached, std::atomic<int>& handled)
            : mLeaving(leaving)
            , mReached(reached)
            , mHandled(handled)
        {
        }
        ~CHeldInDestruction() override
        {
            mLeaving.store(true, std::memory_order_relaxed);
            waitFor(mReached);
        }
        void onMessage(const CMsgTestNumber&) override { mHandled.fetch_add(1); }

    private:
        std::atomic<bool>& mLeaving;
        const std::atomic<bool>& mReached;
        std::atomic<int>& mHandled;
    };

    class MsgiReceiverTest : public MsgiTest {
    protected:
        // Publishes from this thread until a receiver took a message; its
        // number.
        static std::int32_t sendUntilDelivered()
        {
            CMsgTestNumber::Sender sender;
            std::int32_t number = 0;
            bool delivered = false;
            while (!delivered)
                sender.sendMessage(CMsgTestNumber::create(true, ++number), nullptr, &delivered);
            return number;
        }
    };

    TEST_F(MsgiReceiverTest, PublicationDuringDerivedConstructionIsHandledByTheWholeObject)
    {
        MSGI::startMessaging();
        std::atomic<bool> reached { false };
        std::unique_ptr<CBuiltLate> receiver;
        mLo.runner->post([&] { receiver = std::make_unique<CBuiltLate>(reached); });

        const std::int32_t number = sendUntilDelivered();
        reached.store(true, std::memory_order_relaxed);
        oxf::test::settle();

        ASSERT_NE(receiver, nullptr);
        EXPECT_THAT(receiver->mSeen, ElementsAre(Pair(number, true)));
        EXPECT_THAT(receiver->mThreads, ElementsAre(mLo.thread.get()));
        runOn(mLo, [&] { receiver.reset(); });
        EXPECT_EQ(CMsgTestNumber::getPool()->getFreeCount(), 8);
    }

    TEST_F(MsgiReceiverTest, PublicationDuringDerivedDestructionNeverReachesTheHandler)
    {
        MSGI::startMessaging();
        std::atomic<bool> leaving { false };
        std::atomic<bool> reached { false };
        std::atomic<int> handled { 0 };
        std::unique_ptr<CHeldInDestruction> receiver;
        runOn(mLo, [&] { receiver = std::make_unique<CHeldInDestruction>(leaving, reached, handled); });
        mLo.runner->post([&] { receiver.reset(); });

        waitFor(leaving);
        sendUntilDelivered();
        reached.store(true, std::memory_order_relaxed);
        oxf::test::settle();

        EXPECT_EQ(handled.load(), 0);
        EXPECT_EQ(CMsgTestNumber::channel().getReceiverCount(), 0u);
        // The queued delivery went with the receiver's sink.
        EXPECT_EQ(CMsgTestNumber::getPool()->getFreeCount(), 8);
    }

} // namespace
} // namespace MSGITest
