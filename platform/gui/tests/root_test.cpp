/*
 * Sends messages through a root that holds a small tree of logging things, then checks who
 * received them, in what order, and what capture, focus and pending destroys the root is left
 * with. A test usually calls send, which queues a message and drains the queue through the root's
 * dispatch. It then compares the shared log, where an entry is a thing's tag and the message's
 * type number. The log grows across sends, so it is cleared before a step whose deliveries are
 * compared whole.
 */
#include <gtest/gtest.h>

#include "support.h"

using pegtest::KitTest;
using pegtest::LogThing;

namespace {

// Back holds panel, which holds button; front is a later child of the root that overlaps back and
// panel. Rectangles are in screen coordinates, not relative to the parent: (160, 160) lies in
// button, panel and back, while (260, 260) lies in front, panel and back but not in button.
class Routing : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        back = new LogThing({ 0, 0, 399, 399 }, &log, "back");
        panel = new LogThing({ 100, 100, 299, 299 }, &log, "panel");
        button = new LogThing({ 150, 150, 199, 199 }, &log, "button");
        front = new LogThing({ 250, 250, 499, 479 }, &log, "front");
        back->addChild(panel, false);
        panel->addChild(button, false);
        root->addChild(back, false);
        root->addChild(front, false); // front-most
        // Drops whatever was logged while the tree was being built.
        log.clear();
    }
    void send(const PegMessage& m)
    {
        queue->push(m);
        drain();
    }
    LogThing* back = nullptr;
    LogThing* panel = nullptr;
    LogThing* button = nullptr;
    LogThing* front = nullptr;
};

TEST_F(Routing, PointerGoesToTheDeepestFrontMostThingAndBubbles)
{
    send(pointer(PegMessage::pointerDown, 160, 160));
    EXPECT_EQ(log, (std::vector<std::string> { "button 10", "panel 10", "back 10" }));

    log.clear();
    send(pointer(PegMessage::pointerUp, 260, 260)); // front covers the panel there
    EXPECT_EQ(log, (std::vector<std::string> { "front 11" }));

    log.clear();
    // A thing with takes set returns before PegThing::message, which is what carries the message
    // to the parent, so back must stay out of the log.
    panel->takes = true;
    PegMessage gesture = pointer(PegMessage::firstGesture, 160, 160);
    gesture.setFloatData(1.0f);
    send(gesture);
    EXPECT_EQ(log, (std::vector<std::string> { "button 42", "panel 42" }));
}

TEST_F(Routing, CaptureHoldsThePointerUntilReleasedOrHidden)
{
    root->capturePointer(button);
    root->capturePointer(button);
    EXPECT_TRUE(button->hasStatus(PegThing::statusHasCapture));
    // (600, 10) lies outside all four things, so only the capture can bring this move to button.
    send(pointer(PegMessage::pointerMove, 600, 10, 1));
    EXPECT_EQ(log.front(), "button 9");

    root->releasePointer(button); // it captured twice
    EXPECT_TRUE(button->hasStatus(PegThing::statusHasCapture));
    root->releasePointer(button);
    EXPECT_FALSE(button->hasStatus(PegThing::statusHasCapture));
    log.clear();
    send(pointer(PegMessage::pointerMove, 600, 10, 1));
    EXPECT_EQ(log, (std::vector<std::string> {})); // the root itself

    // A holder that is hidden or taken off loses its capture.
    root->capturePointer(front);
    // Captures stack: button now holds the pointer above front. Hiding back, its ancestor, drops
    // button's capture and uncovers front's.
    root->capturePointer(button);
    back->message(PegMessage(PegMessage::hide, back));
    EXPECT_EQ(root->captureHolder(), front);
    EXPECT_FALSE(button->hasStatus(PegThing::statusHasCapture));
    root->removeChild(front, false);
    EXPECT_EQ(root->captureHolder(), nullptr);
    EXPECT_FALSE(front->hasStatus(PegThing::statusHasCapture));
    // Off the tree, front no longer goes with the root, so the test deletes it.
    delete front;
}

TEST_F(Routing, KeysGoToTheFocusThingUnderTheLastPress)
{
    // Button does not take the focus, so a press on it has to look further up and settle on panel.
    panel->addStatus(PegThing::statusTakesFocus);
    PegMessage key(PegMessage::keyDown, nullptr, 13);
    send(key); // no press yet: the root, which ignores it
    EXPECT_TRUE(log.empty());

    send(pointer(PegMessage::pointerDown, 160, 160));
    EXPECT_EQ(root->focusThing(), panel);
    log.clear();
    send(key);
    EXPECT_EQ(log, (std::vector<std::string> { "panel 32", "back 32" }));

    // Front is on top at (300, 300) and takes no focus. Such a press clears the focus instead of
    // leaving it on panel.
    send(pointer(PegMessage::pointerDown, 300, 300)); // nothing there takes the focus
    EXPECT_EQ(root->focusThing(), nullptr);

    send(pointer(PegMessage::pointerDown, 160, 160));
    back->removeChild(panel, false);
    EXPECT_EQ(root->focusThing(), nullptr);
    delete panel;
}

TEST_F(Routing, DrawRepaintsTheScreenOrTheThing)
{
    screen->take();
    send(PegMessage(PegMessage::draw, root));
    auto calls = screen->take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "invalidate (0,0,799,480)");
    EXPECT_EQ(screen->drawn().front(), root);

    // take() empties the recorded calls but not the list of drawn things, which needs its own
    // clearing.
    screen->clearDrawn();
    send(PegMessage(PegMessage::draw, panel));
    calls = screen->take();
    EXPECT_EQ(calls.front(), "invalidate (100,100,299,299)");
    // The parent is drawn before its child. Front overlaps panel's rectangle but is not drawn
    // again.
    EXPECT_EQ(screen->drawn(), (std::vector<PegThing*> { panel, button }));
}

