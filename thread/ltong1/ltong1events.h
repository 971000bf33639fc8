/*
 * Declares the events as small typed classes whose numbers run from 5001 to 5013. Four of them
 * share a base that carries a confirmation token, so whoever sends one decides through that token
 * which step is confirmed. The others have no data of their own: their type is the whole message.
 */
#pragma once

#include "frame/mmu/ctypedevent.h"
#include "frame/symi/cconfirmationtoken.h"

#include <utility>

namespace LTONG1 {

// The events of the observer and the detection. A token an event carries is
// held for the event's whole life: its release confirms the step.
template <class Derived, OMEventId Id, std::uint16_t Pool = 8>
class CLtoTokenEvent : public MMU::CTypedEvent<Derived, Id, Pool> {
public:
    // The parameter is taken by value and moved into the member, so the constructor itself keeps
    // no second holder that could delay the release.
    explicit CLtoTokenEvent(SYMI::CConfirmationTokenPtr aToken)
        : token(std::move(aToken))
    {
    }
    SYMI::CConfirmationTokenPtr token;
};

struct evLTODeInit : CLtoTokenEvent<evLTODeInit, 5001> {
    ZEL_EVENT(evLTODeInit)
    using CLtoTokenEvent::CLtoTokenEvent;
};
struct evLTOEnterLocked : CLtoTokenEvent<evLTOEnterLocked, 5002> {
    ZEL_EVENT(evLTOEnterLocked)
    using CLtoTokenEvent::CLtoTokenEvent;
};
struct evLTOEnterOperational : CLtoTokenEvent<evLTOEnterOperational, 5003> {
    ZEL_EVENT(evLTOEnterOperational)
    using CLtoTokenEvent::CLtoTokenEvent;
};
struct evLTOEnterService : CLtoTokenEvent<evLTOEnterService, 5004> {
    ZEL_EVENT(evLTOEnterService)
    using CLtoTokenEvent::CLtoTokenEvent;
};
struct evLTOActivate : MMU::CTypedEvent<evLTOActivate, 5005, 8> {
    ZEL_EVENT(evLTOActivate)
};
struct evLTODeactivate : MMU::CTypedEvent<evLTODeactivate, 5006, 8> {
    ZEL_EVENT(evLTODeactivate)
};
// The third argument is 16 here, where the other events use 8.
struct evLTOReset : MMU::CTypedEvent<evLTOReset, 5007, 16> {
    ZEL_EVENT(evLTOReset)
};
struct evLTOStart : MMU::CTypedEvent<evLTOStart, 5008, 8> {
    ZEL_EVENT(evLTOStart)
};
struct evLTOMainDriveStarted : MMU::CTypedEvent<evLTOMainDriveStarted, 5009, 8> {
    ZEL_EVENT(evLTOMainDriveStarted)
};
struct evLTOMainDriveStopped : MMU::CTypedEvent<evLTOMainDriveStopped, 5010, 8> {
    ZEL_EVENT(evLTOMainDriveStopped)
};
// The numbers jump from 5010 to 5012 here. A number must stay unique, as it tells the event types
// apart.
struct evLTOReceiveTimer : MMU::CTypedEvent<evLTOReceiveTimer, 5012, 8> {
    ZEL_EVENT(evLTOReceiveTimer)
};
struct evLTOIgnoreStitches : MMU::CTypedEvent<evLTOIgnoreStitches, 5013, 8> {
    ZEL_EVENT(evLTOIgnoreStitches)
};

} // namespace LTONG1
