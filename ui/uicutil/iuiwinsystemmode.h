#pragma once

#include "machine/kici/cmsgkickeystatechanged.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/wfci/cmsgwfcacceptnewfootcontrol.h"
#include "machine/wfci/cmsgwfcnewfootcontroldetected.h"
#include "machine/wfci/cmsgwfcnewfootcontrolpedalpressed.h"
#include "ui/uicutil/cuimodelaction.h"
#include "ui/uici/iuiwinadapter.h"

#include <array>
#include <cstdint>
#include <string>

namespace UIF {
class CUIFDefaultValueModel;
class CUIFWidget;
} // namespace UIF

namespace UUII {
class IUUIWindowManager;
}

namespace UICUtil {

class CUIActionSaveRestoreParams;
class CUIParamTracker;
class CUIModelObservables;

// The window that comes up over everything in the system modes its layout
// marks as its own, and that a machine key toggles to show the machine
// state. It also pairs a new wireless foot control. UI thread.
class IUIWinSystemMode : public UICI::IUIWinAdapter,
                         public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
                         public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver,
                         public WFCI::CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedReceiver,
                         public WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlSender,
                         public WFCI::CMsgWFCNewFootControlDetected::CMsgWFCNewFootControlDetectedReceiver {
public:
    // Flags: run mode r at r, sub-mode s at s + 10.
    static constexpr std::int32_t kModeFlags = 216;
    static constexpr std::int32_t kSubModeOffset = 10;
    // The sub-mode of the machine-state view (and of nothing shown).
    static constexpr std::int32_t kMachineState = 216;
    static constexpr std::int32_t kToggleKey = 600;
    static constexpr std::int32_t kPairFootControlSubMode = 186;

    IUIWinSystemMode();
    ~IUIWinSystemMode() override;

    void close() override;
    virtual UIF::CUIFWidget* buildLayout() = 0;

    // Modeless on the window manager's root; nothing when shown.
    void showWindow(UUII::IUUIWindowManager& windowManager);
    // A new action (kind 1) that requests the mode.
    UICI::IUIAction* createModeAction(std::int32_t runMode, std::int32_t subMode);
    // Made on first use and kept.
    UICI::IUIAction* getShowMachineStateAction();
    // Made on first use over the window's parameters and kept (a child
    // of the window).
    CUIActionSaveRestoreParams* getSaveRestoreParamsAction();
    // Made on first use and kept.
    CUIParamTracker* getParamTrackerModel();
    // A new list of every observable.
    CUIModelObservables* createObservablesModel();
    // An index outside the table is ignored.
    void setModeFlag(std::int32_t index, bool flag);
    // False outside the table.
    bool getModeFlag(std::int32_t index) const;
    void toggleMachineState();

    // Shows the machine state, or closes that view.
    using CActionShowMachineState = CUIModelAction<IUIWinSystemMode, &IUIWinSystemMode::toggleMachineState>;

    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;
    void onMessage(const KICI::CMsgKICKeyStateChanged& message) override;
    void onMessage(const WFCI::CMsgWFCNewFootControlDetected& message) override;
    void onMessage(const WFCI::CMsgWFCNewFootControlPedalPressed& message) override;

    bool isShown() const { return mShown; }
    std::int32_t getCurrentSubMode() const { return mCurrentSubMode; }
    UIF::CUIFDefaultValueModel* getRunModeModel() const { return mRunModeModel; }
    UIF::CUIFDefaultValueModel* getSubModeModel() const { return mSubModeModel; }
    const std::string& getDetectedFootControl() const { return mDetectedId; }

private:
    bool mShown = false;
    UIF::CUIFWidget* mRoot = nullptr;
    std::int32_t mCurrentSubMode = kMachineState;
    std::array<bool, kModeFlags> mModeFlags {};
    UIF::CUIFDefaultValueModel* mRunModeModel = nullptr;
    UIF::CUIFDefaultValueModel* mSubModeModel = nullptr;
    std::string mDetectedId;
    CActionShowMachineState* mShowMachineState = nullptr;
    CUIActionSaveRestoreParams* mSaveRestore = nullptr;
    CUIParamTracker* mTracker = nullptr;
};

} // namespace UICUtil
