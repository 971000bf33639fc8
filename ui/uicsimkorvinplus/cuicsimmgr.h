#pragma once

#include "frame/symi/isubsystemmgr.h"
#include "io/pfei/cmsgpfechangeitemvalue.h"

#include <memory>
#include <string>

namespace UICSim {
class CSimFabricObserver;
class CUISimulation;
}

namespace UICSimKorvinPlus {

class CUIWinSimulation;

// The control panel's subsystem manager: it owns the panel behaviour and
// the control window, both on the UI window thread, and attaches the
// emulated embroidery module in embroidery mode.
class CUICSimMGR : public SYMI::ISubSystemMGR, public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
public:
    static constexpr const char* kName = "CUICSimKorvinPlusMGR";
    static constexpr int kOwnerId = 29;
    static constexpr const char* kEmbroideryModuleItem = "EmbroideryModule";

    CUICSimMGR();
    ~CUICSimMGR() override;

    std::string getName() const override { return kName; }
    bool wantsWinThread() const override { return true; }
    int getDefaultPriority() const override { return 0; }
    int getOwnerId() const { return kOwnerId; }

    void doCreateSubSystem() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override;
    void doStart() override;
    void doTerminate() override;
    void doEnterEmbroideryMode(SYMI::CConfirmationTokenPtr token) override;
    using SYMI::ISubSystemMGR::doEnterEmbroideryMode;
    void doEnterSewingMode(SYMI::CConfirmationTokenPtr token) override;
    using SYMI::ISubSystemMGR::doEnterSewingMode;

    UICSim::CUISimulation* getSimulation() { return mSimulation.get(); }
    CUIWinSimulation* getWindow() { return mWindow.get(); }
    // The behaviour's; none without it.
    UICSim::CSimFabricObserver* getFabricObserver();

    // Once, not none; registers the manager as a subsystem.
    static void setInstance(CUICSimMGR* manager);
    static CUICSimMGR* getInstance();
    // Forgets the manager when it is this one (its destruction, tests).
    static void clearInstance(CUICSimMGR* manager);

private:
    std::unique_ptr<UICSim::CUISimulation> mSimulation;
    std::unique_ptr<CUIWinSimulation> mWindow;
};

} // namespace UICSimKorvinPlus
