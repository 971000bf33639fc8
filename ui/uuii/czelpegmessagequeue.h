#pragma once

#include "peg/PegMessageQueue.h"

namespace UUII {

// The kit's message queue as the window installs it: the kit's own timer
// list stays here, the four queue operations go to the UI thread's pending
// list and loop. The base destructor returns the timer records.
class CZelPegMessageQueue : public PegMessageQueue {
public:
    CZelPegMessageQueue() = default;
    ~CZelPegMessageQueue() override;

    void push(const PegMessage& msg) override;
    void pop(PegMessage& out) override;
    void fold(const PegMessage& msg) override;
    void purge(PegThing* thing) override;
};

} // namespace UUII
