#pragma once

#include "platform/window/BackendChoice.h"
#include "ui/uuii/iuuimgr.h"

#include <memory>

namespace UUIWin32 {

class CGraphicScreen;

// The UI window subsystem manager of the simulator: the graphic-screen IO
// point, and the screen window on the UI thread through the backend chosen.
class CUUIWin32MGR : public UUII::IUUIMGR {
public:
    static constexpr int kOwnerId = 29;

    // Without a choice: the one ZEL_WINDOW names (auto when it names none;
    // the process entry refuses such a name before).
    CUUIWin32MGR();
    explicit CUUIWin32MGR(platform::window::BackendChoice choice);
    ~CUUIWin32MGR() override;

    int getDefaultPriority() const override { return 0; }
    int getOwnerId() const { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    // Opens the window; done when it exists and the kit's loop runs.
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;
    UUII::CUUIWinThread* getWinThread() override;

private:
    platform::window::BackendChoice mChoice;
    std::unique_ptr<CGraphicScreen> mGraphicScreen;
};

} // namespace UUIWin32
