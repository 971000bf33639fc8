#pragma once

#include "io/pfei/cmsgpfechangeitemvalue.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "ui/uicsim/cuisimwin.h"

#include <map>
#include <memory>
#include <string>

class PegThing;

namespace UIF {
class CUIFWidget;
}

namespace UICSimKorvinPlus {

// The simulator's control window: the machine's front around the 800 x 480
// machine screen, in a window of 1124 x 735.
class CUIWinSimulation : public UICSim::CUISimWin,
                         public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver,
                         public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
public:
    static constexpr std::int32_t kWindowWidth = 1124;
    static constexpr std::int32_t kWindowHeight = 735;
    static constexpr std::int16_t kScreenX = 138;
    static constexpr std::int16_t kScreenY = 8;
    static constexpr std::int16_t kScreenWidth = 800;
    static constexpr std::int16_t kScreenHeight = 480;

    explicit CUIWinSimulation(UICSim::CUISimulation& simulation);
    ~CUIWinSimulation() override;

    void close() override {}
    // Installs the window as the UI window subsystem's window manager.
    bool registerAsWindowManager();

    // None: the screen window puts the version text.
    const char* getTitle() override { return nullptr; }
    void getScreenSize(std::int32_t& width, std::int32_t& height) override;
    // The screen panel, or the kit's presentation manager before it exists.
    PegThing* getRootThing() override;
    PegThing* getSecondRootThing() override { return nullptr; }
    // Builds the panel from its screen table once the screen window has
    // made its window, and shows it.
    void onWindowCreated() override;

    // Condition violations reach the window and are ignored.
    void onMessage(const CCVI::CMsgCCVConditionItemViolated& message) override;

    PegThing* getScreenPanel() const { return mScreenPanel; }
    PegThing* getRootPanel() const { return mRootPanel; }
    // A widget of the built panel by its table name; none before the build.
    UIF::CUIFWidget* findWidget(const std::string& name) const;
    const std::map<std::string, UIF::CUIFWidget*>& getBuiltIndex() const { return mBuilt; }

private:
    class CBinder;
    std::map<std::string, UIF::CUIFWidget*> mBuilt;
    PegThing* mScreenPanel = nullptr;
    PegThing* mRootPanel = nullptr;
};

} // namespace UICSimKorvinPlus
