/*
 * Runs messages from sender through channel to receiver and checks what each receiver recorded,
 * what the sender was told and how many pool blocks are free. Tests about delivery start messaging
 * first, while those about holding publish before the start and look at what is replayed. A
 * receiver takes messages on its own thread unless it asks for direct calls, so tests with queued
 * delivery settle before reading the record. Receivers are built and destroyed inside runOn, on
 * the thread they belong to. A free count back at 8 shows that every reference to a pooled message
 * was given up.
 */
#include "messaging/msgi/imsgchannel.h"

#include "messaging/testing/msgitestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace MSGITest {
namespace {

    using ::testing::ElementsAre;
    using ::testing::HasSubstr;
    using ::testing::IsEmpty;
    using ::testing::Pair;

    using CNumberReceiver = CRecordingReceiver<CMsgTestNumber>;

    class MsgiChannelTest : public MsgiTest {
    protected:
        // The first test raises the trace level of a channel's area. Putting all levels back keeps
        // that from changing the output of later tests.
        void TearDown() override
        {
            TCSI::resetAllTraceLevels();
            MsgiTest::TearDown();
        }

        // Stands at 8 with no message out. Each pooled message that is held, queued or kept by a
        // reference lowers it by one.
        static std::int32_t freeNumberBlocks() { return CMsgTestNumber::getPool()->getFreeCount(); }
    };

    TEST_F(MsgiChannelTest, SendWithoutReceiverIsNotDeliveredAndReturnsTheBlock)
    {
        MSGI::startMessaging();
        // The line checked below is written at Info, so the channel's area has to let that level
        // through.
        CMsgTestNumber::channel().getTraceArea().setLevel(TCSI::eTraceInfo);
        CMsgTestNumber::Sender sender;
        // Starts as the opposite of the expected result, so a send that never wrote to it would
        // fail the check.
        bool delivered = true;

        ::testing::internal::CaptureStdout();
        // The returned sequence number also stands in the trace line, which lets the check tie the
        // line to exactly this message.
        std::uint32_t seq = sender.sendMessage(CMsgTestNumber::create(true, 5), nullptr, &delivered);
        std::string out = ::testing::internal::GetCapturedStdout();

        EXPECT_FALSE(delivered);
        EXPECT_THAT(out, HasSubstr("CMsgTestNumber/Info/In> " + std::to_string(seq) + " No receiver!\n"));
        // The message was created with count 0 and no receiver took a reference, so the
        // publication itself has to return the block.
        EXPECT_EQ(freeNumberBlocks(), 8);
    }

    TEST_F(MsgiChannelTest, DirectCallsFollowThreadPriorityThenRegistrationOrder)
    {
        MSGI::startMessaging();
        std::mutex mutex;
        std::vector<std::string> order;
        std::unique_ptr<CNumberReceiver> onHi, onPeer, onLo;
        // The handler gets its own copy of name, because the parameter is gone by the time a
        // message arrives. The order list and its mutex are captured by reference and so must
        // outlive the receivers' last message.
        auto make = [&](std::unique_ptr<CNumberReceiver>& receiver, const char* name) {
            receiver = std::make_unique<CNumberReceiver>();
            receiver->setDirectCall(true);
            receiver->mOnMessage = [&, name](const CMsgTestNumber&) {
                std::lock_guard<std::mutex> lock(mutex);
                order.push_back(name);
            };
        };
        // OS priorities: Hi 2, Peer 0, Lo 0; Peer registers before Lo.
        runOn(mHi, [&] { make(onHi, "Hi"); });
        runOn(mPeer, [&] { make(onPeer, "Peer"); });
        runOn(mLo, [&] { make(onLo, "Lo"); });

        CMsgTestNumber::Sender sender;
        bool delivered = false;
        sender.sendMessage(CMsgTestNumber::create(true, 1), nullptr, &delivered);
        // Direct calls ran on this thread before send returned.
        EXPECT_TRUE(delivered);
        // The lower OS priority number comes first. Peer and Lo share 0 and keep their
        // registration order, while Hi with 2 comes last although it registered before both.
        EXPECT_THAT(order, ElementsAre("Peer", "Lo", "Hi"));
        // The recorded thread is null because the handler ran on the test's own thread, which is
        // not one of the fixture's message threads.
        EXPECT_THAT(onHi->threads(), ElementsAre(nullptr));

        runOn(mHi, [&] { onHi.reset(); });
        runOn(mPeer, [&] { onPeer.reset(); });
        runOn(mLo, [&] { onLo.reset(); });
    }

