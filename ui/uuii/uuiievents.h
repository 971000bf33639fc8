#pragma once

#include <utility>

#include "frame/mmu/ctypedevent.h"
#include "frame/symi/cconfirmationtoken.h"

namespace UUII {

class CPegMessage;
class IUUIWinMsgAdapter;

// The events of the UI thread. A token an event carries is held for the
// event's whole life and released with it (handled, refused or purged).

class evUUIStartWinLoop : public MMU::CTypedEvent<evUUIStartWinLoop, 28401, 8> {
public:
    ZEL_EVENT(evUUIStartWinLoop)
    // The event owns the adapter until the thread takes it: a refused or
    // purged event deletes it.
    evUUIStartWinLoop(IUUIWinMsgAdapter* adapter, SYMI::CConfirmationTokenPtr token)
        : mAdapter(adapter)
        , mToken(std::move(token))
    {
    }
    ~evUUIStartWinLoop() override;
    IUUIWinMsgAdapter* takeAdapter() { return std::exchange(mAdapter, nullptr); }
    const SYMI::CConfirmationTokenPtr& getToken() const { return mToken; }

private:
    IUUIWinMsgAdapter* mAdapter;
    SYMI::CConfirmationTokenPtr mToken;
};

class evUUITerminateWinThread : public MMU::CTypedEvent<evUUITerminateWinThread, 28402, 0> {
public:
    ZEL_EVENT(evUUITerminateWinThread)
};

// The entry stays in the thread's pending list; the loop takes it out.
class evUUIPegMessage : public MMU::CTypedEvent<evUUIPegMessage, 28403, 500> {
public:
    ZEL_EVENT(evUUIPegMessage)
    explicit evUUIPegMessage(CPegMessage* entry)
        : mEntry(entry)
    {
    }
    CPegMessage* getEntry() const { return mEntry; }

private:
    CPegMessage* mEntry;
};

class evUUITerminateWinLoop : public MMU::CTypedEvent<evUUITerminateWinLoop, 28404, 8> {
public:
    ZEL_EVENT(evUUITerminateWinLoop)
};

class evUUIPrepareTerminateWinLoop : public MMU::CTypedEvent<evUUIPrepareTerminateWinLoop, 28405, 8> {
public:
    ZEL_EVENT(evUUIPrepareTerminateWinLoop)
    explicit evUUIPrepareTerminateWinLoop(SYMI::CConfirmationTokenPtr token)
        : mToken(std::move(token))
    {
    }
    const SYMI::CConfirmationTokenPtr& getToken() const { return mToken; }

private:
    SYMI::CConfirmationTokenPtr mToken;
};

} // namespace UUII
