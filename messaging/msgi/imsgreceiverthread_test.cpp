/*
 * Checks how a receiver is bound to the thread that builds it, and what becomes of its messages
 * when the queue is full or when the receiver detaches, is destroyed or moves to another thread.
 * Where queued messages matter, a case holds the receiver's thread inside one event with block(),
 * publishes so that messages pile up, then calls open() and looks at what was handled. The pool's
 * free count shows whether refused and dropped messages gave their references back.
 */
#include "messaging/msgi/imsgreceiverthread.h"

#include "messaging/testing/msgitestsupport.h"
#include "oxf/OMExternalWait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace MSGITest {
namespace {

    using ::testing::Contains;
    using ::testing::ElementsAre;
    using ::testing::HasSubstr;
    using ::testing::IsEmpty;
    using ::testing::Pair;

    using CNumberReceiver = CRecordingReceiver<CMsgTestNumber>;

    class MsgiReceiverThreadTest : public MsgiTest {
    protected:
        void SetUp() override
        {
            MsgiTest::SetUp();
            MSGI::startMessaging();
        }

        // Keeps the thread busy in one event until open() is called.
        void block(CTestThread& thread, std::function<void()> afterOpen = {})
        {
            // A promise can be fulfilled only once, so each round needs new ones.
            mGate = std::promise<void>();
            mResumed = std::promise<void>();
            // Shared, because the lambda captures it by value and a plain std::future cannot be
            // copied.
            std::shared_future<void> opened = mGate.get_future().share();
            thread.runner->post([this, opened, afterOpen] {
                {
                    // Lets the thread count as idle while it waits; otherwise the settle() below
                    // could not return with the thread still held.
                    OMExternalWait idle;
                    opened.wait();
                }
                // Busy again before the test settles.
                mResumed.set_value();
                // Runs in the same event as the wait, hence ahead of everything queued in the
                // meantime.
                if (afterOpen)
                    afterOpen();
            });
            oxf::test::settle();
        }
        void open()
        {
            std::future<void> resumed = mResumed.get_future();
            mGate.set_value();
            // Closes the gap in which the gate is open but the thread still counts as idle, where
            // settle() could return before the queue was worked off.
            resumed.wait();
            oxf::test::settle();
        }

        // The cases expect 8 when no message is outstanding; a lower figure means that a reference
        // is still held.
        static std::int32_t freeNumberBlocks() { return CMsgTestNumber::getPool()->getFreeCount(); }

        std::promise<void> mGate;
        std::promise<void> mResumed;
    };

    // Being on the main thread and being on no framework thread end in the same branch of the
    // constructor, hence the same assertion twice. The receiver is built all the same and has to
    // be destroyed.
    TEST_F(MsgiReceiverThreadTest, ReceiverOnTheMainThreadOrAForeignThreadAsserts)
    {
        std::unique_ptr<CNumberReceiver> receiver;
        runOnMain([&] { receiver = std::make_unique<CNumberReceiver>(); });
        EXPECT_THAT(mAssertions->takeAssertions(), ElementsAre(Pair("imsgreceiverthread", 89)));
        runOnMain([&] { receiver.reset(); });

        // This test's own thread is no framework thread at all.
        receiver = std::make_unique<CNumberReceiver>();
        EXPECT_THAT(mAssertions->takeAssertions(), ElementsAre(Pair("imsgreceiverthread", 89)));
        receiver.reset();
    }

    TEST_F(MsgiReceiverThreadTest, FullQueueIsTracedAndTheOtherReceiversAreStillServed)
    {
        std::unique_ptr<CNumberReceiver> onSmall, onLo;
        runOn(mSmall, [&] { onSmall = std::make_unique<CNumberReceiver>(); });
        runOn(mLo, [&] { onLo = std::make_unique<CNumberReceiver>(); });
        block(mSmall); // its queue holds two events

        CMsgTestNumber::Sender sender;
        // These two fill Small's queue while its thread is held, so 3 is refused there and
        // accepted on Lo. One acceptance is enough to set delivered.
        sender.send(1);
        sender.send(2);
        ::testing::internal::CaptureStdout();
        bool delivered = false;
        sender.sendMessage(CMsgTestNumber::create(true, 3), nullptr, &delivered);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(delivered); // the receiver on Lo took it
        EXPECT_THAT(out,
            HasSubstr("MSGI/FatalError/Default> Eventqueue of MsgReceiverThread: Small is FULL!\n"
                      "MSGI/FatalError/Default> Cant send Msg: CMsgTestNumber\n"));
        EXPECT_THAT(mAssertions->takeAssertions(), ElementsAre(Pair("imsgreceiverthread", 59)));

        // A refused post is no delivery.
        ::testing::internal::CaptureStdout();
        // With a target only that receiver is tried, so Lo never sees 4 and the refusal alone
        // decides the result.
        sender.sendMessage(CMsgTestNumber::create(true, 4), onSmall.get(), &delivered);
        ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(delivered);
        EXPECT_THAT(mAssertions->takeAssertions(), ElementsAre(Pair("imsgreceiverthread", 59)));

        open();
        EXPECT_THAT(onSmall->numbers(), ElementsAre(1, 2));
        EXPECT_THAT(onLo->numbers(), ElementsAre(1, 2, 3));
        EXPECT_EQ(freeNumberBlocks(), 8);
        runOn(mSmall, [&] { onSmall.reset(); });
        runOn(mLo, [&] { onLo.reset(); });
    }

