#pragma once

#include "asl/asl/cvsrcommand.h"
#include "asl/asl/ivsrfootcb.h"
#include "asl/asl/ivsrparts.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"

namespace ASL {

class CCommandRunner;
class CVsrCommand;

// Reads the foot's whole identity for the service functions: bootloader,
// application and hardware versions, a short pause, then chassis number,
// serial number and production date. The queries publish what they read;
// the client learns only whether all of them succeeded.
class CGetServiceInfo : public OMReactive,
                        public CVsrCommand,
                        public IVSRFootCB,
                        public MSGI::CMsgTimer::CMsgTimerReceiver,
                        public IVsrPart {
public:
    static constexpr std::uint32_t kPauseMs = 50;

    struct SSteps {
        CCommandRunner* runner = nullptr;
        CVsrCommand* version = nullptr;
        CVsrCommand* chassisNumber = nullptr;
        CVsrCommand* serialNumber = nullptr;
        CVsrCommand* productionDate = nullptr;
    };

    CGetServiceInfo(OMThread* thread, CVSRReader* reader, CVSRWriter* writer, const SSteps& steps);
    ~CGetServiceInfo() override;

    void execute(IVSRFootCB* callback, IVsrCommandExecutor* executor) override;
    void prepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    CVsrCommand* getCommand() override { return this; }

    void commandDone() override;
    void commandFailed() override;
    void commandTimeout() override;
    void pageSizeIs(std::uint8_t size) override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    bool isIdle() const;
    bool isTerminationPrepared() const;

private:
    struct Chart;
    void post(OMEvent* event);
    void addStep(CVsrCommand* command);
    void queryVersion(char letter);

    SSteps mSteps;
    OMChartPtr<Chart> mChart;
};

} // namespace ASL
