#pragma once

#include "ui/uicstp/cuicstpwinsetup.h"
#include "ui/uimrx/cuisubappframes.h"
#include "ui/uimrx/iscreenbinder.h"

#include <cstdint>
#include <map>
#include <string>

class PegThing;

namespace UIF {
class CUIFWidget;
}

namespace UICI {
class IUIAction;
}

namespace UIMRX {

class CActionPushScroll;

// The setup sub-application's window: owns the tree of all setup screens
// (start-up deck, screen selector over the setup deck, restore animation
// and home page) from its build at a mode entry to its close when the
// setup is left. UI thread.
class CUIWinSetup : public TWindowBinder<UICStp::CUICStpWinSetup>, public IUISubAppWindow {
public:
    explicit CUIWinSetup(CUISubAppSetup& owner);
    // A tree still up goes with the window, and one still queued for the
    // kit's destruction too, so that none outlives the models it watches.
    ~CUIWinSetup() override;

    // Builds the tree under parent; nothing while one is up.
    void buildLayout(PegThing* parent) override;
    // Invalidates and destroys the tree; the next build makes a new one.
    // Nothing without one.
    void close() override;

    // The sub-application's touch calibration; none without one.
    UICI::IUIAction* getCalibrateTouchAction() const;
    CUISubAppSetup& getSubAppSetup() const { return mOwner; }
    UIF::CUIFWidget* getRoot() const { return mRoot; }
    // The widgets of the last build by their table names; none when absent.
    UIF::CUIFWidget* findBuilt(const std::string& name) const;
    const std::map<std::string, UIF::CUIFWidget*>& getBuiltIndex() const { return mBuilt; }

    // Makes the window the setup frame's.
    static void registerWindow();

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundServiceModeAction(std::int32_t subMode) override;
    UIF::IUIFActionCB* getBoundPageModeAction(std::int32_t subMode) override;
    UIF::CUIFPresentationModel* getBoundRegisteredModel(const char* name) override;
    UIF::IUIFActionCB* getBoundSaveAction(std::int32_t first, std::int32_t second) override;
    UIF::IUIFActionCB* getBoundRestoreAction() override;
    UIF::IUIFActionCB* getBoundIncrementAction(
        std::int32_t first, float firstStep, std::int32_t second, float secondStep) override;
    UIF::IUIFActionCB* getBoundChangeAction(std::int32_t id, float value) override;
    void keepBuilt(const char* name, UIF::CUIFWidget* widget) override;
    // The setup's debug view: visible while the welcome text reads "KARPO"
    // (cuiwinsetupinformation.cpp).
    UIF::CUIFPresentationModel* getBoundDebugVisibleModel() override;
    // The parameter edited in the text entry box.
    UIF::IUIFActionCB* getBoundEditParameterAction(std::int32_t id) override;

    // The embroidery settings' bindings (cuiwinsetupembroidery.cpp); none
    // for the others'.
    UIF::CUIFPresentationModel* bindEmbroideryModel(std::int32_t binding);
    UIF::CUIFValueModel* bindEmbroideryValue(std::int32_t binding);
    UIF::IUIFActionCB* bindEmbroideryAction(std::int32_t binding);
    // The sewing settings' bindings (cuiwinsetupsewing.cpp); none for the
    // others'.
    UIF::CUIFPresentationModel* bindSewingModel(std::int32_t binding);
    // The customization page's bindings (cuiwinsetupcustomization.cpp);
    // none for the others'.
    UIF::CUIFValueModel* bindCustomizationValue(std::int32_t binding);
    UIF::IUIFActionCB* bindCustomizationAction(std::int32_t binding);
    // The machine settings' bindings (cuiwinsetupmachine.cpp); none for the
    // others'.
    UIF::CUIFPresentationModel* bindMachineModel(std::int32_t binding);
    UIF::CUIFValueModel* bindMachineValue(std::int32_t binding);
    UIF::IUIFActionCB* bindMachineAction(std::int32_t binding);
    // The machine information's bindings (cuiwinsetupinformation.cpp).
    UIF::CUIFPresentationModel* bindInformationModel(std::int32_t binding);
    UIF::CUIFValueModel* bindInformationValue(std::int32_t binding);
    UIF::IUIFActionCB* bindInformationAction(std::int32_t binding);
    // The service pages' bindings (cuiwinsetupservice.cpp).
    UIF::CUIFValueModel* bindServiceValue(std::int32_t binding);
    UIF::IUIFActionCB* bindServiceAction(std::int32_t binding);

private:
    CUISubAppSetup& mOwner;
    UIF::CUIFWidget* mRoot = nullptr;
    // The last tree closed, freed by the kit's queue unless the window goes
    // first. Compared only, never read.
    UIF::CUIFWidget* mClosed = nullptr;
    std::map<std::string, UIF::CUIFWidget*> mBuilt;
    // The help page's knob pushes being built, taken by its paired pops.
    CActionPushScroll* mHelpKnobs = nullptr;
};

} // namespace UIMRX
