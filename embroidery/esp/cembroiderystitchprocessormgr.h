#pragma once

#include "embroidery/espi/iembroiderystitchprocessormgr.h"

#include <memory>

namespace ESP {

class CESPMsgBusClient;

// The component manager of the embroidery stitch processor, thread owner
// "ESP": its bus client serves the recalculation requests of the designs.
class CEmbroideryStitchProcessorMGR : public ESPI::IEmbroideryStitchProcessorMGR {
public:
    CEmbroideryStitchProcessorMGR();
    ~CEmbroideryStitchProcessorMGR() override;

    std::string getName() const override { return "ESP"; }
    int getDefaultPriority() const override { return 20; }

    // Makes the bus client on the manager's thread.
    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override { return true; }
    // Subscribes the client to requests, aborts and results; a client that
    // cannot start fails the token.
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    CESPMsgBusClient* getClient() const { return mClient.get(); }

private:
    std::unique_ptr<CESPMsgBusClient> mClient;
};

} // namespace ESP
