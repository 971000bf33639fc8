#pragma once

#include "frame/mmu/cpooledclass.h"
#include "peg/PegMessage.h"

namespace UUII {

// One pending kit message of the UI thread: a copy of the message and its
// links in the thread's pending list, from the pool "CPegMessage". A purged
// entry stays linked, invalid, until its event is taken.
class CPegMessage : public MMU::CPooledClass<CPegMessage, 500> {
public:
    static constexpr const char* kClassName = "CPegMessage";

    // A null message is reported and stored as an empty one.
    explicit CPegMessage(const PegMessage* message);
    CPegMessage(const CPegMessage&) = delete;
    CPegMessage& operator=(const CPegMessage&) = delete;

    CPegMessage* mNext = nullptr;
    CPegMessage* mPrevious = nullptr;
    bool mValid = true;
    PegMessage mMessage;
};

} // namespace UUII
