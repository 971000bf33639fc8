#pragma once

#include <vector>

#include "peg/PegWindow.h"

// The root of the kit's tree over the screen rectangle it is given, and the
// loop that routes the queue's messages:
// - a message with a target goes to it;
// - pointer messages go to the pointer's capture holder, else to the
//   front-most, deepest shown thing under the point;
// - key messages go to the focus thing: the nearest thing with the focus
//   status bit at or above the last pointer-down;
// - a thing hands what it does not take to its parent;
// - exit (21) ends the loop and every window loop inside it.
class PegPresentationManager : public PegWindow {
public:
    explicit PegPresentationManager(const PegRect& screenRect);
    ~PegPresentationManager() override;

    // destroy (3) deletes its source once no window loop runs inside it;
    // exit (21) ends the loops; the root does not close.
    int message(const PegMessage& msg) override;
    // The presentation loop: pops and routes until exit.
    int execute() override;
    void dispatch(const PegMessage& msg);

    // Pointer capture: a stack, so a thing may capture more than once; the
    // capture status bit shows while it holds any.
    void capturePointer(PegThing* thing);
    void releasePointer(PegThing* thing);
    PegThing* captureHolder() const;
    PegThing* focusThing() const { return mFocus; }

    // See PegThing::destroy.
    void destroy(PegThing* thing);
    bool isDestroyPending(const PegThing* thing) const;
    // Deletes at once what destroy left for later, unless a message is being
    // dispatched (its handler may still use what it destroyed) or a window
    // loop runs inside it: so a tree closed outside the kit's messages gives
    // its pooled widgets back before the next is built.
    void finishDestroys();
    bool exitRequested() const { return mExitRequested; }

    // Kit bookkeeping: a thing leaves the captures, the focus and the
    // destroy list (its deletion), or a subtree leaves the captures and the
    // focus (its removal or hiding).
    void forget(PegThing* thing);
    void forgetSubtree(PegThing* top);
    // Window loops, innermost last.
    void enterLoop(PegWindow* window);
    void leaveLoop(PegWindow* window);
    // Closes every window that runs a loop, innermost first, as a close
    // message would (the shutdown's end of modal windows); the presentation
    // loop goes on. From then on a window that would run a loop closes at
    // once.
    void closeWindowLoops();
    bool windowLoopsClosed() const { return mWindowLoopsClosed; }

private:
    struct Doomed {
        PegThing* thing;
        bool waiting; // its message came while a loop ran inside it
    };
    bool runsLoop(const PegThing* thing) const;
    void deleteDoomed(PegThing* thing);
    void postDestroy(PegThing* thing);

    std::vector<PegThing*> mCaptures;
    PegThing* mFocus = nullptr;
    std::vector<Doomed> mDoomed;
    std::vector<PegWindow*> mLoops;
    int mDispatching = 0;
    bool mExitRequested = false;
    bool mWindowLoopsClosed = false;
};
