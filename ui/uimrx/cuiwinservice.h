#pragma once

#include "ui/uicsrc/cuicsrcwinservice.h"
#include "ui/uicutil/cuiactioncheckpassword.h"
#include "ui/uimrx/cuisubappframes.h"
#include "ui/uimrx/iscreenbinder.h"

#include <map>
#include <memory>
#include <string>

class PegThing;

namespace UIF {
class CUIFWidget;
}

namespace UIMRX {

// The service screens' window: owns the tree of every service screen (the
// main service deck and the step screens of the sub-mode deck) from its
// first build until it is closed. UI thread.
class CUIWinService : public TWindowBinder<UICSrc::CUICSrcWinService>, public IUISubAppWindow {
public:
    // The sub-application must be given (asserted).
    explicit CUIWinService(CUISubAppService* owner);
    ~CUIWinService() override;

    // Builds the tree under parent once; with a tree up it does nothing.
    void buildLayout(PegThing* parent) override;
    // Invalidates, destroys and forgets the tree; nothing without one.
    void close() override;

    // The service sub-application's touch calibration; none without one.
    UICI::IUIAction* getCalibrateTouchAction() const;
    UIF::CUIFWidget* getRoot() const { return mRoot; }
    CUISubAppService* getServiceApp() const { return mOwner; }
    // The widgets of the last build by their table names; none when absent.
    UIF::CUIFWidget* findBuilt(const std::string& name) const;
    const std::map<std::string, UIF::CUIFWidget*>& getBuiltIndex() const { return mBuilt; }

    // Makes the windows the service frame's (eService and ePTPAM).
    static void registerWindows();

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;
    void keepBuilt(const char* name, UIF::CUIFWidget* widget) override;
    UIF::IUIFActionCB* getBoundServiceModeAction(std::int32_t subMode) override;
    UIF::CUIFPresentationModel* getBoundRegisteredModel(const char* name) override;
    UIF::CUIFPresentationModel* getBoundDebugVisibleModel() override;
    UIF::IUIFActionCB* getBoundEditParameterAction(std::int32_t id) override;
    UIF::CUIFPresentationModel* getBoundKeyStateModel(std::int32_t keyFunction) override;
    UIF::IUIFActionCB* getBoundSoundAction(std::int32_t sound) override;
    // The window's parameter increment (cuiwinservicechapters.cpp) and
    // change (cuiwinservicecalib.cpp) actions.
    UIF::IUIFActionCB* getBoundIncrementAction(
        std::int32_t first, float firstStep, std::int32_t second, float secondStep) override;
    UIF::IUIFActionCB* getBoundChangeAction(std::int32_t id, float value) override;
    // The window's one save/restore of parameter values
    // (cuiwinservicechapters.cpp); none without it.
    UIF::IUIFActionCB* getBoundSaveAction(std::int32_t first, std::int32_t second) override;
    UIF::IUIFActionCB* getBoundRestoreAction() override;

    // The information screens' bindings (cuiwinserviceinfo.cpp) and the
    // step screens' (cuiwinservicesteps.cpp); none for another binding.
    UIF::CUIFValueModel* bindInfoValue(std::int32_t binding);
    UIF::IUIFActionCB* bindInfoAction(std::int32_t binding);
    UIF::CUIFPresentationModel* bindStepModel(std::int32_t binding);
    UIF::CUIFValueModel* bindStepValue(std::int32_t binding);
    UIF::IUIFActionCB* bindStepAction(std::int32_t binding);
    // The signal, interface and motor checks' and the PIN's bindings
    // (cuiwinservicechecks.cpp); none for another binding.
    UIF::CUIFPresentationModel* bindCheckModel(std::int32_t binding);
    UIF::CUIFValueModel* bindCheckValue(std::int32_t binding);
    UIF::IUIFActionCB* bindCheckAction(std::int32_t binding);
    // The calibration, reset and thread steps' (cuiwinservicecalib.cpp).
    UIF::CUIFPresentationModel* bindCalibModel(std::int32_t binding);
    UIF::CUIFValueModel* bindCalibValue(std::int32_t binding);
    UIF::IUIFActionCB* bindCalibAction(std::int32_t binding);
    // The display, sensor, customer-settings and update screens'
    // (cuiwinservicechapters.cpp).
    UIF::CUIFValueModel* bindChapterValue(std::int32_t binding);
    UIF::CUIFPresentationModel* bindChapterModel(std::int32_t binding);
    UIF::IUIFActionCB* bindChapterAction(std::int32_t binding);

private:
    CUISubAppService* mOwner;
    UIF::CUIFWidget* mRoot = nullptr;
    // The last tree closed, freed by the kit's queue unless the window goes
    // first. Compared only, never read.
    UIF::CUIFWidget* mClosed = nullptr;
    std::map<std::string, UIF::CUIFWidget*> mBuilt;
    // The access code's wrong tries outlive a closed tree.
    std::shared_ptr<UICUtil::CUIActionCheckPassword::STries> mPinTries
        = std::make_shared<UICUtil::CUIActionCheckPassword::STries>();
};

// The production-test window: it has no layout of its own, so its root
// stays none unless one is set. UI thread.
class CUIWinPTPAM : public UICSrc::CUICSrcWinService, public IUISubAppWindow {
public:
    // The sub-application must be given (asserted).
    explicit CUIWinPTPAM(CUISubAppService* owner);
    ~CUIWinPTPAM() override;

    void buildLayout(PegThing*) override {}
    // Destroys the tree, asks the presentation manager to redraw and
    // forgets it; nothing without one.
    void close() override;

    void setRoot(PegThing* root) { mRoot = root; }
    PegThing* getRoot() const { return mRoot; }

private:
    CUISubAppService* mOwner;
    PegThing* mRoot = nullptr;
};

} // namespace UIMRX
