#include "peg/PegThing.h"

#include <vector>

#include "oxf/OMThread.h"
#include "oxf/OXF.h"
#include "peg/PegFont.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"

namespace {

// Installed by the host on the kit's thread; read there only.
PegScreen* g_screen = nullptr;
PegMessageQueue* g_queue = nullptr;
PegPresentationManager* g_root = nullptr;
const PegFont* g_font = peg::builtinFont16();

std::vector<PegThing*> childrenOf(const PegThing& parent)
{
    std::vector<PegThing*> out;
    for (PegThing* c = parent.first(); c; c = c->next())
        out.push_back(c);
    return out;
}

} // namespace

PegThing::PegThing(const PegRect& rect, std::uint16_t id, std::uint16_t style)
    : mOuter(rect)
    , mClient(rect)
    , mClip(rect)
    , mStyle(style)
    , mId(id)
    , mOwner(OMThread::current())
{
    mColors[colorFill] = 0x00FFFFFF;
    mColors[colorText] = 0x00000000;
    mColors[colorFrame] = 0x00000000;
    mColors[colorTitle] = 0x002244BB;
    mColors[colorTitleText] = 0x00FFFFFF;
}

PegThing::~PegThing()
{
    while (mFirst)
        delete mFirst; // each child unlinks itself
    if (mParent)
        mParent->unlink(this);
    if (g_queue) {
        g_queue->killTimer(this, 0);
        g_queue->purge(this);
    }
    if (g_root && g_root != this)
        g_root->forget(this);
}

int PegThing::message(const PegMessage& msg)
{
    switch (msg.type) {
    case PegMessage::resize:
        resize(msg.rect);
        return 0;
    case PegMessage::show:
        addStatus(statusShown);
        for (PegThing* c : childrenOf(*this)) {
            if (c->mParent == this && !c->isShown())
                c->message(PegMessage(PegMessage::show, c));
        }
        return 0;
    case PegMessage::hide:
        if (!isShown())
            return 0;
        clearStatus(statusShown);
        for (PegThing* c : childrenOf(*this)) {
            if (c->mParent == this && c->isShown())
                c->message(PegMessage(PegMessage::hide, c));
        }
        // Pointer input never goes to what is not shown.
        if (g_root)
            g_root->forgetSubtree(this);
        return 0;
    case PegMessage::draw:
        repaint(this, mClip);
        return 0;
    default:
        if (PegMessage::isPointer(msg.type))
            return mParent ? mParent->message(msg) : 0;
        if (PegMessage::isKey(msg.type))
            return keyMessage(msg);
        return 0;
    }
}

void PegThing::draw()
{
    PegScreen* s = g_screen;
    if (!s || !isShown())
        return;
    s->beginDraw(this);
    drawChildren();
    s->endDraw();
}

bool PegThing::prepareAdd(PegThing* child)
{
    checkThread();
    if (!child || isInside(child)) {
        oxf::reportAssertion(__FILE__, __LINE__, "PegThing: a thing cannot be added to itself or below itself");
        return false;
    }
    if (child->mParent == this) {
        unlink(child); // moves within the z-order, no hide and show
        return true;
    }
    if (child->mParent)
        child->mParent->removeChild(child, false);
    return child->mParent == nullptr;
}

void PegThing::finishAdd(PegThing* child, bool draw)
{
    child->updateClip();
    if (isShown() && !child->isShown())
        child->message(PegMessage(PegMessage::show, child));
    if (draw && child->mParent == this && isShown())
        repaint(child, child->mClip);
}

void PegThing::addChild(PegThing* child, bool draw)
{
    if (!prepareAdd(child))
        return;
    link(child, nullptr);
    finishAdd(child, draw);
}

void PegThing::addChildAtEnd(PegThing* child, bool draw)
{
    if (!prepareAdd(child))
        return;
    PegThing* last = mFirst;
    while (last && last->mNext)
        last = last->mNext;
    link(child, last);
    finishAdd(child, draw);
}

void PegThing::addChildAfter(PegThing* child, PegThing* after, bool draw)
{
    if (!prepareAdd(child))
        return;
    link(child, after && after->mParent == this ? after : nullptr);
    finishAdd(child, draw);
}

void PegThing::removeChild(PegThing* child, bool draw)
{
    checkThread();
    if (!child)
        return;
    if (child == this) {
        if (mParent)
            mParent->removeChild(this, draw);
        return;
    }
    if (child->mParent != this)
        return;
    if (child->isShown())
        child->message(PegMessage(PegMessage::hide, child));
    if (child->mParent != this)
        return; // its hide handling moved it already
    const PegRect area = child->mClip;
    unlink(child);
    child->updateClip();
    if (g_root)
        g_root->forgetSubtree(child);
    if (draw && isShown())
        repaint(this, area);
}

void PegThing::setColor(int index, std::uint32_t color)
{
    if (index >= 0 && index < colorCount)
        mColors[static_cast<std::size_t>(index)] = color;
}

std::uint32_t PegThing::getColor(int index) const
{
    return index >= 0 && index < colorCount ? mColors[static_cast<std::size_t>(index)] : 0;
}

