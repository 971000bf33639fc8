#pragma once

#include "thread/ttai/cmsgttaapparatusconfigurationchanged.h"
#include "thread/ttai/ithreadtensionadjustmentmgr.h"

#include <memory>
#include <string>

class OMThread;

namespace TTANG1 {

class CDynamicThreadTension;
class CTTAHandler;
class CTensionCalibration;
class CThreadHandler;

// The thread-tension adjustment's manager ("TTA", 1): the tension stepper
// handler, the dynamic thread tension, the thread handler and the tension
// calibration, all on its thread.
class CThreadingRegulationMGR
    : public TTAI::IThreadTensionAdjustmentMGR,
      public TTAI::CMsgTTAApparatusConfigurationChanged::CMsgTTAApparatusConfigurationChangedSender {
public:
    static constexpr const char* kName = "TTA";
    static constexpr int kOwnerId = 1;

    CThreadingRegulationMGR();
    ~CThreadingRegulationMGR() override;

    std::string getName() const override { return kName; }
    int getDefaultPriority() const override { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    // True only when the handler and the dynamic tension read theirs; a
    // tension calibration without a stored configuration goes silently.
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    // Done once the handler's reference and the thread's set are through.
    void doCalibrate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    CTTAHandler* getHandler() const { return mHandler.get(); }
    CDynamicThreadTension* getDynamicThreadTension() const { return mDynamic.get(); }
    CThreadHandler* getThreadHandler() const { return mThreadHandler.get(); }
    CTensionCalibration* getTensionCalibration() const { return mCalibration.get(); }

private:
    std::unique_ptr<CTTAHandler> mHandler;
    std::unique_ptr<CDynamicThreadTension> mDynamic;
    std::unique_ptr<CThreadHandler> mThreadHandler;
    std::unique_ptr<CTensionCalibration> mCalibration;
};

// The manager's working thread (the handler's stepper commands run there);
// null before the manager is registered.
OMThread* getManagerThread();

} // namespace TTANG1
