#pragma once

#include "frame/symi/cconfirmationtoken.h"

class OMThread;

namespace UUII {

// The platform window as the UI thread drives it. Everything runs on the UI
// thread except wakeUp, which the thread's queue calls from any thread.
class IUUIWinMsgAdapter {
public:
    virtual ~IUUIWinMsgAdapter();

    virtual void copyScreenToClipboard();
    // Base: releases the token at once.
    virtual void prepareTerminate(SYMI::CConfirmationTokenPtr token);
    // Creates the window and runs the kit's presentation loop until the kit
    // exits; releases the token once the window exists.
    virtual void runWindowLoop(SYMI::CConfirmationTokenPtr token) = 0;
    // Makes a pending pumpWindowMessages return. Any thread.
    virtual void wakeUp();
    // Before each wait: draws the widgets' pending dirty rectangle.
    virtual void flushRedraw();
    // Waits until a framework event or window input arrives and dispatches
    // the input. Base: waits on the thread's event queue.
    virtual void pumpWindowMessages(OMThread& eventQueue);
};

} // namespace UUII