    TEST_F(MsgiChannelTest, QueuedReceiverRunsOnItsOwnThread)
    {
        MSGI::startMessaging();
        std::unique_ptr<CNumberReceiver> receiver;
        runOn(mLo, [&] { receiver = std::make_unique<CNumberReceiver>(); });
        CMsgTestNumber::Sender sender;
        sender.send(7);
        // Without a direct call, send only queues the message for the thread of mLo. Reading the
        // record before that thread has worked it off would be a race.
        oxf::test::settle();
        EXPECT_THAT(receiver->numbers(), ElementsAre(7));
        EXPECT_THAT(receiver->threads(), ElementsAre(mLo.thread.get()));
        // The block is free again only after the handler has run, since the queued message holds
        // it until then.
        EXPECT_EQ(freeNumberBlocks(), 8);
        runOn(mLo, [&] { receiver.reset(); });
    }

    TEST(MsgiSequenceNumberTest, FirstOfTheProcessIsOneAndEachNextOneMore)
    {
        // A process of its own, so that no message was built before.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The threadsafe style starts the test program afresh for the child, so the counter begins
        // anew there. Two classes are mixed to show that they share one counter: 1, 2, 3 rather
        // than 1, 1, 2. The child reports its result through the exit code alone.
        EXPECT_EXIT(
            {
                CMsgTestNumber first;
                CMsgTestOther second;
                CMsgTestNumber third;
                bool ok = first.getSequenceNumber() == 1 && second.getSequenceNumber() == 2
                    && third.getSequenceNumber() == 3;
                std::_Exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }

    TEST_F(MsgiChannelTest, HeldMessagesAreReplayedOnceInOrderAndKeepTheirTarget)
    {
        std::unique_ptr<CNumberReceiver> first, second;
        runOn(mLo, [&] {
            first = std::make_unique<CNumberReceiver>();
            second = std::make_unique<CNumberReceiver>();
        });
        CMsgTestNumber::Sender sender;
        bool delivered = false;
        sender.sendMessage(CMsgTestNumber::create(true, 1), nullptr, &delivered);
        EXPECT_TRUE(delivered); // the channel had receivers
        sender.sendTo(first.get(), 2);
        sender.send(3);
        oxf::test::settle();
        // Even after settling nothing has arrived, although the send reported delivery: before the
        // start that result speaks of registered receivers, not of handlers that ran.
        EXPECT_THAT(first->numbers(), IsEmpty());

        MSGI::startMessaging();
        // If the first start left the held messages in place, this second one would replay them
        // and the first receiver would record 1, 2, 3, 1, 2, 3.
        MSGI::startMessaging();
        oxf::test::settle();
        EXPECT_THAT(first->numbers(), ElementsAre(1, 2, 3));
        // Messages 1 and 3 had no target and reach both receivers. Message 2 was sent to the first
        // one, and that target survived the holding.
        EXPECT_THAT(second->numbers(), ElementsAre(1, 3));
        EXPECT_EQ(freeNumberBlocks(), 8);
        runOn(mLo, [&] {
            first.reset();
            second.reset();
        });
    }

    TEST_F(MsgiChannelTest, HeldMessageWhoseTargetWentAwayReachesNoOne)
    {
        std::unique_ptr<CNumberReceiver> target, other;
        runOn(mLo, [&] {
            target = std::make_unique<CNumberReceiver>();
            other = std::make_unique<CNumberReceiver>();
        });
        CMsgTestNumber::Sender sender;
        sender.sendTo(target.get(), 1);
        // The target leaves while its message is still held. Were the target merely cleared to
        // null, the replay would treat the message as meant for everyone and the other receiver
        // would record 1.
        runOn(mLo, [&] { target.reset(); });
        MSGI::startMessaging();
        oxf::test::settle();
        EXPECT_THAT(other->numbers(), IsEmpty());
        EXPECT_EQ(freeNumberBlocks(), 8);
        runOn(mLo, [&] { other.reset(); });
    }

    // A shutdown before the start: what was held and what leaving
    // receivers publish go back to the pool at once instead of filling it.
    TEST_F(MsgiChannelTest, DiscardingBeforeTheStartReturnsHeldAndLaterMessagesToThePool)
    {
        std::unique_ptr<CNumberReceiver> receiver;
        runOn(mLo, [&] { receiver = std::make_unique<CNumberReceiver>(); });
        CMsgTestNumber::Sender sender;
        sender.send(1);
        sender.send(2);
        // Both messages are held with their blocks: 8 - 2 = 6.
        EXPECT_EQ(freeNumberBlocks(), 6);

        MSGI::IMsgChannel::discardPending();
        EXPECT_EQ(freeNumberBlocks(), 8);
        bool delivered = false;
        // Twenty sends are more than the 8 blocks of the pool, so holding these messages would
        // show up in the free count.
        for (int i = 0; i < 20; ++i)
            sender.sendMessage(CMsgTestNumber::create(true, 3), nullptr, &delivered);
        EXPECT_TRUE(delivered); // as when held: the channel has receivers
        EXPECT_EQ(freeNumberBlocks(), 8);

        // A start after all (its step was already on its way) delivers
        // from then on, and a reset holds again.
        MSGI::startMessaging();
        sender.send(4);
        oxf::test::settle();
        EXPECT_THAT(receiver->numbers(), ElementsAre(4));
        MSGI::IMsgChannel::resetMessaging();
        sender.send(5);
        // After the reset the channel layer holds again, so message 5 keeps one block: 8 - 1 = 7.
        EXPECT_EQ(freeNumberBlocks(), 7);
        MSGI::startMessaging();
        oxf::test::settle();
        // Message 4 was delivered before the reset and is not replayed. The second start brings
        // only the held 5.
        EXPECT_THAT(receiver->numbers(), ElementsAre(4, 5));
        runOn(mLo, [&] { receiver.reset(); });
    }

    TEST_F(MsgiChannelTest, DiscardingAfterTheStartChangesNothing)
    {
        std::unique_ptr<CNumberReceiver> receiver;
        runOn(mLo, [&] { receiver = std::make_unique<CNumberReceiver>(); });
        MSGI::startMessaging();
        // Had this call switched to discarding, message 1 below would be released without reaching
        // the receiver.
        MSGI::IMsgChannel::discardPending();
        CMsgTestNumber::Sender sender;
        sender.send(1);
        oxf::test::settle();
        EXPECT_THAT(receiver->numbers(), ElementsAre(1));
        runOn(mLo, [&] { receiver.reset(); });
    }

    TEST_F(MsgiChannelTest, MayDropClassDropsTheEighthMessageInFlight)
    {
        MSGI::startMessaging();
        std::unique_ptr<CRecordingReceiver<CMsgTestDroppable>> receiver;
        runOn(mLo, [&] { receiver = std::make_unique<CRecordingReceiver<CMsgTestDroppable>>(); });
        std::vector<CMsgTestDroppable*> inFlight;
        for (int i = 0; i < 7; ++i) {
            inFlight.push_back(CMsgTestDroppable::create(true));
            // A created message has count 0. The added reference keeps its block taken, as if a
            // receiver were still working on it.
            inFlight.back()->addRef();
        }
        CMsgTestDroppable::Sender sender;
        bool delivered = true;

        ::testing::internal::CaptureStdout();
        // Seven blocks are out, so this message gets the last one and leaves 0 free. For a class
        // that may drop, that is the point at which a message is given back instead of published.
        sender.sendMessage(CMsgTestDroppable::create(true), nullptr, &delivered);
        std::string out = ::testing::internal::GetCapturedStdout();

        EXPECT_FALSE(delivered);
        EXPECT_THAT(out,
            HasSubstr("MSGI/Warning/Default> Pool CMsgTestDroppable is full, msg is "
                      "ignored and not sent\n"));
        for (CMsgTestDroppable* message : inFlight)
            message->release();
        oxf::test::settle();
        // Nothing arrives even after the seven blocks were released: the message was dropped, not
        // put off until there was room.
        EXPECT_THAT(receiver->numbers(), IsEmpty());
        EXPECT_EQ(CMsgTestDroppable::getPool()->getFreeCount(), 8);
        runOn(mLo, [&] { receiver.reset(); });
    }

    TEST_F(MsgiChannelTest, OrdinaryClassIsDeliveredWithItsPoolEmpty)
    {
        MSGI::startMessaging();
        std::unique_ptr<CNumberReceiver> receiver;
        runOn(mLo, [&] { receiver = std::make_unique<CNumberReceiver>(); });
        std::vector<CMsgTestNumber*> taken;
        // Takes all 8 blocks, so the message sent below has to be lent from the heap.
        for (int i = 0; i < 8; ++i) {
            taken.push_back(CMsgTestNumber::create(true, i));
            taken.back()->addRef();
        }
        CMsgTestNumber::Sender sender;
        bool delivered = false;
        sender.sendMessage(CMsgTestNumber::create(true, 42), nullptr, &delivered);
        // An empty pool does not stop a class without the drop option: 42 is delivered, whereas
        // the droppable class above lost its message with the last block.
        EXPECT_TRUE(delivered);
        oxf::test::settle();
        EXPECT_THAT(receiver->numbers(), ElementsAre(42));
        for (CMsgTestNumber* message : taken)
            message->release();
        // The count ends at 8 and not 9, so the message lent from the heap did not add a block to
        // the pool.
        EXPECT_EQ(freeNumberBlocks(), 8);
        runOn(mLo, [&] { receiver.reset(); });
    }

    TEST_F(MsgiChannelTest, KeptClassReturnsTheFirstBlockWhenTheSecondIsPublished)
    {
        MSGI::startMessaging();
        MMU::CUntypedMemPool& pool = *CMsgTestKept::getPool();
        CMsgTestKept::Sender sender;
        CMsgTestKept* first = CMsgTestKept::create(true);
        sender.sendMessage(first);
        // No receiver is registered, yet one block stays out, because the channel holds a
        // reference to its latest message.
        EXPECT_EQ(pool.getFreeCount(), 7);
        EXPECT_EQ(CMsgTestKept::channel().getKeptMessage(), first);

        CMsgTestKept* second = CMsgTestKept::create(true);
        sender.sendMessage(second);
        // Two blocks are out between create and send. Publishing the second message makes the
        // channel let go of the first, which brings the count from 6 back to 7. From here on the
        // first pointer must not be followed.
        EXPECT_EQ(pool.getFreeCount(), 7);
        EXPECT_EQ(CMsgTestKept::channel().getKeptMessage(), second);

        // The kept reference is the last one, so clearing it returns the block. Without this call
        // the message would stay with the channel after the test.
        CMsgTestKept::channel().clearKeptMessage();
        EXPECT_EQ(pool.getFreeCount(), 8);
    }

    TEST_F(MsgiChannelTest, IgnoredSenderIsNotHeardButOthersAre)
    {
        MSGI::startMessaging();
        std::unique_ptr<CNumberReceiver> receiver;
        CMsgTestNumber::Sender own, other;
        runOn(mLo, [&] {
            receiver = std::make_unique<CNumberReceiver>();
            // The receiver ignores one sender object, not the class of senders: the other sender
            // below has the same type and is heard.
            receiver->setIgnoredSender(&own);
        });
        bool delivered = true;
        own.sendMessage(CMsgTestNumber::create(true, 1), nullptr, &delivered);
        // The only receiver skipped the message, so nobody took it and the result is the same as
        // with no receiver at all.
        EXPECT_FALSE(delivered);
        other.send(2);
        // Published without any sender.
        CMsgTestNumber::channel().publish(CMsgTestNumber::create(true, 3));
        oxf::test::settle();
        // Message 1 is missing because of its sender. Message 3 came with no sender and therefore
        // does not match the ignored one.
        EXPECT_THAT(receiver->numbers(), ElementsAre(2, 3));
        runOn(mLo, [&] { receiver.reset(); });
    }

    TEST_F(MsgiChannelTest, ListsCountTheirMembersAndAttachDetachToggle)
    {
        std::unique_ptr<CNumberReceiver> receiver;
        runOn(mLo, [&] { receiver = std::make_unique<CNumberReceiver>(); });
        MSGI::IMsgChannel& channel = CMsgTestNumber::channel();
        // Building the receiver has already attached it, with no call from the test.
        EXPECT_EQ(channel.getReceiverCount(), 1u);
        // Attaching a second time must not enter the receiver twice, or it would get each message
        // twice.
        receiver->attachToChannel();
        EXPECT_EQ(channel.getReceiverCount(), 1u);
        receiver->detachFromChannel();
        EXPECT_EQ(channel.getReceiverCount(), 0u);
        {
            CMsgTestNumber::Sender a, b;
            EXPECT_EQ(channel.getSenderCount(), 2u);
        }
        // Senders enter the list when built and leave it when destroyed, so the end of the scope
        // brings the count from 2 to 0.
        EXPECT_EQ(channel.getSenderCount(), 0u);
        runOn(mLo, [&] { receiver.reset(); });
    }

} // namespace
} // namespace MSGITest

namespace MSGITest {
namespace {

