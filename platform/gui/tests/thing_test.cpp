#include <gtest/gtest.h>

#include "support.h"

using pegtest::KitTest;
using pegtest::LogThing;

namespace {

std::vector<PegThing*> childrenOf(const PegThing& t)
{
    std::vector<PegThing*> out;
    for (PegThing* c = t.first(); c; c = c->next())
        out.push_back(c);
    return out;
}

TEST(PegRect, EmptyOverlapAndUnion)
{
    struct Case {
        PegRect a, b;
        bool overlap;
        PegRect unionRect;
    };
    const Case cases[] = {
        { { 0, 0, 9, 9 }, { 5, 5, 14, 14 }, true, { 0, 0, 14, 14 } },
        { { 0, 0, 9, 9 }, { 10, 0, 19, 9 }, false, { 0, 0, 19, 9 } }, // neighbours share no pixel
        { { 0, 0, 9, 9 }, { 3, 3, 2, 2 }, false, { 0, 0, 9, 9 } }, // an empty one adds nothing
        { { 5, 5, 4, 4 }, { 0, 0, 9, 9 }, false, { 0, 0, 9, 9 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.overlaps(c.b), c.overlap) << pegtest::name(c.a) << pegtest::name(c.b);
        EXPECT_EQ(c.a | c.b, c.unionRect) << pegtest::name(c.a) << pegtest::name(c.b);
    }
    // Collapse: right = left - 1, bottom = top - 1.
    EXPECT_TRUE(PegRect(10, 20, 9, 19).isEmpty());
    EXPECT_TRUE(PegRect(10, 20, 10, 19).isEmpty());
    EXPECT_FALSE(PegRect(10, 20, 10, 20).isEmpty());
    EXPECT_FALSE(PegRect(10, 20, 9, 19).contains(PegPoint { 10, 20 }));
    EXPECT_EQ(PegRect(0, 0, 799, 480).height(), 481);
}

TEST(PegMessage, GestureDataIsAFloat)
{
    PegMessage m(PegMessage::firstGesture + 1);
    m.setFloatData(1.2f);
    EXPECT_FLOAT_EQ(m.floatData(), 1.2f);
    EXPECT_EQ(PegMessage::signalType(5, 8), 216);
}

class ThingTree : public KitTest {};

TEST_F(ThingTree, FirstChildIsFrontMostAndDrawnLast)
{
    auto* a = new LogThing({ 0, 0, 99, 99 }, &log, "a");
    auto* b = new LogThing({ 0, 0, 99, 99 }, &log, "b");
    auto* c = new LogThing({ 0, 0, 99, 99 }, &log, "c");
    auto* d = new LogThing({ 0, 0, 99, 99 }, &log, "d");
    root->addChild(a, false);
    root->addChild(b, false);
    root->addChildAtEnd(c, false);
    root->addChildAfter(d, b, false);
    EXPECT_EQ(childrenOf(*root), (std::vector<PegThing*> { b, d, a, c }));

    // Adding a child it already has moves it to the front, once.
    root->addChild(a, false);
    EXPECT_EQ(childrenOf(*root), (std::vector<PegThing*> { a, b, d, c }));
    EXPECT_EQ(std::count(a->types.begin(), a->types.end(), PegMessage::show), 1);

    screen->clearDrawn();
    root->draw();
    EXPECT_EQ(screen->drawn(), (std::vector<PegThing*> { root, c, d, b, a }));
    EXPECT_EQ(root->findThingAt(PegPoint { 50, 50 }), a);
}

TEST_F(ThingTree, ShowAndHideReachTheWholeSubtree)
{
    auto* parent = new LogThing({ 10, 10, 109, 109 }, &log, "parent");
    auto* child = new LogThing({ 20, 20, 39, 39 }, &log, "child");
    parent->addChild(child, true); // a parent that is not shown sends nothing and draws nothing
    EXPECT_FALSE(child->isShown());
    EXPECT_TRUE(child->types.empty());
    EXPECT_TRUE(screen->take().empty());

    root->addChild(parent, true);
    EXPECT_TRUE(parent->isShown());
    EXPECT_TRUE(child->isShown());
    EXPECT_EQ(log, (std::vector<std::string> { "parent 8", "child 8" }));
    EXPECT_EQ(
        screen->take(), (std::vector<std::string> { "invalidate (10,10,109,109)", "begin", "begin", "end", "end" }));

    log.clear();
    root->removeChild(parent, false);
    EXPECT_EQ(log, (std::vector<std::string> { "parent 7", "child 7" }));
    EXPECT_FALSE(child->isShown());
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_TRUE(screen->take().empty());

    log.clear();
    root->addChild(parent, false);
    root->removeChild(parent, true); // drawn: the root paints where the parent was
    EXPECT_EQ(screen->take("invalidate"), (std::vector<std::string> { "invalidate (10,10,109,109)" }));
    parent->removeChild(child, false); // not shown: no hide
    EXPECT_EQ(log, (std::vector<std::string> { "parent 8", "child 8", "parent 7", "child 7" }));
    delete child;
    delete parent;
}

TEST_F(ThingTree, ClipFollowsTheParentAndMoves)
{
    auto* parent = new PegWindow({ 100, 100, 199, 199 }, PegWindow::styleThinFrame);
    auto* inside = new PegThing({ 90, 150, 120, 160 });
    auto* outside = new PegThing({ 300, 300, 310, 310 });
    parent->addChild(inside, false);
    parent->addChild(outside, false);
    root->addChild(parent, false);
    EXPECT_EQ(parent->clientRect(), PegRect(101, 101, 198, 198));
    EXPECT_EQ(inside->clipRect(), PegRect(101, 150, 120, 160));
    EXPECT_TRUE(outside->clipRect().isEmpty());

    parent->shift(10, -100);
    EXPECT_EQ(inside->outerRect(), PegRect(100, 50, 130, 60));
    EXPECT_EQ(inside->clipRect(), PegRect(111, 50, 130, 60));

    root->centerChild(parent);
    EXPECT_EQ(parent->outerRect(), PegRect(350, 190, 449, 289));
    EXPECT_EQ(root->findThingAt(PegPoint { 360, 245 }), inside);
    EXPECT_EQ(root->findThingAt(PegPoint { 340, 245 }), root); // outside the window's client: cut off
    EXPECT_EQ(root->findThingAt(PegPoint { 350, 190 }), parent); // the frame is the window's

    // A collapsed thing and a hidden one are not found.
    inside->setOuterRect(PegRect(390, 240, 389, 239));
    inside->updateClip();
    EXPECT_EQ(root->findThingAt(PegPoint { 360, 245 }), parent);
    parent->message(PegMessage(PegMessage::hide, parent));
    EXPECT_EQ(root->findThingAt(PegPoint { 360, 245 }), root);
}

TEST_F(ThingTree, AddingAThingBelowItselfIsRefused)
{
    auto* parent = new PegThing({ 0, 0, 9, 9 });
    auto* child = new PegThing({ 0, 0, 9, 9 });
    parent->addChild(child, false);
    child->addChild(parent, false);
    parent->addChild(parent, false);
    EXPECT_EQ(takeAssertions().size(), 2u);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(childrenOf(*parent), std::vector<PegThing*> { child });
    delete parent;
}

TEST_F(ThingTree, SignalsGoToTheParentWhenTheMaskHoldsThem)
{
    auto* parent = new LogThing({ 0, 0, 99, 99 }, &log, "parent");
    auto* button = new PegThing({ 0, 0, 9, 9 }, 5);
    root->addChild(parent, false);
    parent->addChild(button, false);
    button->sendSignal(8); // no mask yet
    EXPECT_TRUE(queue->isEmpty());

    button->setSignals(0x0100);
    button->sendSignal(7);
    EXPECT_TRUE(queue->isEmpty());
    button->sendSignal(8);
    ASSERT_EQ(queue->pendingCount(), 1u);
    drain();
    ASSERT_EQ(parent->messages.size(), 2u); // show, then the signal
    EXPECT_EQ(parent->messages[1].type, 216);
    EXPECT_EQ(parent->messages[1].source, button);

    parent->removeChild(button, false);
    button->sendSignal(8); // no parent: nothing
    EXPECT_TRUE(queue->isEmpty());
    delete button;
}

TEST_F(ThingTree, StyleAndStatusWordsAreKeptWhole)
{
    PegThing t({ 0, 0, 9, 9 }, 7, 0xFFFF);
    EXPECT_EQ(t.getStyle(), 0xFFFF);
    t.setStyle(0x8001);
    EXPECT_EQ(t.getStyle(), 0x8001);
    t.addStatus(PegThing::statusContainer | PegThing::statusKeepShown);
    t.clearStatus(PegThing::statusKeepShown);
    EXPECT_EQ(t.getStatus(), PegThing::statusContainer);
}

} // namespace
