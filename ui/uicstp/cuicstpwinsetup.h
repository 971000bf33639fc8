#pragma once

#include "ui/uici/iuiwinadapter.h"
#include "ui/uicstp/cuicstpapp.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <memory>

namespace UICUtil {
class CModelFilterResult;
class CUITraceLog;
} // namespace UICUtil

namespace UICEby {
class CUICEbyModelHoop;
}

namespace SDDI {
class CSynchronousStorageDeviceCatalog;
}

namespace UICStp {

// A new action that edits the welcome text (259) in a box of type 5,
// unreferenced.
UICI::IUIAction* createWelcomeTextAction();

// The window-adapter base of the setup window: the setup screen builder's
// door into the setup sub-application's parts. UI thread only.
class CUICStpWinSetup : public UICI::IUIWinAdapter {
public:
    // The stored personal sewing programs: the combinations without a
    // thumbnail plus the entries below the "Personal" root, counted again
    // before each draw of a bound widget; enabled while not 0.
    class CModelNrOfPersonalSewingEntries : public UIF::CUIFValueModel {
    public:
        static constexpr std::int32_t kThumbnail = 44;
        static constexpr int kDeviceWaitMs = 1000;

        CModelNrOfPersonalSewingEntries(
            UICUtil::CUIStorageDeviceCatalog* combinations, UICUtil::CUIStorageDeviceCatalog* personal);
        ~CModelNrOfPersonalSewingEntries() override;

        float getValue() override { return static_cast<float>(mCount); }
        float getMin() override { return 0.0F; }
        float getMax() override { return 0.0F; }
        float getDefault() override { return 0.0F; }
        bool isEnabled() override { return mCount != 0; }
        void beforeDraw(UIF::CUIFWidget* widget) override;

        // A device that does not answer within the bound leaves the count
        // as it was (one warning); until its late answer has come, a
        // recount neither asks it again nor waits.
        void recount();
        std::int32_t getCount() const { return mCount; }

    private:
        std::int32_t mCount = 0;
        bool mWarned = false;
        // The device whose answer is late: kept so that it lands in a live
        // object.
        std::unique_ptr<SDDI::CSynchronousStorageDeviceCatalog> mLate;
        UICUtil::CUIStorageDeviceCatalog* mCombinations;
        UICUtil::CUIStorageDeviceCatalog* mPersonal;
        UICUtil::CModelFilterResult* mWithoutThumbnail = nullptr;
    };

    // Over the sub-application and its setup parts, not owned.
    CUICStpWinSetup(UICI::IUISubApp& subApp, CUICStpAppParts& parts);
    template <class App>
    explicit CUICStpWinSetup(App& subApp)
        : CUICStpWinSetup(subApp, subApp.getParts())
    {
    }
    ~CUICStpWinSetup() override;

    // The sub-application's adapter of the id.
    UICI::CUIParamAdapter* getParamAdapter(std::int32_t id) override;
    UICI::CUIGenericParamAdapter* getGenericParamAdapter(std::int32_t id, const std::string& format);

    UICUtil::CUIActionParamApplyAndSave* getApplyAndSaveAction() const { return mParts.getApplyAndSaveAction(); }
    UICUtil::CUIActionAlterParameterFactory* getAlterParameterFactory() const
    {
        return mParts.getAlterParameterFactory();
    }
    UIF::IUIFActionCB* getPreviousModeAction() const { return mParts.getPreviousModeAction(); }
    UICI::IUIAction* getDeletePersonalSewingProgramAction() const { return mParts.getDeleteAction(); }
    UICUtil::CUIActionInvokeSYMModeFactory* getModeActionFactory() const { return mParts.getModeFactory(); }
    // A new action asking for (Setup, sub mode), unreferenced.
    UICI::IUIAction* createSetupModeAction(std::int32_t subMode) const;
    UICUtil::CUIActionSaveRestoreParams* getSaveRestoreParams() const { return mParts.getSaveRestoreAction(); }
    UIF::CUIFValueModel* getUpdateStartStopModel() const;
    UIF::CUIFValueModel* getUpdateStateModel() const;
    CUICStpModelCalibrateReferencePoint* getReferencePointCalibration() const
    {
        return mParts.getReferencePointCalibration();
    }
    UICUtil::CUIStorageDeviceCatalog* getMyDesignCatalog() const
    {
        return mParts.getCatalog(CUICStpAppParts::eDesigns);
    }
    UICUtil::CUIStorageDeviceCatalog* getEbyPCCardCatalog() const
    {
        return mParts.getCatalog(CUICStpAppParts::ePCCard);
    }
    UICUtil::CUIModelResetToFactory* getResetToFactoryModel() const { return mParts.getResetToFactoryModel(); }
    UIF::CUIFValueModel* getScreenSelectorModel() const;
    UICEby::CUICEbyModelHoop* getHoopModel() const;
    // Made on the first call and kept.
    CModelNrOfPersonalSewingEntries* getNrOfPersonalSewingEntriesModel();
    UICUtil::CUITraceLog* getTraceLog() const { return mTraceLog; }

    UICI::IUISubApp& getSubApp() const { return mSubApp; }
    CUICStpAppParts& getParts() const { return mParts; }

private:
    UICI::IUISubApp& mSubApp;
    CUICStpAppParts& mParts;
    CModelNrOfPersonalSewingEntries* mEntries = nullptr;
    UICUtil::CUITraceLog* mTraceLog = nullptr;
};

} // namespace UICStp
