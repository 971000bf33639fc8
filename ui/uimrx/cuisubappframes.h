#pragma once

#include "ui/uiceby/cuicebyapp.h"
#include "ui/uicsew/cuicsewapp.h"
#include "ui/uicsrc/cuicsrcapp.h"
#include "ui/uicstp/cuicstpapp.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuisubapp.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PegThing;

namespace UICUtil {
class CUIActionIncrementParameter;
}

namespace UIMRX {

class CUIActionCalibrateTouch;

// The five frames the main application shows.
enum class EFrame : std::int32_t { eSewing, eStitchRegulator, eEmbroidery, eService, eSetup };

// What a bound key function runs: a mode change from the family's factory
// or one of the family's member actions.
enum class EKeyAction : std::int32_t {
    eChangeMode,
    ePreviousSystemMode,
    ePreviousRunMode,
    eRewindToStart,
    eClearStitchSettings,
    eSelectControlValue,
    eSelectStitchCategory,
    eShowAdvice,
    eControlSetMode,
    eStitchOut,
    eMoveHoop,
    eCheckDesignOutline,
    ePositionDesign,
    eCheckDesignCentre
};

// One plain binding: key function → action with up to two arguments (run
// and sub mode, a category, a mode or a hoop position).
struct SKeyBinding {
    std::uint16_t keyFunction;
    EKeyAction action;
    std::int32_t first = 0;
    std::int32_t second = 0;
    bool operator==(const SKeyBinding&) const = default;
};

// The plain bindings of a frame in a system mode, in table order.
std::vector<SKeyBinding> keyBindings(EFrame frame, std::int32_t runMode, std::int32_t subMode);

// A family's screen window: builds the family's screens into the root
// window. The families register their windows; an unregistered one is
// absent and nothing is built.
class IUISubAppWindow {
public:
    enum EKind : std::int32_t { eSewing, eVSR, eEmbroidery, eService, ePTPAM, eSetup, eKindCount };
    using TCreator = std::function<IUISubAppWindow*(UICI::IUISubApp& owner)>;

    virtual ~IUISubAppWindow() = default;
    virtual void buildLayout(PegThing* root) = 0;
    virtual void close() = 0;

    // An empty creator clears the slot (tests).
    static void registerCreator(EKind kind, TCreator creator);
    static std::unique_ptr<IUISubAppWindow> create(EKind kind, UICI::IUISubApp& owner);
};

// What the frames need of every family base: its key-function delegator,
// its mode-change factory, its member actions, its transition model and
// its own steps, which the frames run inside theirs.
class CUISubAppBase : public UICI::IUISubApp {
public:
    using UICI::IUISubApp::IUISubApp;

    virtual void bindKeyFunction(std::uint16_t keyFunction, UICI::IUIAction* action) = 0;
    // Runs on the press, after the interval plus one tick, then every
    // interval, until the release function fires.
    virtual void bindRepeat(
        std::uint16_t pressId, std::uint16_t releaseId, std::uint32_t intervalMs, UICI::IUIAction* action)
        = 0;
    virtual void setKeyFunctionsEnabled(bool enabled) = 0;
    virtual UICUtil::CUIActionInvokeSYMModeFactory& getModeFactory() = 0;
    // A new, unreferenced member action; none when the family lacks it.
    virtual UICI::IUIAction* createMemberAction(EKeyAction action, std::int32_t argument) = 0;
    // 1 while suspended under setup, 0 once the run mode is entered.
    virtual void setTransition(std::int32_t value) = 0;
    // The key functions rest while the main application shows its
    // start-of-run-mode boxes.
    void beforeSystemDialog() override { setKeyFunctionsEnabled(false); }
    void afterSystemDialog() override { setKeyFunctionsEnabled(true); }

protected:
    virtual bool createBase() = 0;
    virtual void initializeBase(UICI::CUIConfirmationTokenPtr token) = 0;
    virtual void deinitializeBase(UICI::CUIConfirmationTokenPtr token) = 0;
    // Stores run and sub mode in the family's mode models.
    virtual void runModeEnteredBase(std::int32_t runMode, std::int32_t subMode) = 0;

    // Binds the frame's table for the stored modes.
    void bindKeyTable(EFrame frame);
    // The window manager's root window, none without a window manager.
    static PegThing* rootWindow();
};

} // namespace UIMRX

namespace UICSew {

// The sewing family base: the sewing and stitch-regulator frames.
class CUICSewApp : public CUICSewAppT<UIMRX::CUISubAppBase, UIMRX::EKeyAction> {
public:
    using CUICSewAppT::CUICSewAppT;
};

} // namespace UICSew

namespace UICEby {

// The embroidery family base: the embroidery frame.
class CUICEbyApp : public CUICEbyAppT<UIMRX::CUISubAppBase, UIMRX::EKeyAction> {
public:
    using CUICEbyAppT::CUICEbyAppT;
};

} // namespace UICEby

