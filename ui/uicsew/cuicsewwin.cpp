/*
 * Gives the sewing windows one place to reach the parts of their sub-application. Most getters
 * pass on what CUICSewAppParts or its sewing control holds and keep nothing. The stitch editor and
 * the USB stick device are different: a parts factory makes them on first request, and the
 * destructor hands them back to that same factory. The factory must therefore be set before they
 * are needed and must outlive the windows that used it.
 */
#include "ui/uicsew/cuicsewwin.h"

#include "frame/ossi/ossiassert.h"
#include "ui/uicsew/cuiactionsewcontrol.h"
#include "ui/uicsew/cuiactionsewstitchsettings.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewmodelismanualsegmentfeatureactive.h"
#include "ui/uicsew/cuicsewmodelstitchwidth.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uif/cuifwidget.h"

namespace UICSew {

namespace {

    // Shared by all windows and not owned. While it is null no stitch editor can be made, but a
    // later request succeeds once a factory is set.
    CUICSewWin::IPartsFactory* gPartsFactory = nullptr;

} // namespace

void CUICSewWin::setPartsFactory(IPartsFactory* factory) { gPartsFactory = factory; }
CUICSewWin::IPartsFactory* CUICSewWin::getPartsFactory() { return gPartsFactory; }

// The gesture delete.

CUICSewWin::CActionGestureDelete::CActionGestureDelete(UICI::IUIAction* removeAction)
    : mRemoveAction(removeAction)
{
    ZEL_ASSERT(removeAction != nullptr);
    // After a failed assertion the action still exists without a target, and onPosition then does
    // nothing.
    if (mRemoveAction != nullptr)
        mRemoveAction->addRef();
}

CUICSewWin::CActionGestureDelete::~CActionGestureDelete() { UIF::dropReference(mRemoveAction); }

// Only the horizontal position counts, and the edges belong to the widget: with left 100 and right
// 200, x = 200 does nothing and x = 201 removes the pattern.
void CUICSewWin::CActionGestureDelete::onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t)
{
    if (widget == nullptr || mRemoveAction == nullptr)
        return;
    const PegRect& rect = widget->outerRect();
    if (x < rect.left || x > rect.right)
        mRemoveAction->execute(widget);
}

// The window adapter.

CUICSewWin::CUICSewWin(UICI::IUISubApp& subApp, CUICSewAppParts& parts)
    : mSubApp(subApp)
    , mParts(parts)
{
}

CUICSewWin::~CUICSewWin()
{
    // Goes through mMaker, not the global factory, which may have been exchanged since the parts
    // were made.
    if (mStitchEditor != nullptr && mMaker != nullptr)
        mMaker->releaseStitchEditor(mStitchEditor);
    mStitchEditor = nullptr;
    if (mUsbStickDevice != nullptr && mMaker != nullptr)
        mMaker->deleteUsbStickDevice(mUsbStickDevice);
    mUsbStickDevice = nullptr;
}

UICI::CUIParamAdapter* CUICSewWin::getParamAdapter(std::int32_t id)
{
    return mSubApp.getParameters().getParamAdapter(id);
}

// Each call makes a new action, which holds its own reference to the shared remove action.
CUICSewWin::CActionGestureDelete* CUICSewWin::createGestureDeleteAction()
{
    return new CActionGestureDelete(mParts.getRemovePatternAction());
}

CUIStitchEditor* CUICSewWin::getStitchEditor()
{
    // The first factory used is kept in mMaker, and no other may take its place. If factory A
    // returned no editor and B is set afterwards, the result stays null until A is set again.
    if (mStitchEditor == nullptr && gPartsFactory != nullptr && (mMaker == nullptr || mMaker == gPartsFactory)) {
        mMaker = gPartsFactory;
        mStitchEditor = mMaker->createStitchEditor(*this);
    }
    return mStitchEditor;
}

CUICSewUSBStickDevice* CUICSewWin::getUsbStickDevice()
{
    if (mUsbStickDevice == nullptr) {
        // Has to come first, because getStitchEditor is what sets mMaker. The editor itself may be
        // null and is passed on as it is.
        CUIStitchEditor* editor = getStitchEditor();
        CUICSewControl* control = mParts.getSewControl();
        // Without a sewing control nothing is made or remembered, so a later call can still
        // succeed.
        if (mMaker != nullptr && control != nullptr)
            mUsbStickDevice = mMaker->createUsbStickDevice(
                control->getUsbStickCatalog(), control->getCombinationSnapshot(), editor);
    }
    return mUsbStickDevice;
}

UICI::IUIAction* CUICSewWin::getEscapeAction() const { return mParts.getEscapeAction(); }

UICI::IUIAction* CUICSewWin::getLoadNewCombinationAction() const { return mParts.getLoadNewCombinationAction(); }

CUIActionSewRemovePattern* CUICSewWin::getRemovePatternAction() const { return mParts.getRemovePatternAction(); }

UICI::IUIAction* CUICSewWin::getResetStitchSettingsAction() const { return mParts.getResetStitchSettingsAction(); }

UICI::IUIAction* CUICSewWin::getRewindToStartAction() const { return mParts.getRewindToStartAction(); }

CUICSewModelIsManualSegmentFeatureActive* CUICSewWin::getManualSegmentFeatureModel() const
{
    return mParts.getManualSegmentFeatureModel();
}

// The state handed out here is the parts' inactive model.
UIF::CUIFValueModel* CUICSewWin::getSubAppStateModel() const { return mParts.getInactiveModel(); }

UICUtil::CUIModelSYMRunMode* CUICSewWin::getRunModeModel() const { return mParts.getRunModeModel(); }

UICUtil::CUIModelSYMSubMode* CUICSewWin::getSubModeModel() const { return mParts.getSubModeModel(); }

CUICSewModelStitchWidth* CUICSewWin::getStitchWidthModel() const { return mParts.getStitchWidthModel(); }

UICUtil::CUIVFMActionDelegator* CUICSewWin::getKeyActionDelegator() const { return mParts.getKeyActionDelegator(); }

CUICSewControl* CUICSewWin::getSewControl() const { return mParts.getSewControl(); }

UICUtil::CUIStorageDeviceCatalog* CUICSewWin::getMainCatalog() const
{
    // The sewing control may be missing; this getter and the ones below then answer null, so
    // callers have to test the result.
    return getSewControl() != nullptr ? getSewControl()->getMainCatalog() : nullptr;
}

UICUtil::CUIStorageDeviceCatalog* CUICSewWin::getCombinationCatalog() const
{
    return getSewControl() != nullptr ? getSewControl()->getCombinationCatalog() : nullptr;
}

UICUtil::CUIStorageDeviceCatalog* CUICSewWin::getPersonalCatalog() const
{
    return getSewControl() != nullptr ? getSewControl()->getPersonalCatalog() : nullptr;
}

UIF::CUIFValueModel* CUICSewWin::getSelectionTypeModel() const
{
    return getSewControl() != nullptr ? getSewControl()->getSelectionTypeModel() : nullptr;
}

IUICSewStitchSnapshotCombination* CUICSewWin::getCombinationSnapshot() const
{
    return getSewControl() != nullptr ? getSewControl()->getCombinationSnapshot() : nullptr;
}

UICUtil::CUIModelText* CUICSewWin::getPatternNumberText() const
{
    return getSewControl() != nullptr ? getSewControl()->getPatternNumberText() : nullptr;
}

UICUtil::CUIModelText* CUICSewWin::getRepeatCountText() const
{
    return getSewControl() != nullptr ? getSewControl()->getRepeatCountText() : nullptr;
}

} // namespace UICSew