    TEST_F(MsgiChannelTest, MisuseIsReportedWithItsSourceAndLine)
    {
        {
            MSGI::IMsgSender orphan(nullptr);
            MSGI::IMsgChannel unnamed(nullptr);
            unnamed.addReceiver(nullptr);
            unnamed.addSender(nullptr);
            MSGI::IMsgReceiverThread::lessByPriority(nullptr, nullptr);
        }
        CMsgTestNumber* held = CMsgTestNumber::create(true, 1);
        held->addRef();
        // Deletes a message whose count is still 1. This is asserted, but the block returns to the
        // pool all the same, as the free count at the end shows.
        delete held;
        // The assertions come in the order of the calls above, one for each misuse. None of them
        // ends the program, so each faulty call also has to return normally.
        EXPECT_THAT(mAssertions->takeAssertions(),
            ElementsAre(Pair("imsgsender", 41), Pair("imsgchannel", 36), Pair("imsgreceiverlist", 78),
                Pair("imsgsenderlist", 41), Pair("imsgreceiverthread", 122), Pair("imessage", 87)));
        EXPECT_EQ(freeNumberBlocks(), 8);
    }

} // namespace
} // namespace MSGITest

namespace MSGITest {
namespace {

    TEST_F(MsgiChannelTest, HandlerThatLeavesTheChannelDoesNotCostTheNextReceiverItsMessage)
    {
        MSGI::startMessaging();
        std::unique_ptr<CNumberReceiver> leaving, staying;
        runOn(mLo, [&] {
            leaving = std::make_unique<CNumberReceiver>();
            staying = std::make_unique<CNumberReceiver>();
        });
        // Direct calls make the handlers run inside send while the channel is going through its
        // receivers, so the handlers below change the list in the middle of a delivery.
        leaving->setDirectCall(true);
        staying->setDirectCall(true);
        leaving->mOnMessage = [&](const CMsgTestNumber&) { leaving->detachFromChannel(); };
        CMsgTestNumber::Sender sender;
        sender.send(1);
        sender.send(2);
        // The first handler detaches its own receiver during message 1. The next receiver must
        // still get 1, even though the entry before it has just disappeared from the list.
        EXPECT_THAT(leaving->numbers(), ElementsAre(1));
        EXPECT_THAT(staying->numbers(), ElementsAre(1, 2));

        // One that joins during a delivery hears from the next message on.
        leaving->mOnMessage = {};
        staying->mOnMessage = [&](const CMsgTestNumber&) { leaving->attachToChannel(); };
        sender.send(3);
        sender.send(4);
        // The receiver was attached again while 3 was being delivered, so it misses 3 and hears 4.
        // During 4 the handler attaches it once more, which changes nothing.
        EXPECT_THAT(leaving->numbers(), ElementsAre(1, 4));
        runOn(mLo, [&] {
            leaving.reset();
            staying.reset();
        });
    }

} // namespace
} // namespace MSGITest
