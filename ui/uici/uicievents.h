#pragma once

#include "frame/mmu/ctypedevent.h"
#include "messaging/msbi/imsg.h"
#include "ui/uici/cuiconfirmationtoken.h"

#include <utility>

namespace UICI {

// The life-cycle events of the UI's statecharts, on the heap. A token an
// event carries is held for the event's whole life.

class evUICIInitialize : public MMU::CTypedEvent<evUICIInitialize, 24801, 0> {
public:
    ZEL_EVENT(evUICIInitialize)
    explicit evUICIInitialize(CUIConfirmationTokenPtr token) : mToken(std::move(token)) {}
    const CUIConfirmationTokenPtr& getToken() const { return mToken; }

private:
    CUIConfirmationTokenPtr mToken;
};

class evUICIDeInitialize : public MMU::CTypedEvent<evUICIDeInitialize, 24802, 0> {
public:
    ZEL_EVENT(evUICIDeInitialize)
    explicit evUICIDeInitialize(CUIConfirmationTokenPtr token) : mToken(std::move(token)) {}
    const CUIConfirmationTokenPtr& getToken() const { return mToken; }

private:
    CUIConfirmationTokenPtr mToken;
};

class evUICIStart : public MMU::CTypedEvent<evUICIStart, 24803, 0> {
public:
    ZEL_EVENT(evUICIStart)
};

class evUICITerminate : public MMU::CTypedEvent<evUICITerminate, 24804, 0> {
public:
    ZEL_EVENT(evUICITerminate)
};

class evUICIConfirmDone : public MMU::CTypedEvent<evUICIConfirmDone, 24805, 0> {
public:
    ZEL_EVENT(evUICIConfirmDone)
};

class evUICIConfirmFailed : public MMU::CTypedEvent<evUICIConfirmFailed, 24806, 0> {
public:
    ZEL_EVENT(evUICIConfirmFailed)
};

// A bus message for the UI thread; the event holds one reference.
class evUICIDispatchMsg : public MMU::CTypedEvent<evUICIDispatchMsg, 24807, 0> {
public:
    ZEL_EVENT(evUICIDispatchMsg)
    explicit evUICIDispatchMsg(MSBI::IMsg* message) : mMessage(message) {}
    ~evUICIDispatchMsg() override
    {
        if (mMessage != nullptr)
            mMessage->release();
    }
    evUICIDispatchMsg(const evUICIDispatchMsg&) = delete;
    evUICIDispatchMsg& operator=(const evUICIDispatchMsg&) = delete;
    MSBI::IMsg& getMessage() const { return *mMessage; }

private:
    MSBI::IMsg* mMessage;
};

} // namespace UICI