    TEST_F(MsgiReceiverThreadTest, DetachedReceiverStillGetsWhatWasQueued)
    {
        std::unique_ptr<CNumberReceiver> receiver;
        runOn(mLo, [&] { receiver = std::make_unique<CNumberReceiver>(); });
        block(mLo);
        CMsgTestNumber::Sender sender;
        sender.send(1);
        // Leaves the channel's list but not the queue: 1 is already queued and still arrives,
        // while 2 finds the receiver no longer listed.
        receiver->detachFromChannel();
        sender.send(2);
        open();
        EXPECT_THAT(receiver->numbers(), ElementsAre(1));
        runOn(mLo, [&] { receiver.reset(); });
    }

    // One object, two receivers: one thread record, one queue.
    class CBoth : public CMsgTestNumber::Receiver, public CMsgTestOther::Receiver {
    public:
        void onMessage(const CMsgTestNumber& message) override { record(message.mNumber); }
        void onMessage(const CMsgTestOther& message) override { record(message.mNumber); }

        std::vector<std::int32_t> seen;
        std::vector<OMThread*> threads;
        int overlaps = 0;

    private:
        void record(std::int32_t number)
        {
            // fetch_add returns the count before this entry: 0 when the handler is alone, more
            // when another call is still inside.
            if (mInside.fetch_add(1) != 0)
                ++overlaps;
            seen.push_back(number);
            threads.push_back(OMThread::current());
            mInside.fetch_sub(1);
        }
        std::atomic<int> mInside { 0 };
    };

    TEST_F(MsgiReceiverThreadTest, ReceiversOfOneObjectHandleInPublicationOrderOneAtATime)
    {
        std::unique_ptr<CBoth> both;
        runOn(mLo, [&] { both = std::make_unique<CBoth>(); });
        CMsgTestNumber::Sender numbers;
        CMsgTestOther::Sender others;
        // Alternating between two channels shows that the order comes from the object's single
        // queue. With a queue for each receiver, 1 and 3 could be handled before 2 and 4.
        numbers.send(1);
        others.send(2);
        numbers.send(3);
        others.send(4);
        oxf::test::settle();
        EXPECT_THAT(both->seen, ElementsAre(1, 2, 3, 4));
        EXPECT_EQ(both->overlaps, 0);
        EXPECT_THAT(both->threads, Contains(mLo.thread.get()).Times(4));
        runOn(mLo, [&] { both.reset(); });
    }

    // Global, so that it can still be read and counted up after the receiver is gone.
    std::atomic<int> gHandledAfterDestruction { 0 };

    class CCounting : public CMsgTestNumber::Receiver {
    public:
        void onMessage(const CMsgTestNumber&) override { ++gHandledAfterDestruction; }
    };

    TEST_F(MsgiReceiverThreadTest, DestroyedReceiverGetsNothingAndItsMessagesGoBack)
    {
        gHandledAfterDestruction = 0;
        std::unique_ptr<CCounting> receiver;
        runOn(mLo, [&] { receiver = std::make_unique<CCounting>(); });
        CMsgTestNumber::Sender sender;
        // Destroyed on its own thread, in the step before its queued messages.
        block(mLo, [&] { receiver.reset(); });
        // Both are queued while the receiver still exists. open() then lets the held event destroy
        // it before either is reached, so the events must be dropped and their references
        // returned.
        sender.send(1);
        sender.send(2);
        open();
        EXPECT_EQ(gHandledAfterDestruction.load(), 0);
        EXPECT_EQ(freeNumberBlocks(), 8);
    }

    TEST_F(MsgiReceiverThreadTest, SetThreadMovesTheHandlersButNotThePriority)
    {
        std::unique_ptr<CNumberReceiver> receiver;
        runOn(mLo, [&] { receiver = std::make_unique<CNumberReceiver>(); });
        // 0 is the priority recorded on Lo. setThread() changes only the thread and the sink, so
        // the same value is expected after the move to Hi.
        EXPECT_EQ(receiver->getPriority(), 0);
        receiver->setThread(mHi.thread.get());
        CMsgTestNumber::Sender sender;
        sender.send(1);
        oxf::test::settle();
        EXPECT_THAT(receiver->threads(), ElementsAre(mHi.thread.get()));
        EXPECT_EQ(receiver->getPriority(), 0);

        receiver->setThread(nullptr);
        EXPECT_THAT(mAssertions->takeAssertions(), ElementsAre(Pair("imsgreceiverthread", 130)));
        // The rejected null left the receiver on Hi, so it is destroyed there.
        runOn(mHi, [&] { receiver.reset(); });
    }

    TEST_F(MsgiReceiverThreadTest, NameIsTheReceivingObjectsClass)
    {
        std::unique_ptr<CBoth> both;
        runOn(mLo, [&] { both = std::make_unique<CBoth>(); });
        // CBoth has two receiver bases, yet the shared record reports the most derived class.
        EXPECT_EQ(both->getName(), "MSGITest::(anonymous namespace)::CBoth");
        runOn(mLo, [&] { both.reset(); });
    }

} // namespace
} // namespace MSGITest
