/*
 * Defines the events that drive the UI's statecharts, each a class with its own numeric id handed
 * to MMU::CTypedEvent. Some are bare signals; others carry a confirmation token, run modes or a
 * bus message, set once in the constructor and read by the handler through const getters. What an
 * event carries is let go with the event, so a getter's result must not be used after the event is
 * destroyed.
 */
#pragma once

#include "frame/mmu/ctypedevent.h"
#include "messaging/msbi/imsg.h"
#include "ui/uici/cuiconfirmationtoken.h"

#include <cstdint>
#include <utility>

namespace UICI {

// The life-cycle events of the UI's statecharts, on the heap. A token an
// event carries is held for the event's whole life.

class evUICIInitialize : public MMU::CTypedEvent<evUICIInitialize, 24801, 0> {
public:
    ZEL_EVENT(evUICIInitialize)
    explicit evUICIInitialize(CUIConfirmationTokenPtr token)
        : mToken(std::move(token))
    {
    }
    // Refers to the event's own member; a handler that needs the token longer must keep its own
    // CUIConfirmationTokenPtr.
    const CUIConfirmationTokenPtr& getToken() const { return mToken; }

private:
    CUIConfirmationTokenPtr mToken;
};

class evUICIDeInitialize : public MMU::CTypedEvent<evUICIDeInitialize, 24802, 0> {
public:
    ZEL_EVENT(evUICIDeInitialize)
    explicit evUICIDeInitialize(CUIConfirmationTokenPtr token)
        : mToken(std::move(token))
    {
    }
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
    explicit evUICIDispatchMsg(MSBI::IMsg* message)
        : mMessage(message)
    {
    }
    // Gives back the reference that came with the pointer. The constructor adds none, so the
    // sender hands its own over and must not release it as well. A null message is passed over.
    ~evUICIDispatchMsg() override
    {
        if (mMessage != nullptr)
            mMessage->release();
    }
    // A copy would share the pointer without a reference of its own, and the message would be
    // released twice.
    evUICIDispatchMsg(const evUICIDispatchMsg&) = delete;
    evUICIDispatchMsg& operator=(const evUICIDispatchMsg&) = delete;
    // Dereferences without a check, so it may be called only on an event built with a message;
    // just the destructor copes with null.
    MSBI::IMsg& getMessage() const { return *mMessage; }

private:
    MSBI::IMsg* mMessage;
};

// The run-mode entry for the main application.
class evUICIEnterRunMode : public MMU::CTypedEvent<evUICIEnterRunMode, 24808, 0> {
public:
    ZEL_EVENT(evUICIEnterRunMode)
    evUICIEnterRunMode(std::int32_t runMode, std::int32_t subMode, CUIConfirmationTokenPtr token)
        : mRunMode(runMode)
        , mSubMode(subMode)
        , mToken(std::move(token))
    {
    }
    // Neither mode is checked on the way in, so the handler must deal with values it does not
    // know.
    std::int32_t getRunMode() const { return mRunMode; }
    std::int32_t getSubMode() const { return mSubMode; }
    const CUIConfirmationTokenPtr& getToken() const { return mToken; }

private:
    std::int32_t mRunMode;
    std::int32_t mSubMode;
    CUIConfirmationTokenPtr mToken;
};

class evUICIStartRunMode : public MMU::CTypedEvent<evUICIStartRunMode, 24809, 0> {
public:
    ZEL_EVENT(evUICIStartRunMode)
};

class evUICIPrepareModeChange : public MMU::CTypedEvent<evUICIPrepareModeChange, 24810, 0> {
public:
    ZEL_EVENT(evUICIPrepareModeChange)
    explicit evUICIPrepareModeChange(CUIConfirmationTokenPtr token)
        : mToken(std::move(token))
    {
    }
    const CUIConfirmationTokenPtr& getToken() const { return mToken; }

private:
    CUIConfirmationTokenPtr mToken;
};

class evUICIEnterSetup : public MMU::CTypedEvent<evUICIEnterSetup, 24812, 0> {
public:
    ZEL_EVENT(evUICIEnterSetup)
};

class evUICIExitSetup : public MMU::CTypedEvent<evUICIExitSetup, 24813, 0> {
public:
    ZEL_EVENT(evUICIExitSetup)
};

} // namespace UICI