void PegThing::centerChild(PegThing* child)
{
    if (!child)
        return;
    const PegRect& o = child->mOuter;
    const int dx = mClient.left + (mClient.width() - o.width()) / 2 - o.left;
    const int dy = mClient.top + (mClient.height() - o.height()) / 2 - o.top;
    child->shift(dx, dy, false);
}

void PegThing::drawChildren()
{
    const std::vector<PegThing*> children = childrenOf(*this);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->isShown() && !(*it)->mClip.isEmpty())
            (*it)->draw();
    }
}

void PegThing::resize(const PegRect& rect)
{
    mOuter = rect;
    initClient();
    updateClip();
}

PegThing* PegThing::findThingAt(const PegPoint& point)
{
    if (!isShown() || !mClip.contains(point))
        return nullptr;
    for (PegThing* c = mFirst; c; c = c->mNext) {
        if (PegThing* found = c->findThingAt(point))
            return found;
    }
    return this;
}

void PegThing::addStatus(std::uint16_t bits) { mStatus = static_cast<std::uint16_t>(mStatus | bits); }

void PegThing::clearStatus(std::uint16_t bits) { mStatus = static_cast<std::uint16_t>(mStatus & ~bits); }

void PegThing::setStyle(std::uint16_t style) { mStyle = style; }

std::uint16_t PegThing::getStyle() const { return mStyle; }

void PegThing::initClient() { mClient = mOuter; }

PegPoint PegThing::centerPoint() const
{
    return PegPoint { (mClient.left + mClient.right) / 2, (mClient.top + mClient.bottom) / 2 };
}

void PegThing::sendSignal(int signal)
{
    if (signal < 0 || signal > 15 || (mSignals & (1u << signal)) == 0 || !mParent)
        return;
    if (!g_queue) {
        oxf::reportAssertion(__FILE__, __LINE__, "PegThing: a signal with no message queue installed");
        return;
    }
    PegMessage m(PegMessage::signalType(mId, signal), mParent, mId);
    m.source = this;
    g_queue->push(m);
}

void PegThing::shift(int dx, int dy, bool draw)
{
    const PegRect before = mClip;
    moveTree(dx, dy);
    updateClip();
    if (draw && isShown() && mParent)
        repaint(mParent, before | mClip);
}

void PegThing::moveTree(int dx, int dy)
{
    mOuter.shift(dx, dy);
    mClient.shift(dx, dy);
    for (PegThing* c = mFirst; c; c = c->mNext)
        c->moveTree(dx, dy);
}

int PegThing::keyMessage(const PegMessage& msg) { return mParent ? mParent->message(msg) : 0; }

bool PegThing::isInside(const PegThing* ancestor) const
{
    for (const PegThing* t = this; t; t = t->mParent) {
        if (t == ancestor)
            return true;
    }
    return false;
}

void PegThing::updateClip()
{
    mClip = mParent ? mOuter & mParent->mClient & mParent->mClip : mOuter;
    for (PegThing* c = mFirst; c; c = c->mNext)
        c->updateClip();
}

void PegThing::destroy(PegThing* thing)
{
    if (g_root) {
        g_root->destroy(thing);
        return;
    }
    oxf::reportAssertion(__FILE__, __LINE__, "PegThing: destroy with no presentation manager installed");
    if (thing)
        thing->removeChild(thing, false);
}

PegScreen* PegThing::screen() { return g_screen; }
PegMessageQueue* PegThing::messageQueue() { return g_queue; }
PegPresentationManager* PegThing::presentationManager() { return g_root; }
void PegThing::setScreen(PegScreen* screen) { g_screen = screen; }
void PegThing::setMessageQueue(PegMessageQueue* queue) { g_queue = queue; }
void PegThing::setPresentationManager(PegPresentationManager* root) { g_root = root; }

void PegThing::install(PegScreen* screen, PegMessageQueue* queue, PegPresentationManager* root)
{
    g_screen = screen;
    g_queue = queue;
    g_root = root;
}

const PegFont* PegThing::defaultFont() { return g_font; }
void PegThing::setDefaultFont(const PegFont* font) { g_font = font; }

void PegThing::checkThread() const
{
#ifndef NDEBUG
    if (OMThread::current() != mOwner)
        oxf::reportAssertion(__FILE__, __LINE__, "PegThing: used on another thread than the one that made it");
#endif
}

void PegThing::repaint(PegThing* what, const PegRect& area)
{
    PegScreen* s = g_screen;
    if (!s || !what || area.isEmpty())
        return;
    s->invalidate(area);
    what->draw();
}

void PegThing::link(PegThing* child, PegThing* after)
{
    if (after) {
        child->mNext = after->mNext;
        after->mNext = child;
    } else {
        child->mNext = mFirst;
        mFirst = child;
    }
    child->mParent = this;
}

void PegThing::unlink(PegThing* child)
{
    for (PegThing** p = &mFirst; *p; p = &(*p)->mNext) {
        if (*p == child) {
            *p = child->mNext;
            break;
        }
    }
    child->mNext = nullptr;
    child->mParent = nullptr;
}
