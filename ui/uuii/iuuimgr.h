#pragma once

#include <memory>
#include <string>

#include "frame/symi/isubsystemmgr.h"
#include "ui/uuii/iuuiwindowmanager.h"

namespace UUII {

class CUUIWinThread;

// The UI window subsystem's manager, "UUI": it runs on the UI thread and
// keeps the window manager the window asks about the screen.
class IUUIMGR : public SYMI::ISubSystemMGR {
public:
    // The window manager used until another is set.
    class CDefaultWindowManager : public IUUIWindowManager {
    public:
        const char* getTitle() override;
        void getScreenSize(std::int32_t& width, std::int32_t& height) override;
        // The kit's presentation manager.
        PegThing* getRootThing() override;
        PegThing* getSecondRootThing() override;
    };

    static constexpr const char* kName = "UUI";

    IUUIMGR();
    ~IUUIMGR() override;

    std::string getName() const override;
    bool wantsWinThread() const override;
    virtual CUUIWinThread* getWinThread() = 0;

    // The manager or none; tells the system manager that the relation is
    // resolved.
    static IUUIMGR* getInstance();
    // Once, not none; registers the manager as a subsystem.
    static void setInstance(IUUIMGR* manager);
    // Forgets the manager when it is this one (its destruction, tests).
    static void clearInstance(IUUIMGR* manager);

    // The window manager in use, else the default one (made once, kept).
    IUUIWindowManager* getWindowManager();
    void setWindowManager(IUUIWindowManager* manager) { mWindowManager = manager; }

private:
    std::unique_ptr<CDefaultWindowManager> mDefaultWindowManager;
    IUUIWindowManager* mWindowManager = nullptr;
};

} // namespace UUII
