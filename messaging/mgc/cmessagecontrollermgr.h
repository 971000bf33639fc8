#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <memory>

namespace MGC {

class CMessageReceiver;
class CMessageSender;

// The message controller: ports 5 and 6 of the serial protocol, thread
// owner "MGC".
class CMessageControllerMGR : public SYMI::ISubSystemMGR {
public:
    CMessageControllerMGR();
    ~CMessageControllerMGR() override;

    std::string getName() const override { return "MGC"; }
    int getDefaultPriority() const override { return 13; }

    // Makes the two machines on the manager's thread.
    void doCreateSubSystem() override;
    // Opens ports 5 and 6; false unless both open.
    bool doResolveRelations() override;
    bool doReadConfiguration() override { return true; }
    // Starts both machines; one that cannot start fails the token.
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    // Closes the ports and deletes the machines.
    void doTerminate() override;

    CMessageReceiver* getReceiver() const { return mReceiver.get(); }
    CMessageSender* getSender() const { return mSender.get(); }

    // Stores the manager once and registers it with the system manager;
    // none or a second one is an assertion.
    static void registerInstance(CMessageControllerMGR* manager);
    static CMessageControllerMGR* getInstance();
    static void clearInstance(CMessageControllerMGR* manager);

private:
    std::unique_ptr<CMessageReceiver> mReceiver;
    std::unique_ptr<CMessageSender> mSender;
};

} // namespace MGC
