/*
 * Declares the event types for bringing subsystems up, changing the run mode and ending the
 * system; the structs hold no logic beyond storing their constructor arguments. Each struct passes
 * itself and a number of its own to CTypedEvent and repeats its name in ZEL_EVENT, so a new event
 * needs all three changed together. Where an event carries a pointer, it is a plain one: the
 * struct neither copies nor deletes the object behind it.
 */
#pragma once

#include "frame/mmu/ctypedevent.h"
#include "frame/symi/erunmodes.h"

namespace SYMI {
class ISubSystemMGR;
class IChangeRunModeCB;
} // namespace SYMI

namespace SYM {

// The events of the system manager and of the subsystem runners.

struct evSYMDone : MMU::CTypedEvent<evSYMDone, 2601, 0> {
    ZEL_EVENT(evSYMDone)
};

struct evSYMFatalError : MMU::CTypedEvent<evSYMFatalError, 2602, 0> {
    ZEL_EVENT(evSYMFatalError)
};

struct evSYMRegisterSubSystem : MMU::CTypedEvent<evSYMRegisterSubSystem, 2603, 0> {
    ZEL_EVENT(evSYMRegisterSubSystem)
    explicit evSYMRegisterSubSystem(SYMI::ISubSystemMGR* aManager)
        : manager(aManager)
    {
    }
    // Held without ownership, so the manager must still exist when a handler uses the event.
    SYMI::ISubSystemMGR* manager;
};

struct evSYMResolveRelation : MMU::CTypedEvent<evSYMResolveRelation, 2604, 0> {
    ZEL_EVENT(evSYMResolveRelation)
    explicit evSYMResolveRelation(SYMI::ISubSystemMGR* aManager)
        : manager(aManager)
    {
    }
    SYMI::ISubSystemMGR* manager;
};

// Carries the target mode as a pair plus a callback, unlike evSYMEnterRunMode and
// evSYMPrepareModeChange, which carry the pair alone.
struct evSYMChangeRunMode : MMU::CTypedEvent<evSYMChangeRunMode, 2605, 0> {
    ZEL_EVENT(evSYMChangeRunMode)
    evSYMChangeRunMode(SYMI::ERunModes aRunMode, SYMI::ESYMISubModes aSubMode, SYMI::IChangeRunModeCB* aCallback)
        : runMode(aRunMode)
        , subMode(aSubMode)
        , callback(aCallback)
    {
    }
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
    // Stored unchecked, so a null passed by the sender reaches the handler as null.
    SYMI::IChangeRunModeCB* callback;
};

struct evSYMTerminate : MMU::CTypedEvent<evSYMTerminate, 2606, 0> {
    ZEL_EVENT(evSYMTerminate)
};

struct evSYMEnterRunMode : MMU::CTypedEvent<evSYMEnterRunMode, 2607, 0> {
    ZEL_EVENT(evSYMEnterRunMode)
    evSYMEnterRunMode(SYMI::ERunModes aRunMode, SYMI::ESYMISubModes aSubMode)
        : runMode(aRunMode)
        , subMode(aSubMode)
    {
    }
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
};

struct evSYMNextStep : MMU::CTypedEvent<evSYMNextStep, 2608, 0> {
    ZEL_EVENT(evSYMNextStep)
};

struct evSYMRegisterModeMaster : MMU::CTypedEvent<evSYMRegisterModeMaster, 2609, 0> {
    ZEL_EVENT(evSYMRegisterModeMaster)
    explicit evSYMRegisterModeMaster(SYMI::IChangeRunModeCB* aCallback)
        : callback(aCallback)
    {
    }
    SYMI::IChangeRunModeCB* callback;
};

struct evSYMSubSystemsRegistered : MMU::CTypedEvent<evSYMSubSystemsRegistered, 2610, 0> {
    ZEL_EVENT(evSYMSubSystemsRegistered)
};

// Has the same two fields as evSYMEnterRunMode but is a separate type with its own number, so a
// handler for one doesn't receive the other.
struct evSYMPrepareModeChange : MMU::CTypedEvent<evSYMPrepareModeChange, 2611, 0> {
    ZEL_EVENT(evSYMPrepareModeChange)
    evSYMPrepareModeChange(SYMI::ERunModes aRunMode, SYMI::ESYMISubModes aSubMode)
        : runMode(aRunMode)
        , subMode(aSubMode)
    {
    }
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
};

struct evSYMSystemCalibrated : MMU::CTypedEvent<evSYMSystemCalibrated, 2612, 0> {
    ZEL_EVENT(evSYMSystemCalibrated)
};

struct evSYMSystemInitialized : MMU::CTypedEvent<evSYMSystemInitialized, 2613, 0> {
    ZEL_EVENT(evSYMSystemInitialized)
};

} // namespace SYM
