#pragma once

#include "ui/uici/iuiwinadapter.h"
#include "ui/uicsew/cuicsewapp.h"
#include "ui/uif/iuifactionposcb.h"

#include <cstdint>

namespace UIF {
class CUIFValueModel;
}

namespace UICUtil {
class CUIModelText;
class CUIStorageDeviceCatalog;
class CUIModelSYMRunMode;
class CUIModelSYMSubMode;
class CUIVFMActionDelegator;
} // namespace UICUtil

namespace UICSew {

class CUICSewUSBStickDevice;
class CUIStitchEditor;
class IUICSewStitchSnapshotCombination;

// The window-adapter base of the sewing and stitch-regulator windows: the
// screen builders' door into the sub-application. It hands out the
// sub-application's actions and models and the sewing control's catalogues
// and models, makes the stitch editor and the USB-stick device on first
// request and answers parameter adapters from the sub-application's table.
// UI thread only.
class CUICSewWin : public UICI::IUIWinAdapter {
public:
    // Removes the pattern when a gesture ends beside the widget.
    class CActionGestureDelete : public UIF::IUIFActionPosCB {
    public:
        // Holds one reference to the action, which must be given.
        explicit CActionGestureDelete(UICI::IUIAction* removeAction);
        ~CActionGestureDelete() override;
        void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

    private:
        UICI::IUIAction* mRemoveAction;
    };

    // Makes and lets go of the stitch editor and the USB-stick device, whose
    // module fills it; without one the window gives none.
    class IPartsFactory {
    public:
        virtual ~IPartsFactory() = default;
        // A new editor with one reference for the window.
        virtual CUIStitchEditor* createStitchEditor(CUICSewWin& window) = 0;
        virtual void releaseStitchEditor(CUIStitchEditor* editor) = 0;
        virtual CUICSewUSBStickDevice* createUsbStickDevice(UICUtil::CUIStorageDeviceCatalog* usbStickCatalog,
            IUICSewStitchSnapshotCombination* combinationSnapshot, CUIStitchEditor* editor)
            = 0;
        virtual void deleteUsbStickDevice(CUICSewUSBStickDevice* device) = 0;
    };
    // Not owned; none removes it.
    static void setPartsFactory(IPartsFactory* factory);
    static IPartsFactory* getPartsFactory();

    // Over the sub-application and its sewing parts, not owned.
    CUICSewWin(UICI::IUISubApp& subApp, CUICSewAppParts& parts);
    template <class App>
    explicit CUICSewWin(App& subApp)
        : CUICSewWin(subApp, subApp.getParts())
    {
    }
    ~CUICSewWin() override;

    // The sub-application's adapter of the id, shared by all its windows.
    UICI::CUIParamAdapter* getParamAdapter(std::int32_t id) override;
    // A new action over the sub-application's remove-pattern action.
    CActionGestureDelete* createGestureDeleteAction();
    CUIStitchEditor* getStitchEditor();
    CUICSewUSBStickDevice* getUsbStickDevice();

    UICI::IUIAction* getEscapeAction() const;
    UICI::IUIAction* getLoadNewCombinationAction() const;
    CUIActionSewRemovePattern* getRemovePatternAction() const;
    UICI::IUIAction* getResetStitchSettingsAction() const;
    UICI::IUIAction* getRewindToStartAction() const;
    CUICSewModelIsManualSegmentFeatureActive* getManualSegmentFeatureModel() const;
    UIF::CUIFValueModel* getSubAppStateModel() const;
    UICUtil::CUIModelSYMRunMode* getRunModeModel() const;
    UICUtil::CUIModelSYMSubMode* getSubModeModel() const;
    CUICSewModelStitchWidth* getStitchWidthModel() const;
    UICUtil::CUIVFMActionDelegator* getKeyActionDelegator() const;
    CUICSewControl* getSewControl() const;
    UICUtil::CUIStorageDeviceCatalog* getMainCatalog() const;
    UICUtil::CUIStorageDeviceCatalog* getCombinationCatalog() const;
    UICUtil::CUIStorageDeviceCatalog* getPersonalCatalog() const;
    UIF::CUIFValueModel* getSelectionTypeModel() const;
    IUICSewStitchSnapshotCombination* getCombinationSnapshot() const;
    UICUtil::CUIModelText* getPatternNumberText() const;
    UICUtil::CUIModelText* getRepeatCountText() const;

    UICI::IUISubApp& getSubApp() const { return mSubApp; }

private:
    UICI::IUISubApp& mSubApp;
    CUICSewAppParts& mParts;
    CUICSewUSBStickDevice* mUsbStickDevice = nullptr;
    CUIStitchEditor* mStitchEditor = nullptr;
    // The factory that made them, which lets them go.
    IPartsFactory* mMaker = nullptr;
};

} // namespace UICSew