TEST_F(Routing, TargetedMessagesReachTheirThingAsTheyAre)
{
    PegMessage m(PegMessage::destroySelf, button);
    send(m);
    PegMessage range(PegMessage::showRange, panel);
    range.extra[0] = 40;
    range.extra[1] = 12;
    send(range);
    EXPECT_EQ(log, (std::vector<std::string> { "button 16384", "panel 52" }));
    EXPECT_EQ(panel->messages.back().extra[1], 12);
    EXPECT_EQ(button->parent(), panel); // self-destruction is the thing's own business
}

// Counts deletions through the class's own operator delete.
class Pooled : public PegThing {
public:
    using PegThing::PegThing;
    ~Pooled() override { ++destroyed; }
    static void operator delete(void* p)
    {
        ++freed;
        ::operator delete(p);
    }
    // Static, and so shared by the tests: each one that uses the counters sets them to zero first.
    static inline int destroyed = 0;
    static inline int freed = 0;
};

TEST_F(Routing, DestroyRemovesAtOnceAndDeletesWhenItsMessageComes)
{
    Pooled::destroyed = Pooled::freed = 0;
    auto* doomed = new Pooled({ 150, 150, 199, 199 });
    auto* inner = new Pooled({ 150, 150, 169, 169 });
    doomed->addChild(inner, false);
    panel->addChild(doomed, false);
    queue->setTimer(doomed, 1, 1, 1);
    queue->setTimer(inner, 2, 1, 1);
    // One message and two timers are outstanding before the destroy. The checks below expect all
    // of them gone, those of the child included.
    queue->push(PegMessage(PegMessage::draw, inner));

    panel->destroy(doomed);
    EXPECT_EQ(doomed->parent(), nullptr);
    EXPECT_FALSE(queue->hasTimer(doomed, 1));
    EXPECT_FALSE(queue->hasTimer(inner, 2));
    EXPECT_TRUE(root->isDestroyPending(doomed));
    ASSERT_EQ(queue->pendingCount(), 1u); // only the destroy message

    // Sent after the destroy, before its message: never delivered.
    queue->push(PegMessage(PegMessage::draw, inner));
    panel->destroy(doomed); // twice: once is enough
    EXPECT_EQ(Pooled::destroyed, 0);
    drain();
    // Two, because doomed deletes inner along with itself.
    EXPECT_EQ(Pooled::destroyed, 2);
    EXPECT_EQ(Pooled::freed, 2);
    EXPECT_FALSE(root->isDestroyPending(doomed));

    // A destroy message that is not the root's own deletes nothing.
    PegMessage forged(PegMessage::destroy, root);
    forged.source = button;
    send(forged);
    EXPECT_EQ(button->parent(), panel);
}

// Finishes the pending destroys from inside its own message.
class Finisher : public PegThing {
public:
    using PegThing::PegThing;
    int message(const PegMessage& msg) override
    {
        // This runs inside root->dispatch, the case in which finishDestroys has to hold back.
        if (msg.type == PegMessage::draw)
            presentationManager()->finishDestroys();
        return 0;
    }
};

TEST_F(Routing, FinishedDestroysDeleteAtOnceOnlyOutsideAMessage)
{
    Pooled::destroyed = Pooled::freed = 0;
    auto* doomed = new Pooled({ 150, 150, 199, 199 });
    doomed->addChild(new Pooled({ 150, 150, 169, 169 }), false);
    panel->addChild(doomed, false);
    auto* finisher = new Finisher({ 0, 0, 9, 9 });
    root->addChild(finisher, false);

    panel->destroy(doomed);
    // A handler may still hold what it destroyed: its message waits.
    root->dispatch(PegMessage(PegMessage::draw, finisher));
    EXPECT_TRUE(root->isDestroyPending(doomed));
    EXPECT_EQ(Pooled::destroyed, 0);

    root->finishDestroys();
    EXPECT_EQ(Pooled::destroyed, 2);
    EXPECT_FALSE(root->isDestroyPending(doomed));
    // Its queued message then finds nothing and deletes nothing again.
    drain();
    EXPECT_EQ(Pooled::freed, 2);
}

TEST_F(Routing, ThePresentationLoopRunsUntilExit)
{
    // The queue is empty when the loop starts, so it calls the wait function, which runs this
    // step.
    script.push_back([&] {
        queue->push(pointer(PegMessage::pointerDown, 160, 160));
        queue->push(PegMessage(PegMessage::exit, root));
        queue->push(pointer(PegMessage::pointerUp, 160, 160));
    });
    root->execute();
    EXPECT_EQ(log, (std::vector<std::string> { "button 10", "panel 10", "back 10" }));
    EXPECT_EQ(queue->pendingCount(), 1u); // what came after the exit waits
    EXPECT_FALSE(root->exitRequested());

    // Handed straight to the root's handler, exit ends the loop as well.
    PegMessage left;
    // Takes out the pointerUp left from the first loop. With a message still queued, the second
    // loop would not begin by waiting for the script.
    queue->pop(left);
    log.clear();
    script.push_back([&] {
        root->message(PegMessage(PegMessage::exit, root));
        // Unlike what follows a queued exit, this draw is still delivered before the loop ends, as
        // panel's log entry shows.
        queue->push(PegMessage(PegMessage::draw, panel));
    });
    const int before = waits;
    root->execute();
    EXPECT_EQ(waits, before + 1); // the script's own end was never needed
    EXPECT_EQ(log, (std::vector<std::string> { "panel 14" }));
}

} // namespace
