/*
 * Checks the message queue: folding, purging, the capacity limit, waiting and timers. Messages are
 * pushed or folded in, or made by timerTick(), and are then popped in order and compared. Timers
 * deliver through the same queue, so their messages are folded, purged and popped like others.
 */
#include <gtest/gtest.h>

#include "support.h"

using pegtest::KitTest;
using pegtest::LogThing;

namespace {

// Both things have the same rectangle, so only their identity tells their messages apart.
class Queue : public KitTest {
protected:
    std::vector<PegMessage> popAll()
    {
        std::vector<PegMessage> out;
        PegMessage m;
        // pop() waits for the host when nothing is pending, so the queue is tested before each
        // call.
        while (!queue->isEmpty()) {
            queue->pop(m);
            out.push_back(m);
        }
        return out;
    }
    PegThing a { PegRect(0, 0, 9, 9) };
    PegThing b { PegRect(0, 0, 9, 9) };
};

// fold() overwrites a pending message with the same type, target and data, and otherwise appends.
// A move from x 10 to 20 with equal data leaves one message with x 20; a change in any of the
// three leaves two.
TEST_F(Queue, FoldReplacesTheFirstOfTheSameTypeTargetAndData)
{
    struct Case {
        const char* what;
        PegMessage second;
        std::size_t pending;
    };
    auto move = [](PegThing* to, std::int32_t data, int x) {
        PegMessage m(PegMessage::pointerMove, to, data);
        m.point = PegPoint { x, 0 };
        return m;
    };
    const Case cases[] = {
        { "same move", move(&a, 1, 20), 1 },
        { "other press state", move(&a, 0, 20), 2 },
        { "other target", move(&b, 1, 20), 2 },
        { "other type", PegMessage(PegMessage::pointerDown, &a, 1), 2 },
        { "other timer id", PegMessage(PegMessage::timer, &a, 2), 2 },
    };
    for (const Case& c : cases) {
        // The timer case needs a timer as its first message, so that only the id differs.
        queue->fold(c.what == std::string("other timer id") ? PegMessage(PegMessage::timer, &a, 1) : move(&a, 1, 10));
        queue->fold(c.second);
        const auto got = popAll();
        ASSERT_EQ(got.size(), c.pending) << c.what;
        if (c.pending == 1) {
            EXPECT_EQ(got[0].point.x, 20) << c.what; // the newer one, in the older one's place
        }
    }
    // Only the first match is replaced; order stays.
    queue->push(PegMessage(PegMessage::timer, &a, 1));
    queue->push(PegMessage(PegMessage::draw, &b));
    // push() never merges, so two equal timer messages are pending and fold() has two candidates.
    queue->push(PegMessage(PegMessage::timer, &a, 1));
    PegMessage replaced(PegMessage::timer, &a, 1);
    replaced.extra[0] = 9;
    queue->fold(replaced);
    const auto got = popAll();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].extra[0], 9);
    EXPECT_EQ(got[1].type, PegMessage::draw);
    EXPECT_EQ(got[2].extra[0], 0);
}

TEST_F(Queue, PurgeDropsOnlyTheThingsMessages)
{
    queue->push(PegMessage(PegMessage::timer, &a, 1));
    queue->push(PegMessage(PegMessage::timer, &b, 1));
    queue->push(PegMessage(PegMessage::draw, &a));
    queue->purge(&a);
    const auto got = popAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].target, &b);
}

// One slot is left for the move, which is folded in last and fills the queue exactly.
TEST_F(Queue, AFullQueueRefusesWithOneWarningAndKeepsFolding)
{
    for (std::size_t i = 0; i < PegMessageQueue::capacity - 1; ++i)
        queue->push(PegMessage(PegMessage::pointerDown));
    queue->fold(PegMessage(PegMessage::pointerMove, nullptr, 1));
    ASSERT_EQ(queue->pendingCount(), PegMessageQueue::capacity);
    EXPECT_TRUE(takeDiagnostics().empty());

    // These 30 and the fold after them are all refused, 31 in total, but only the first refusal
    // warns.
    for (int i = 0; i < 30; ++i)
        queue->push(PegMessage(PegMessage::pointerUp));
    queue->fold(PegMessage(PegMessage::timer, &a, 1)); // finds nothing to land on
    EXPECT_EQ(queue->pendingCount(), PegMessageQueue::capacity);
    const auto warned = takeDiagnostics();
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_NE(warned[0].find("full"), std::string::npos);

    PegMessage newer(PegMessage::pointerMove, nullptr, 1);
    newer.point = PegPoint { 5, 6 };
    queue->fold(newer); // lands on the pending move
    // Bookkeeping is never refused: a destroyed thing is deleted and the loop can end.
    queue->push(PegMessage(PegMessage::exit, root));
    EXPECT_EQ(queue->pendingCount(), PegMessageQueue::capacity + 1);

    PegMessage m;
    // The exit took the queue to one over its capacity, so a single pop would leave it still full.
    // After two there is room for the push, and the number refused is reported.
    queue->pop(m);
    queue->pop(m);
    queue->push(PegMessage(PegMessage::pointerUp));
    const auto counted = takeDiagnostics();
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_NE(counted[0].find("31 messages"), std::string::npos);

    const auto got = popAll();
    // Two messages were popped from the front, so the move shifts from index capacity - 1 to
    // capacity - 3 and the exit follows it.
    EXPECT_EQ(got[PegMessageQueue::capacity - 3].point, (PegPoint { 5, 6 }));
    EXPECT_EQ(got[PegMessageQueue::capacity - 2].type, PegMessage::exit);
    EXPECT_EQ(got.back().type, PegMessage::pointerUp);
}

