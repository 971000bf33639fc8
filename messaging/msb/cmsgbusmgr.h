#pragma once

#include "messaging/msbi/imsgbusmgr.h"

#include <atomic>
#include <memory>

namespace MSB {

class CMsgBus;

// The component manager of the message bus, thread owner "MSB".
class CMsgBusMGR : public MSBI::IMsgBusMGR {
public:
    CMsgBusMGR();
    ~CMsgBusMGR() override;

    std::string getName() const override { return "MSB"; }
    int getDefaultPriority() const override { return 12; }

    MSBI::IMsgBus* getBus() override;
    CMsgBus* getMsgBus() const { return mBus.load(); }

    // Makes the bus (and its bridge) on the manager's thread.
    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override { return true; }
    // Starts the bus and initialises it; a bus that cannot start fails the
    // token.
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    // Tells the bus the run mode and sub mode last entered.
    void doStart() override;
    // Ends the bus, which the framework then deletes.
    void doTerminate() override;

private:
    std::atomic<CMsgBus*> mBus { nullptr };
    // Held until the bus is handed to the framework at terminate.
    std::unique_ptr<CMsgBus> mOwnedBus;
};

} // namespace MSB
