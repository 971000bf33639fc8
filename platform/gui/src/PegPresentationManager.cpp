#include "peg/PegPresentationManager.h"

#include <algorithm>

#include "oxf/OXF.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegScreen.h"

PegPresentationManager::PegPresentationManager(const PegRect& screenRect)
    : PegWindow(screenRect, styleNoFrame)
{
    setType(typePresentationManager);
    addStatus(statusShown);
}

PegPresentationManager::~PegPresentationManager()
{
    // While the root is still installed, so the things leave it in order.
    while (first())
        delete first();
    std::vector<Doomed> doomed;
    doomed.swap(mDoomed);
    for (const Doomed& d : doomed)
        delete d.thing;
    if (presentationManager() == this)
        setPresentationManager(nullptr);
}

int PegPresentationManager::message(const PegMessage& msg)
{
    switch (msg.type) {
    case PegMessage::destroy: {
        auto it = std::find_if(mDoomed.begin(), mDoomed.end(), [&](const Doomed& d) { return d.thing == msg.source; });
        if (it == mDoomed.end())
            return 0; // not one the root destroyed, or gone already
        if (runsLoop(it->thing)) {
            it->waiting = true; // posted again when that loop has returned
            return 0;
        }
        deleteDoomed(it->thing);
        return 0;
    }
    case PegMessage::exit:
        mExitRequested = true;
        return 0;
    case PegMessage::close:
        return 0;
    default:
        return PegWindow::message(msg);
    }
}

int PegPresentationManager::execute()
{
    checkThread();
    PegMessageQueue* q = messageQueue();
    if (!q) {
        oxf::reportAssertion(__FILE__, __LINE__, "PegPresentationManager: execute with no message queue installed");
        return 0;
    }
    if (PegScreen* s = screen(); s && s->isDrawing()) {
        oxf::reportAssertion(__FILE__, __LINE__, "PegPresentationManager: execute inside a drawing pass");
        return 0;
    }
    PegMessage m;
    while (!mExitRequested) {
        q->pop(m);
        dispatch(m);
    }
    mExitRequested = false;
    return 0;
}

void PegPresentationManager::dispatch(const PegMessage& msg)
{
    checkThread();
    struct Depth {
        int& n;
        explicit Depth(int& count)
            : n(++count)
        {
        }
        ~Depth() { --n; }
    } depth(mDispatching);
    if (msg.type == PegMessage::exit) {
        message(msg);
        return;
    }
    if (msg.target) {
        msg.target->message(msg);
        return;
    }
    if (PegMessage::isPointer(msg.type)) {
        PegThing* under = findThingAt(msg.point);
        if (!under)
            under = this;
        if (msg.type == PegMessage::pointerDown) {
            mFocus = nullptr;
            for (PegThing* t = under; t; t = t->parent()) {
                if (t->hasStatus(statusTakesFocus)) {
                    mFocus = t;
                    break;
                }
            }
        }
        PegThing* to = captureHolder();
        (to ? to : under)->message(msg);
        return;
    }
    if (PegMessage::isKey(msg.type)) {
        (mFocus ? mFocus : this)->message(msg);
        return;
    }
    message(msg);
}

void PegPresentationManager::capturePointer(PegThing* thing)
{
    checkThread();
    if (!thing)
        return;
    mCaptures.push_back(thing);
    thing->addStatus(statusHasCapture);
}

void PegPresentationManager::releasePointer(PegThing* thing)
{
    checkThread();
    auto it = std::find(mCaptures.rbegin(), mCaptures.rend(), thing);
    if (it == mCaptures.rend())
        return;
    mCaptures.erase(std::next(it).base());
    if (std::find(mCaptures.begin(), mCaptures.end(), thing) == mCaptures.end())
        thing->clearStatus(statusHasCapture);
}

PegThing* PegPresentationManager::captureHolder() const { return mCaptures.empty() ? nullptr : mCaptures.back(); }