// The first wait brings no message, so pop() must wait again rather than return. With no wait
// function it reports an assertion and returns an exit message for the root.
TEST_F(Queue, PopWaitsThroughTheHostAndNeverHangsWithoutOne)
{
    int waits = 0;
    script.push_back([&] { ++waits; });
    script.push_back([&] {
        ++waits;
        queue->push(PegMessage(PegMessage::draw, &a));
    });
    PegMessage m;
    queue->pop(m);
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(m.type, PegMessage::draw);

    queue->setWaitFunction(nullptr);
    queue->pop(m);
    EXPECT_EQ(m.type, PegMessage::exit);
    EXPECT_EQ(m.target, root);
    EXPECT_EQ(takeAssertions().size(), 1u);
}

// The last two arguments are the ticks until the first message and the ticks between later ones,
// where 0 means once. After one tick only the two timers with id 2 are due.
TEST_F(Queue, TimersCountTicks)
{
    queue->setTimer(&a, 1, 3, 0);
    queue->setTimer(&a, 2, 1, 1);
    queue->setTimer(&b, 2, 1, 1);
    for (const std::uint16_t id : { 60, 141, 142, 143 })
        queue->setTimer(&a, id, 2, 2);
    queue->timerTick();
    auto got = popAll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].target, &a);
    EXPECT_EQ(got[0].data, 2);
    EXPECT_EQ(got[1].target, &b);

    queue->killTimer(&a, 2);
    queue->killTimer(&a, 142);
    queue->timerTick();
    got = popAll();
    std::vector<std::int32_t> ids;
    // b's ids are negated so that one list shows both owner and order. On tick 2, b's timer and
    // the three left with a delay of 2 fire, in the order they were set.
    for (const PegMessage& m : got)
        ids.push_back(m.target == &a ? m.data : -m.data);
    EXPECT_EQ(ids, (std::vector<std::int32_t> { -2, 60, 141, 143 }));

    queue->timerTick(); // a's 1 is due once and ends
    EXPECT_EQ(queue->pendingCount(), 2u);
    EXPECT_FALSE(queue->hasTimer(&a, 1));

    // Id 0 stops all of the thing's timers: 141 and 143 would otherwise add to the single message
    // counted below.
    queue->killTimer(&a, 0);
    EXPECT_FALSE(queue->hasTimer(&a, 60));
    EXPECT_TRUE(queue->hasTimer(&b, 2));
    popAll();
    // Ticks that come while a timer's message waits join it.
    queue->timerTick();
    queue->timerTick();
    EXPECT_EQ(queue->pendingCount(), 1u);

    // Setting a running timer starts it again.
    popAll();
    // b's timer was firing on each tick. Setting it again replaces both its count and its
    // interval, so the first tick now brings nothing.
    queue->setTimer(&b, 2, 2, 0);
    queue->timerTick();
    EXPECT_TRUE(queue->isEmpty());
    queue->timerTick();
    EXPECT_EQ(queue->pendingCount(), 1u);
}

// A destroyed thing takes its pending messages and timers with it, so no later pop or tick can
// deliver to it.
TEST_F(Queue, AThingsTimersAndMessagesEndWithIt)
{
    auto* t = new PegThing(PegRect(0, 0, 9, 9));
    queue->setTimer(t, 1, 1, 1);
    queue->push(PegMessage(PegMessage::draw, t));
    delete t;
    EXPECT_TRUE(queue->isEmpty());
    EXPECT_FALSE(queue->hasTimer(t, 1));
}

} // namespace
