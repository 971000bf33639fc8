#pragma once

#include "frame/symi/isubsystemmgr.h"
#include "machine/pdoi/ipowerdowncb.h"

#include <atomic>
#include <memory>
#include <string>

namespace IOPI {
class IDigitalOutput;
}

namespace VCP {

class CVCPController;
class CVCPInterpreter;
class CVCPLogger;
class CVCPUART;

// The accessory link's manager ("VCP", owner id 13): makes the controller,
// the interpreter, the link on "uartPS2" and the log on its thread, runs
// the link outside Service and ProductionTest, and switches the
// accessory's USB supply on at boot and off at power-down.
class CVCPMGR : public SYMI::ISubSystemMGR, public PDOI::IPowerDownCB {
public:
    static constexpr const char* kName = "VCP";
    static constexpr int kOwnerId = 13;
    static constexpr const char* kUartName = "uartPS2";
    static constexpr const char* kSupplyName = "doTarvolenziaUsbSupplyOn";

    CVCPMGR();
    ~CVCPMGR() override;

    // Stores the one manager and registers it as a subsystem; a second one or
    // none is a failed assertion.
    static void registerInstance(CVCPMGR* manager);
    static CVCPMGR* getInstance();

    std::string getName() const override { return kName; }
    int getDefaultPriority() const override { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doEnterAnyRunMode(
        SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;
    void doStart() override;
    void doPrepareModeChange(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doCalibrate(SYMI::CConfirmationTokenPtr token) override;
    void doPostCalibrate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    // Power-down: on the manager's thread, priority = owner id.
    std::int32_t getPriority() override { return kOwnerId; }
    OMThread* getThread() override { return SYMI::ISubSystemMGR::getThread(); }
    void onPowerDown() override;

    bool isStopped() const { return mStopped.load(); }
    CVCPController* getController() const { return mController.get(); }
    CVCPInterpreter* getInterpreter() const { return mInterpreter.get(); }
    CVCPUART* getUart() const { return mUart.get(); }
    CVCPLogger* getLogger() const { return mLogger.get(); }
    IOPI::IDigitalOutput* getSupplyOutput() const { return mSupply; }

private:
    void destroyObjects();
    void unregisterPowerDown();

    IOPI::IDigitalOutput* mSupply = nullptr;
    std::atomic<bool> mStopped { false };
    bool mPowerDownRegistered = false;
    std::unique_ptr<CVCPController> mController;
    std::unique_ptr<CVCPInterpreter> mInterpreter;
    std::unique_ptr<CVCPUART> mUart;
    std::unique_ptr<CVCPLogger> mLogger;
};

} // namespace VCP