void PegPresentationManager::destroy(PegThing* thing)
{
    checkThread();
    if (!thing || isDestroyPending(thing))
        return;
    if (thing == this) {
        oxf::reportAssertion(__FILE__, __LINE__, "PegPresentationManager: the root cannot be destroyed");
        return;
    }
    // Through the thing itself, so that both its removal and its parent's run.
    thing->removeChild(thing, false);
    if (PegMessageQueue* q = messageQueue()) {
        const auto silence = [q](PegThing* t, const auto& self) -> void {
            q->killTimer(t, 0);
            q->purge(t);
            for (PegThing* c = t->first(); c; c = c->next())
                self(c, self);
        };
        silence(thing, silence);
    }
    mDoomed.push_back(Doomed { thing, false });
    postDestroy(thing);
}

void PegPresentationManager::finishDestroys()
{
    checkThread();
    if (mDispatching > 0)
        return;
    std::vector<PegThing*> now;
    for (const Doomed& d : mDoomed) {
        if (!runsLoop(d.thing))
            now.push_back(d.thing);
    }
    // Their destroy messages, still queued, then find nothing.
    for (PegThing* thing : now)
        deleteDoomed(thing);
}

bool PegPresentationManager::isDestroyPending(const PegThing* thing) const
{
    return std::any_of(mDoomed.begin(), mDoomed.end(), [&](const Doomed& d) { return d.thing == thing; });
}

void PegPresentationManager::forget(PegThing* thing)
{
    std::erase(mCaptures, thing);
    if (mFocus == thing)
        mFocus = nullptr;
    std::erase_if(mDoomed, [&](const Doomed& d) { return d.thing == thing; });
    std::erase(mLoops, thing);
}

void PegPresentationManager::forgetSubtree(PegThing* top)
{
    std::vector<PegThing*> dropped;
    std::erase_if(mCaptures, [&](PegThing* t) {
        if (!t->isInside(top))
            return false;
        dropped.push_back(t);
        return true;
    });
    for (PegThing* t : dropped)
        t->clearStatus(statusHasCapture);
    if (mFocus && mFocus->isInside(top))
        mFocus = nullptr;
}

void PegPresentationManager::enterLoop(PegWindow* window) { mLoops.push_back(window); }

void PegPresentationManager::closeWindowLoops()
{
    checkThread();
    mWindowLoopsClosed = true;
    // A close may end or open other loops: each window is closed once.
    std::vector<PegWindow*> closed;
    for (;;) {
        auto open = std::find_if(mLoops.rbegin(), mLoops.rend(), [&](PegWindow* window) {
            return window->isExecuting() && std::find(closed.begin(), closed.end(), window) == closed.end();
        });
        if (open == mLoops.rend())
            return;
        PegWindow* window = *open;
        closed.push_back(window);
        window->message(PegMessage(PegMessage::close, window));
    }
}

void PegPresentationManager::leaveLoop(PegWindow* window)
{
    auto it = std::find(mLoops.rbegin(), mLoops.rend(), window);
    if (it != mLoops.rend())
        mLoops.erase(std::next(it).base());
    for (Doomed& d : mDoomed) {
        if (d.waiting && !runsLoop(d.thing)) {
            d.waiting = false;
            postDestroy(d.thing);
        }
    }
}

bool PegPresentationManager::runsLoop(const PegThing* thing) const
{
    return std::any_of(mLoops.begin(), mLoops.end(), [&](const PegWindow* w) { return w->isInside(thing); });
}

void PegPresentationManager::deleteDoomed(PegThing* thing)
{
    std::erase_if(mDoomed, [&](const Doomed& d) { return d.thing == thing; });
    delete thing; // its destructor and its children's purge what came since
}

void PegPresentationManager::postDestroy(PegThing* thing)
{
    PegMessageQueue* q = messageQueue();
    if (!q) {
        oxf::reportAssertion(__FILE__, __LINE__, "PegPresentationManager: destroy with no message queue installed");
        return; // deleted with the root
    }
    PegMessage m(PegMessage::destroy, this);
    m.source = thing;
    q->push(m);
}