namespace UICSrc {

// The service family base.
class CUICSrcApp : public CUICSrcAppT<UIMRX::CUISubAppBase, UIMRX::EKeyAction> {
public:
    using CUICSrcAppT::CUICSrcAppT;
};

} // namespace UICSrc

namespace UICStp {

// The setup family base.
class CUICStpApp : public CUICStpAppT<UIMRX::CUISubAppBase, UIMRX::EKeyAction> {
public:
    using CUICStpAppT::CUICStpAppT;
    // Marks the touch calibration as started by its run mode and runs it.
    virtual void runTouchCalibration() = 0;
};

} // namespace UICStp

namespace UIMRX {

// The sewing frame and, with the stitch regulator's window, table and view
// settings, the stitch-regulator frame.
class CUISubAppSewing : public UICSew::CUICSewApp {
public:
    static constexpr std::int32_t kOffsetX = 214;
    static constexpr std::int32_t kMaxHistoryStitches = 345;
    static constexpr float kOffsetStep = 0.2F;

    explicit CUISubAppSewing(OMThread* thread = nullptr);
    ~CUISubAppSewing() override;

    bool create() override;
    void onEnterSetup() override;
    void onExitSetup() override;
    void onStartRunMode(std::int32_t runMode, std::int32_t subMode) override;

    static UICSew::CUICSewApp::SViewSettings viewSettings(EFrame frame);
    IUISubAppWindow* getWindow() const { return mWindow.get(); }

protected:
    CUISubAppSewing(OMThread* thread, EFrame frame);
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void terminateChildren() override;

    EFrame mFrame;

private:
    std::unique_ptr<IUISubAppWindow> mWindow;
    UICUtil::CUIActionIncrementParameter* mRaise = nullptr;
    UICUtil::CUIActionIncrementParameter* mLower = nullptr;
    // The advice window's factory, installed from initialisation to
    // deinitialisation.
    bool mAdviceFactoryInstalled = false;
};

class CUISubAppVSR : public CUISubAppSewing {
public:
    explicit CUISubAppVSR(OMThread* thread = nullptr);
    bool create() override;
    // The key functions stay with the regulator around the boxes.
    void beforeSystemDialog() override {}
    void afterSystemDialog() override {}
    void onStartRunMode(std::int32_t runMode, std::int32_t subMode) override;
};

class CUISubAppEmbroidery : public UICEby::CUICEbyApp {
public:
    static constexpr std::int32_t kCatalogNodeIndex = 195;
    explicit CUISubAppEmbroidery(OMThread* thread = nullptr);
    ~CUISubAppEmbroidery() override;

    bool create() override;
    void onEnterSetup() override;
    void onExitSetup() override;
    void onStartRunMode(std::int32_t runMode, std::int32_t subMode) override;

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void terminateChildren() override;

private:
    std::unique_ptr<IUISubAppWindow> mWindow;
};

class CUISubAppService : public UICSrc::CUICSrcApp {
public:
    // The production test's sub mode when none is given: "IdlePAM".
    static constexpr std::int32_t kIdlePAM = 2;
    explicit CUISubAppService(OMThread* thread = nullptr);
    ~CUISubAppService() override;

    bool create() override;
    void onStartRunMode(std::int32_t runMode, std::int32_t subMode) override;

    // The touch calibration the service screens bind; none before create.
    CUIActionCalibrateTouch* getCalibrateTouchAction() const { return mCalibrate; }
    IUISubAppWindow* getServiceWindow() const { return mService.get(); }
    IUISubAppWindow* getProductionTestWindow() const { return mProductionTest.get(); }

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void terminateChildren() override;

private:
    std::unique_ptr<IUISubAppWindow> mService;
    std::unique_ptr<IUISubAppWindow> mProductionTest;
    // One reference held.
    CUIActionCalibrateTouch* mCalibrate = nullptr;
};

class CUISubAppSetup : public UICStp::CUICStpApp {
public:
    // The run mode that calibrates the touch screen.
    static constexpr std::int32_t kUICalibration = 5;
    explicit CUISubAppSetup(OMThread* thread = nullptr);
    ~CUISubAppSetup() override;

    bool create() override;
    void onStartRunMode(std::int32_t runMode, std::int32_t subMode) override;
    void runTouchCalibration() override;

    CUIActionCalibrateTouch* getCalibrateTouchAction() const { return mCalibrate; }
    IUISubAppWindow* getWindow() const { return mWindow.get(); }

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void terminateChildren() override;

private:
    std::unique_ptr<IUISubAppWindow> mWindow;
    // One reference held.
    CUIActionCalibrateTouch* mCalibrate = nullptr;
};

} // namespace UIMRX
