#pragma once

#include "asl/asl/cvsrcommand.h"
#include "asl/asl/ivsrfootcb.h"
#include "frame/symi/cconfirmationtoken.h"
#include "oxf/OMReactive.h"

namespace ASL {

class CCommandRunner;
class CGetMode;
class CGetResolution;
class CGetVersion;
class CStartApplication;
class CVsrVersions;
class IVsrUpdateCheck;

// Brings an attached foot into its application with both sensor
// resolutions known: reads its versions, asks whether its firmware must be
// updated first, starts the application from the bootloader when needed.
// Its steps run on the step runner with this as their callback.
class CInitVsrFoot : public OMReactive, public CVsrCommand, public IVSRFootCB {
public:
    struct SSteps {
        CCommandRunner* runner = nullptr;
        CGetVersion* version = nullptr;
        CGetMode* mode = nullptr;
        CGetResolution* resolutionX = nullptr;
        CGetResolution* resolutionY = nullptr;
        CStartApplication* startApplication = nullptr;
    };

    CInitVsrFoot(OMThread* thread, CVSRReader* reader, CVSRWriter* writer, const SSteps& steps);
    ~CInitVsrFoot() override;

    void setVersions(CVsrVersions* versions) { mVersions = versions; }
    // Without one no update is ever necessary.
    void setUpdateCheck(IVsrUpdateCheck* check) { mUpdateCheck = check; }

    void execute(IVSRFootCB* callback, IVsrCommandExecutor* executor) override;
    void prepareTerminate(SYMI::CConfirmationTokenPtr token);
    bool isResolutionFailed() const { return mResolutionFailed; }

    void commandDone() override;
    void commandFailed() override;
    void commandTimeout() override;
    void modeIs(char mode) override;
    void resolutionIs(float value) override;
    void pageSizeIs(std::uint8_t size) override;

    bool isIdle() const;
    bool isRunning() const;
    bool isTerminationPrepared() const;

private:
    struct Chart;
    void post(OMEvent* event);
    void addStep(CVsrCommand* command);
    void queryVersion(char letter);
    void clearVersions();
    bool updateNecessary();

    SSteps mSteps;
    CVsrVersions* mVersions = nullptr;
    IVsrUpdateCheck* mUpdateCheck = nullptr;
    bool mResolutionFailed = false;
    OMChartPtr<Chart> mChart;
};

} // namespace ASL
