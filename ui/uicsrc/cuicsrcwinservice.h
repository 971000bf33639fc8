#pragma once

#include "ui/uici/iuiwinadapter.h"
#include "ui/uicsrc/cuicsrcapp.h"

#include <cstdint>
#include <string>

namespace UIF {
class CUIFPresentationModel;
class CUIFValueModel;
class IUIFActionCB;
} // namespace UIF

namespace UICUtil {
class CUIModelFileContainer;
class CUIStorageDeviceCatalog;
class CUITraceLog;
} // namespace UICUtil

namespace UICEby {
class CUICEbyModelHoop;
}

namespace UICSrc {

// The window-adapter base of the service windows: the service screen
// builder's door into the service sub-application's parts. UI thread only.
class CUICSrcWinService : public UICI::IUIWinAdapter {
public:
    static constexpr const char* kScriptArchive = "servicescripts.zip";
    static constexpr const char* kScriptFilter = "*.xml";

    // Over the sub-application and its service parts, not owned. Without
    // a sub-application it serves nothing (its accessors answer none).
    CUICSrcWinService(UICI::IUISubApp* subApp, CUICSrcAppParts* parts);
    template <class App>
    explicit CUICSrcWinService(App* subApp)
        : CUICSrcWinService(subApp, subApp != nullptr ? &subApp->getParts() : nullptr)
    {
    }
    ~CUICSrcWinService() override;

    // The sub-application's adapter of the id.
    UICI::CUIParamAdapter* getParamAdapter(std::int32_t id) override;

    UIF::IUIFActionCB* getPreviousModeAction() const { return mParts.getPreviousModeAction(); }
    UICI::IUIAction* getUserOkAction() const;
    UICI::IUIAction* getUserCancelAction() const;
    UIF::CUIFPresentationModel* getUserOkModel() const;
    UIF::CUIFPresentationModel* getUserCancelModel() const;
    UICUtil::CUIActionSaveRestoreParams* getSaveRestoreParams() const { return mParts.getSaveRestoreAction(); }
    UICUtil::CUIActionParamApplyAndSave* getApplyAndSaveAction() const { return mParts.getApplyAndSaveAction(); }
    UICUtil::CUIActionAlterParameterFactory* getAlterParameterFactory() const
    {
        return mParts.getAlterParameterFactory();
    }
    UICUtil::CUIActionParamClearSettings* getClearTemporaryAction() const { return mParts.getClearTemporaryAction(); }
    UICUtil::CUIActionParamResetAllToFactory* getFactoryResetAction4() const { return mParts.getFactoryResetAction(4); }
    UICUtil::CUIActionParamResetAllToFactory* getFactoryResetAction8() const { return mParts.getFactoryResetAction(8); }
    UICUtil::CUIActionParamResetAllToFactory* getFactoryResetAction12() const
    {
        return mParts.getFactoryResetAction(12);
    }
    UICUtil::CUIActionParamResetAllToFactory* getFactoryResetAction16() const
    {
        return mParts.getFactoryResetAction(16);
    }
    // A new test-command action (0 start, 1 step, 2 stop), unreferenced.
    UICI::IUIAction* createSrcCommandAction(std::int32_t command) const;
    // A new action asking for (Service, sub mode), unreferenced.
    UICI::IUIAction* createServiceModeAction(std::int32_t subMode) const;
    // The first or, with the flag, the second stitch-regulator direction.
    UIF::CUIFValueModel* getVSRDirectionModel(bool second) const;
    UIF::CUIFValueModel* getFootControlPositionModel() const;
    UIF::CUIFPresentationModel* getFootControlKickBackModel() const;
    UICEby::CUICEbyModelHoop* getHoopModel() const;
    // A new model of the key function's first key, unreferenced.
    UIF::CUIFPresentationModel* createKeyStateModel(std::uint16_t keyFunction) const;
    UIF::CUIFPresentationModel* getScriptStatusModel() const;
    // A new list over the archive's scripts, read at once, running the
    // selected one; unreferenced, not kept.
    UICUtil::CUIModelFileContainer* createScriptContainer(const std::string& archive) const;
    // The one list over "servicescripts.zip", made on the first call.
    UICUtil::CUIModelFileContainer* getServiceScriptContainer();
    UIF::CUIFValueModel* getTestStartStepModel() const;
    UIF::CUIFValueModel* getTestStartStopModel() const;
    UIF::CUIFValueModel* getTestStateModel() const;
    UIF::CUIFValueModel* getTTACalibrationModel() const;
    UIF::CUIFValueModel* getReferencePointCalibration() const { return mParts.getReferencePointCalibration(); }
    UIF::CUIFValueModel* getSubModeModel() const;
    // The sewing control's pattern catalogue; none without a control.
    UICUtil::CUIStorageDeviceCatalog* getSewingCatalog() const;
    UICUtil::CUITraceLog* getTraceLog() const { return mTraceLog; }

    UICI::IUISubApp* getSubApp() const { return mSubApp; }
    CUICSrcAppParts& getParts() const { return mParts; }

private:
    UICI::IUISubApp* mSubApp;
    // The sub-application's parts, or parts never made.
    CUICSrcAppParts& mParts;
    UICUtil::CUIModelFileContainer* mScripts = nullptr;
    UICUtil::CUITraceLog* mTraceLog = nullptr;
};

} // namespace UICSrc
