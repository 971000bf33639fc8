/*
 * Stands in for the message bus: sent messages are dropped and the manager's life-cycle calls do
 * nothing or report success, so a test sees just the last subscription and its priority.
 */
#pragma once

// For tests only: a message bus that records who is subscribed, and its
// manager.

#include "messaging/msbi/imsgbus.h"
#include "messaging/msbi/imsgbusmgr.h"

#include <cstdint>
#include <string>

namespace UICI::test {

class CBus : public MSBI::IMsgBus {
public:
    void send(MSBI::IMsg*) override {}
    void subscribe(MSBI::IMsgHandler* handler, std::int32_t priority) override
    {
        subscribed = handler;
        this->priority = priority;
    }
    // Clears the record whichever handler is passed, while the priority keeps its last value.
    void unsubscribe(MSBI::IMsgHandler*) override { subscribed = nullptr; }
    MSBI::IMsgHandler* subscribed = nullptr;
    std::int32_t priority = 0;
};

class CBusMGR : public MSBI::IMsgBusMGR {
public:
    MSBI::IMsgBus* getBus() override { return hasBus ? &bus : nullptr; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
    std::string getName() const override { return "MSB"; }
    int getDefaultPriority() const override { return 0; }
    CBus bus;
    // Set to false, it makes getBus return null.
    bool hasBus = true;
};

} // namespace UICI::test
