/*
 * Gives the machine controller's charts a distinct type and number for each thing they react to,
 * 28201 to 28215. Many events are bare signals; the others carry plain mode numbers or a token.
 * The order of the mode numbers differs between events, and since both are std::int32_t the
 * compiler does not notice a swap.
 */
#pragma once

#include "frame/mmu/ctypedevent.h"
#include "frame/symi/cconfirmationtoken.h"

#include <cstdint>

namespace MAC {

// The events of the machine controller's charts.

struct evMACEnterPreviousMode : MMU::CTypedEvent<evMACEnterPreviousMode, 28201, 0> {
    ZEL_EVENT(evMACEnterPreviousMode)
};

struct evMACSystemManagerDone : MMU::CTypedEvent<evMACSystemManagerDone, 28202, 0> {
    ZEL_EVENT(evMACSystemManagerDone)
};

struct evMACEnterInitialMode : MMU::CTypedEvent<evMACEnterInitialMode, 28203, 0> {
    ZEL_EVENT(evMACEnterInitialMode)
};

struct evMACRestrictionSet : MMU::CTypedEvent<evMACRestrictionSet, 28204, 0> {
    ZEL_EVENT(evMACRestrictionSet)
};

// Run mode comes first here, unlike in evMACProductionTest and evMACAutomaticUpdate.
struct evMACEnterRunMode : MMU::CTypedEvent<evMACEnterRunMode, 28205, 0> {
    ZEL_EVENT(evMACEnterRunMode)
    evMACEnterRunMode(std::int32_t aRunMode, std::int32_t aSubMode)
        : runMode(aRunMode)
        , subMode(aSubMode)
    {
    }
    std::int32_t runMode;
    std::int32_t subMode;
};

// Holds the step's token for its whole life.
struct evMACDeInit : MMU::CTypedEvent<evMACDeInit, 28206, 8> {
    ZEL_EVENT(evMACDeInit)
    explicit evMACDeInit(SYMI::CConfirmationTokenPtr aToken)
        : token(std::move(aToken))
    {
    }
    // Shares in the token until the event is destroyed, so keeping the event longer also delays
    // the token's release.
    SYMI::CConfirmationTokenPtr token;
};

struct evMACEnterPreviousRunMode : MMU::CTypedEvent<evMACEnterPreviousRunMode, 28207, 8> {
    ZEL_EVENT(evMACEnterPreviousRunMode)
};

// A preferred start mode: whether there is one, then its sub and run mode.
struct evMACProductionTest : MMU::CTypedEvent<evMACProductionTest, 28208, 8> {
    ZEL_EVENT(evMACProductionTest)
    evMACProductionTest(bool aHasPreference, std::int32_t aSubMode, std::int32_t aRunMode)
        : hasPreference(aHasPreference)
        , subMode(aSubMode)
        , runMode(aRunMode)
    {
    }
    // Check this first: when it is false, the two numbers below name no choice.
    bool hasPreference;
    std::int32_t subMode;
    std::int32_t runMode;
};

struct evMACVirtualFunctionCalled : MMU::CTypedEvent<evMACVirtualFunctionCalled, 28209, 8> {
    ZEL_EVENT(evMACVirtualFunctionCalled)
};

// Same values in the same order as evMACEnterRunMode, but a type of its own, so a chart can tell
// the two requests apart.
struct evMACEnterInitialRunMode : MMU::CTypedEvent<evMACEnterInitialRunMode, 28210, 0> {
    ZEL_EVENT(evMACEnterInitialRunMode)
    evMACEnterInitialRunMode(std::int32_t aRunMode, std::int32_t aSubMode)
        : runMode(aRunMode)
        , subMode(aSubMode)
    {
    }
    std::int32_t runMode;
    std::int32_t subMode;
};

struct evMACMotorStart : MMU::CTypedEvent<evMACMotorStart, 28211, 8> {
    ZEL_EVENT(evMACMotorStart)
};

struct evMACMotorStop : MMU::CTypedEvent<evMACMotorStop, 28212, 8> {
    ZEL_EVENT(evMACMotorStop)
};

// Laid out like evMACProductionTest, sub mode first: (true, 1, 2) means run mode 2 with sub mode
// 1. The separate type tells a chart which of the two questions was answered.
struct evMACAutomaticUpdate : MMU::CTypedEvent<evMACAutomaticUpdate, 28213, 8> {
    ZEL_EVENT(evMACAutomaticUpdate)
    evMACAutomaticUpdate(bool aHasPreference, std::int32_t aSubMode, std::int32_t aRunMode)
        : hasPreference(aHasPreference)
        , subMode(aSubMode)
        , runMode(aRunMode)
    {
    }
    bool hasPreference;
    std::int32_t subMode;
    std::int32_t runMode;
};

struct evMACRestrictionNotSet : MMU::CTypedEvent<evMACRestrictionNotSet, 28214, 8> {
    ZEL_EVENT(evMACRestrictionNotSet)
};

struct evMACPowerDown : MMU::CTypedEvent<evMACPowerDown, 28215, 8> {
    ZEL_EVENT(evMACPowerDown)
};

} // namespace MAC
