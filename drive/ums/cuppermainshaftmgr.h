#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <memory>
#include <string>

namespace UMS {

class CCurrentObserver;
class CDrive;
class CMinTimeManager;
class CMoveToWindowFastHandler;
class CPositionController;
class CSpeedMsgHandler;
class CWindowEncoderManager;

// The main shaft's manager ("UMS", 13): makes its components on its working
// thread, wires, configures, initialises and deletes them, and stops the
// shaft on the system's fatal error.
class CUpperMainShaftMGR : public SYMI::ISubSystemMGR {
public:
    static constexpr const char* kName = "UMS";
    static constexpr int kOwnerId = 13;

    CUpperMainShaftMGR();
    ~CUpperMainShaftMGR() override;

    // Stores the one manager and registers it as a subsystem; a second one or
    // none is a failed assertion.
    static void registerInstance(CUpperMainShaftMGR* manager);
    static CUpperMainShaftMGR* getInstance();

    std::string getName() const override { return kName; }
    int getDefaultPriority() const override { return kOwnerId; }
    int getOwnerId() const { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    // The AND of every component's load; all are loaded.
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;
    void onSystemFatalError() override;

    CCurrentObserver* getCurrentObserver() const { return mCurrentObserver.get(); }
    CDrive* getDrive() const { return mDrive.get(); }
    CMinTimeManager* getMinTimeManager() const { return mMinTime.get(); }
    CMoveToWindowFastHandler* getFastHandler() const { return mFastHandler.get(); }
    CPositionController* getPositionController() const { return mPositionController.get(); }
    CSpeedMsgHandler* getSpeedMsgHandler() const { return mSpeedMsgHandler.get(); }
    CWindowEncoderManager* getWindowEncoderManager() const { return mWindows.get(); }

private:
    std::unique_ptr<CCurrentObserver> mCurrentObserver;
    std::unique_ptr<CDrive> mDrive;
    std::unique_ptr<CMinTimeManager> mMinTime;
    std::unique_ptr<CMoveToWindowFastHandler> mFastHandler;
    std::unique_ptr<CPositionController> mPositionController;
    std::unique_ptr<CSpeedMsgHandler> mSpeedMsgHandler;
    std::unique_ptr<CWindowEncoderManager> mWindows;
};

} // namespace UMS
