/*
 * Builds, wires and takes down the objects behind the embroidery screens. The set-up goes from the
 * document outwards: the parts that work on it come next, then the control that joins them, then
 * the actions that call the control. Parts are held in three ways: by a counted reference, by a
 * unique pointer, or by a plain pointer to an object that deletes itself when terminated. Release
 * undoes the set-up and clears the pointers, and the other steps test those pointers, so before
 * create and after release they skip the missing part.
 */
#include "ui/uiceby/cuicebyapp.h"

#include "parameters/pari/paramids.h"
#include "ui/uiceby/cuiactionebyadddesign.h"
#include "ui/uiceby/cuiactionebyadjustthreadtension.h"
#include "ui/uiceby/cuiactionebycalibrate.h"
#include "ui/uiceby/cuiactionebychangestitchsettings.h"
#include "ui/uiceby/cuiactionebychangethreadbrand.h"
#include "ui/uiceby/cuiactionebycheckdesignbottomleft.h"
#include "ui/uiceby/cuiactionebycheckdesignbottomright.h"
#include "ui/uiceby/cuiactionebycheckdesigncenter.h"
#include "ui/uiceby/cuiactionebycheckdesignoutline.h"
#include "ui/uiceby/cuiactionebycheckdesigntopleft.h"
#include "ui/uiceby/cuiactionebycheckdesigntopright.h"
#include "ui/uiceby/cuiactionebydeletedesign.h"
#include "ui/uiceby/cuiactionebyeditdesign.h"
#include "ui/uiceby/cuiactionebyendlessfillhoop.h"
#include "ui/uiceby/cuiactionebyescape.h"
#include "ui/uiceby/cuiactionebygotouserstitch.h"
#include "ui/uiceby/cuiactionebyinitstitchdata.h"
#include "ui/uiceby/cuiactionebymovehoop.h"
#include "ui/uiceby/cuiactionebymovehooptodefinedposition.h"
#include "ui/uiceby/cuiactionebymovehooptothreadingposition.h"
#include "ui/uiceby/cuiactionebynewdesign.h"
#include "ui/uiceby/cuiactionebyok.h"
#include "ui/uiceby/cuiactionebyparkmodule.h"
#include "ui/uiceby/cuiactionebypositiondesign.h"
#include "ui/uiceby/cuiactionebysavedesign.h"
#include "ui/uiceby/cuiactionebyselectdesignbynumber.h"
#include "ui/uiceby/cuiactionebyselecthoop.h"
#include "ui/uiceby/cuiactionebyskipstitches.h"
#include "ui/uiceby/cuiactionebystartshaper.h"
#include "ui/uiceby/cuiactionebystitchout.h"
#include "ui/uiceby/cuiactionebytransformdesign.h"
#include "ui/uiceby/cuiactionebyundoskipstitches.h"
#include "ui/uiceby/cuiactionebywait.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebyendlesseby.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebymodelincrementknobactions.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/cuicebysolvaro.h"
#include "ui/uiceby/cuicebythreadbrand.h"
#include "ui/uiceby/uicebytrace.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uif/cuifactionselectvalue.h"

#include <string>
#include <utility>

namespace UICEby {

namespace {

    // A folder has been asked for: the catalogue names its device.
    bool showsFolder(UICUtil::CUIStorageDeviceCatalog& catalog)
    {
        // The name may be null as well as empty; both mean that no folder is shown, and null has
        // to be ruled out before the first character is read.
        const char* device = catalog.getDeviceNameText();
        return device != nullptr && *device != '\0';
    }

} // namespace

// Defined here, where the types behind the unique pointers are complete; the header only declares
// them.
CUICEbyAppParts::CUICEbyAppParts() = default;

// When release has already run, both self-deleting parts are null here and are skipped. Otherwise
// they are terminated by hand, because release only forgets their pointers and would leave them
// undeleted.
CUICEbyAppParts::~CUICEbyAppParts()
{
    // Never ended as children: they would delete themselves then.
    if (mSaveRestoreParams != nullptr)
        mSaveRestoreParams->terminate();
    mSaveRestoreParams = nullptr;
    // Ends the brand while the document it was built on is still referenced; the release below
    // drops that reference.
    if (CUICEbyThreadBrand* brand = std::exchange(mThreadBrand, nullptr))
        brand->terminate();
    release();
}

// Used for parts with a reference count. The reference is taken before the container sees the
// part, so that a part which takes and drops its own reference in create and terminate, as the
// park action does, is not deleted while the members still point to it. The matching release is
// stored as a function because the parts have different types.
template <class T> T* CUICEbyAppParts::keep(T* part)
{
    part->addRef();
    mReleases.push_back([part] { part->release(); });
    adopt(part);
    return part;
}

// Gives no ownership: the caller decides how the part is kept alive. Needs mApp, so create sets
// that before the first part. The own list and the container get the parts in the same order.
void CUICEbyAppParts::adopt(UICI::IUIThing* part)
{
    mChildren.push_back(part);
    mApp->getContainer().addThing(part);
}

// Runs once until release resets the flag; a second call returns true and leaves the parts and the
// hooks as they are. The order of the statements is also the order of the children and, reversed,
// the order in which counted references are dropped.
bool CUICEbyAppParts::create(UICI::IUISubApp& app, IUICEbyApp& hooks)
{
    if (mCreated)
        return true;
    // Set before any part is made, so a call that comes back in here during set-up doesn't build a
    // second set.
    mCreated = true;
    mApp = &app;
    OMThread* thread = app.OMReactive::getThread();

    // Made first because the brands, endless embroidery, the drawer, the control and the advice
    // are all given this pointer.
    mDocument = keep(new CUICEbyCombinedDesign());
    // Adopted but not kept: the brand deletes itself in terminate, so a stored release would run
    // on a deleted object.
    mThreadBrand = new CUICEbyThreadBrand(mDocument);
    adopt(mThreadBrand);
    // Held until every part that uses it has ended.
    mHoopModel = keep(new CUICEbyModelHoop(thread));
    mDocument->setHoopModel(mHoopModel);

    // Display and key property are set before the catalogue becomes a child. The key property is a
    // default that setCatalogKeyProperty can replace later. Its client follows further down, once
    // the control exists.
    mCatalog = std::make_unique<UICUtil::CUIStorageDeviceCatalog>(thread);
    mCatalog->setEntryDisplayProperty(static_cast<std::uint8_t>(PARI::ZEL_THUMBNAIL));
    mCatalog->setKeyProperty(PARI::ZEL_CATALOG_NODE_INDEX);
    mCatalog->setOptions(1, true);
    adopt(mCatalog.get());

    // Made ahead of the control, which is handed the drawer below.
    mDrawer = keep(new CUICEbyDrawer());
    mDrawer->setDocument(mDocument);
    mDrawer->setHoopModel(mHoopModel);

    // Owned by the unique pointer, not counted; the control receives the bare pointer.
    mEndless = std::make_unique<CUICEbyEndlessEby>(mDocument, mHoopModel);
    adopt(mEndless.get());

    mControl = new CUICEbyControl(mDocument, mHoopModel, mEndless.get());
    // The drawer is in place before the control is added to the container.
    mControl->setDrawer(mDrawer);
    keep(mControl);
    // The control serves as the catalogue's client from here on; release has to cut this link
    // before it drops the control.
    mCatalog->setCatalogCB(mControl);

    // Works through the sub-application's hooks, not through the control.
    mKnobActions = keep(new CUICEbyModelIncrementKnobActions(&hooks));

    // From here one shared instance of each action is made. They take the control as a plain
    // pointer, so the control has to exist before the first of them.
    CUICEbyControl* control = mControl;
    mActionOK = keep(new CUIActionEbyOK(control));
    mActionEscape = keep(new CUIActionEbyEscape(control));
    mActionEditDesign = keep(new CUIActionEbyEditDesign(control));
    mActionNewDesign = keep(new CUIActionEbyNewDesign(control));
    mActionAddDesign = keep(new CUIActionEbyAddDesign(control));
    mActionEndlessFillHoop = keep(new CUIActionEbyEndlessFillHoop(control));
    mActionCheckDesignOutline = keep(new CUIActionEbyCheckDesignOutline(control));
    mActionCheckDesignTopLeft = keep(new CUIActionEbyCheckDesignTopLeft(control));
    mActionCheckDesignTopRight = keep(new CUIActionEbyCheckDesignTopRight(control));
    mActionCheckDesignBottomLeft = keep(new CUIActionEbyCheckDesignBottomLeft(control));
    mActionCheckDesignBottomRight = keep(new CUIActionEbyCheckDesignBottomRight(control));
    mActionCheckDesignCenter = keep(new CUIActionEbyCheckDesignCenter(control));
    mActionStitchOut = keep(new CUIActionEbyStitchOut(control));
    mActionSelectDesignByNumber = keep(new CUIActionEbySelectDesignByNumber(control));
    mActionSkipStitches = keep(new CUIActionEbySkipStitches(control));
    mActionGoToUserStitch = keep(new CUIActionEbyGoToUserStitch(control));
    mActionUndoSkipStitches = keep(new CUIActionEbyUndoSkipStitches(control));
    // Two instances of one class, each bound to its own position: 0 here and 1 in the next line.
    mActionMoveHoopToDefinedPosition0 = keep(new CUIActionEbyMoveHoopToDefinedPosition(control, 0));
    mActionMoveHoopToDefinedPosition1 = keep(new CUIActionEbyMoveHoopToDefinedPosition(control, 1));
    mActionMoveHoopToThreadingPosition = keep(new CUIActionEbyMoveHoopToThreadingPosition(control));
    mActionMoveHoop = keep(new CUIActionEbyMoveHoop(control));
    mActionInitStitchData = keep(new CUIActionEbyInitStitchData(control));
    mActionWait = keep(new CUIActionEbyWait(control));
    mActionAdjustThreadTension = keep(new CUIActionEbyAdjustThreadTension(control));
    mActionSaveDesign = keep(new CUIActionEbySaveDesign(control));
    mActionDeleteDesign = keep(new CUIActionEbyDeleteDesign(control));
    mActionChangeThreadBrand = keep(new CUIActionEbyChangeThreadBrand(control));
    mActionChangeStitchSettings = keep(new CUIActionEbyChangeStitchSettings(control));
    // The exception among its neighbours: the choice of hoop goes to the sub-application's hooks,
    // so it gets these instead of the control.
    mActionSelectHoop = keep(new CUIActionEbySelectHoop(&hooks));
    mActionStartShaper = keep(new CUIActionEbyStartShaper(control));
    mActionPositionDesign = keep(new CUIActionEbyPositionDesign(control));

    // Starts without bindings from this class; they arrive through bindKeyFunction and bindRepeat,
    // which have no effect until this object exists.
    mKeyDelegator = std::make_unique<UICUtil::CUIVFMActionDelegator>(thread);
    adopt(mKeyDelegator.get());
    mModeActionFactory = std::make_unique<UICUtil::CUIActionInvokeSYMModeFactory>();
    adopt(mModeActionFactory.get());
    // Like the thread brand, adopted but not kept, because it deletes itself when it is
    // terminated.
    mSaveRestoreParams = new UICUtil::CUIActionSaveRestoreParams(&app.getParameters());
    adopt(mSaveRestoreParams);
    // This action and the park action are built without the control.
    mActionCalibrate = keep(new CUIActionEbyCalibrate());
    mActionParkModule = keep(new CUIActionEbyParkModule());
    mRunModeModel = keep(new UICUtil::CUIModelSYMRunMode());
    mSubModeModel = keep(new UICUtil::CUIModelSYMSubMode());
    mPreviousRunModeModel = keep(new UICUtil::CUIModelSYMPreviousRunMode());

    // Needs both the document and the control, hence its place after them.
    mSolvaroThing = std::make_unique<CUICEbySolvaroThing>(mDocument, mControl);
    adopt(mSolvaroThing.get());
    mSetupActiveModel = keep(new UICUtil::CUIModelValue(0.0F, 1.0F, 0.0F));
    return true;
}

// Expects the children to have been terminated, since the two self-deleting parts are only
// forgotten here. May be called repeatedly: the application calls it after ending its children and
// again in its destructor, and the destructor of this class calls it once more. Later calls find
// an empty list and null pointers.
void CUICEbyAppParts::release()
{
    // The catalogue forgets its client before the client goes.
    if (mCatalog != nullptr)
        mCatalog->setCatalogCB(nullptr);
    // The counted parts in reverse order of making; then the owned ones.
    std::vector<std::function<void()>> releases;
    // Moves the list out first, so a nested call to release during the loop finds nothing left to
    // drop and no reference is given back twice.
    releases.swap(mReleases);
    // Set-up kept the document first and the setup-active model last, so the model's reference
    // goes first and the document's last.
    for (auto it = releases.rbegin(); it != releases.rend(); ++it)
        (*it)();
    // The list holds bare pointers, some of them now to deleted parts, so it must not outlast this
    // point.
    mChildren.clear();
    // Not terminated here: either the container or the destructor has done so, and the object is
    // gone.
    mSaveRestoreParams = nullptr;
    // Resetting a unique pointer deletes the part, unlike the plain pointers below, whose
    // references were dropped in the loop.
    mModeActionFactory.reset();
    mKeyDelegator.reset();
    mCatalog.reset();
    mEndless.reset();
    mSolvaroThing.reset();
    mThreadBrand = nullptr;
    // From here on the members are cleared so that the getters return null and the null tests in
    // the other methods hold, instead of meeting stale pointers.
    mHoopModel = nullptr;
    mDocument = nullptr;
    mDrawer = nullptr;
    mControl = nullptr;
    mKnobActions = nullptr;
    mActionAddDesign = nullptr;
    mActionAdjustThreadTension = nullptr;
    mActionCalibrate = nullptr;
    mActionChangeStitchSettings = nullptr;
    mActionChangeThreadBrand = nullptr;
    mActionCheckDesignBottomLeft = nullptr;
    mActionCheckDesignBottomRight = nullptr;
    mActionCheckDesignCenter = nullptr;
    mActionCheckDesignOutline = nullptr;
    mActionCheckDesignTopLeft = nullptr;
    mActionCheckDesignTopRight = nullptr;
    mActionDeleteDesign = nullptr;
    mActionEditDesign = nullptr;
    mActionEndlessFillHoop = nullptr;
    mActionEscape = nullptr;
    mActionGoToUserStitch = nullptr;
    mActionInitStitchData = nullptr;
    mActionMoveHoop = nullptr;
    mActionMoveHoopToDefinedPosition0 = nullptr;
    mActionMoveHoopToDefinedPosition1 = nullptr;
    mActionMoveHoopToThreadingPosition = nullptr;
    mActionNewDesign = nullptr;
    mActionOK = nullptr;
    mActionParkModule = nullptr;
    mActionPositionDesign = nullptr;
    mActionSaveDesign = nullptr;
    mActionSelectDesignByNumber = nullptr;
    mActionSelectHoop = nullptr;
    mActionSkipStitches = nullptr;
    mActionStartShaper = nullptr;
    mActionStitchOut = nullptr;
    mActionUndoSkipStitches = nullptr;
    mActionWait = nullptr;
    mPreviousRunModeModel = nullptr;
    mRunModeModel = nullptr;
    mSubModeModel = nullptr;
    mSetupActiveModel = nullptr;
    // Lets create build a fresh set afterwards.
    mCreated = false;
}

// Sets the setup-active model back to 0, then reloads the catalogue, and only then refreshes the
// control.
void CUICEbyAppParts::exitSetup()
{
    setTransition(0);
    // What setup changed shows in the folder shown, at the root or below it.
    if (mCatalog != nullptr)
        mCatalog->reloadFolder();
    if (mControl != nullptr)
        mControl->refreshAfterSetup();
}

// Chooses what the screen starts with, then publishes the modes in the models. Sub mode 156 asks
// for the test design, whatever folder is open. With any other sub mode the user designs folder is
// selected, but only if the catalogue names no device yet; a folder already shown stays.
void CUICEbyAppParts::startRunMode(std::int32_t runMode, std::int32_t subMode)
{
    if (mControl != nullptr) {
        if (subMode == kTestPatternSubMode)
            mControl->postSelectTestDesign();
        else if (mCatalog != nullptr && !showsFolder(*mCatalog))
            mControl->selectUserDesignsFolder();
    }
    // The models change after the design or folder was requested from the control.
    if (mRunModeModel != nullptr)
        mRunModeModel->setRunMode(runMode);
    if (mPreviousRunModeModel != nullptr)
        mPreviousRunModeModel->setRunMode(runMode);
    if (mSubModeModel != nullptr)
        mSubModeModel->setSubMode(subMode);
    setTransition(0);
    // What a run of the whole process shows of the entry.
    traceText(TCSI::eTraceInfo,
        "UISubAppEmbroidery: run mode " + std::to_string(runMode) + ", sub mode " + std::to_string(subMode)
            + " entered");
}

// The value goes into the setup-active model as a float; exitSetup and startRunMode both write 0.
// Without the model the value is lost, not stored for later.
void CUICEbyAppParts::setTransition(std::int32_t value)
{
    if (mSetupActiveModel != nullptr)
        mSetupActiveModel->setValue(static_cast<float>(value));
}

// Writes to the settings object shared by the embroidery screens, not to this instance, so it also
// works before create and its values survive release.
void CUICEbyAppParts::setSettings(const SSettings& settings)
{
    CUICEbySettings& shared = CUICEbySettings::get();
    shared.detailedStopLayerDisplay = settings.variant;
    shared.thumbnailWidth = settings.previewWidth;
    shared.thumbnailHeight = settings.previewHeight;
}

// Replaces the node index that create set as the key. Create would set the node index again, so a
// call made before it has no lasting effect.
void CUICEbyAppParts::setCatalogKeyProperty(std::int32_t parameterId)
{
    if (mCatalog != nullptr)
        mCatalog->setKeyProperty(parameterId);
}

// A binding made before create, after release or with a null action is dropped silently.
void CUICEbyAppParts::bindKeyFunction(std::uint16_t keyFunction, UICI::IUIAction* action)
{
    if (mKeyDelegator != nullptr && action != nullptr)
        mKeyDelegator->addAction(keyFunction, action);
}

// Same conditions as bindKeyFunction; the two ids and the interval in milliseconds are passed on
// unchanged.
void CUICEbyAppParts::bindRepeat(
    std::uint16_t pressId, std::uint16_t releaseId, std::uint32_t intervalMs, UICI::IUIAction* action)
{
    if (mKeyDelegator != nullptr && action != nullptr)
        mKeyDelegator->addRepeatAction(pressId, releaseId, intervalMs, action);
}

void CUICEbyAppParts::setKeyFunctionsEnabled(bool enabled)
{
    if (mKeyDelegator != nullptr)
        mKeyDelegator->setActionsEnabled(enabled);
}

// Unlike the shared instance from create, the result of this and the following create methods is
// neither a child nor in the release list; the receiver has to take care of it. Null means there
// is no control.
UICI::IUIAction* CUICEbyAppParts::createStitchOutAction()
{
    return mControl != nullptr ? new CUIActionEbyStitchOut(mControl) : nullptr;
}

// The position is not checked here; the shared instances use 0 and 1.
UICI::IUIAction* CUICEbyAppParts::createMoveHoopAction(std::int32_t position)
{
    return mControl != nullptr ? new CUIActionEbyMoveHoopToDefinedPosition(mControl, position) : nullptr;
}

UICI::IUIAction* CUICEbyAppParts::createCheckDesignOutlineAction()
{
    return mControl != nullptr ? new CUIActionEbyCheckDesignOutline(mControl) : nullptr;
}

UICI::IUIAction* CUICEbyAppParts::createPositionDesignAction()
{
    return mControl != nullptr ? new CUIActionEbyPositionDesign(mControl) : nullptr;
}

UICI::IUIAction* CUICEbyAppParts::createCheckDesignCentreAction()
{
    return mControl != nullptr ? new CUIActionEbyCheckDesignCenter(mControl) : nullptr;
}

// The control makes the inner action itself; the wrapper turns it into the interface the caller
// expects.
UICI::IUIAction* CUICEbyAppParts::createControlSetModeAction(std::int32_t mode)
{
    return mControl != nullptr ? new UICI::CUIActionAction(mControl->createActionSetMode(mode)) : nullptr;
}

// Treats the control as the target of a value selection: the inner action carries the control and
// the value, and the wrapper makes it usable as an ordinary action.
UICI::IUIAction* CUICEbyAppParts::createSelectControlValueAction(float value)
{
    return mControl != nullptr ? new UICI::CUIActionAction(new UIF::CUIFActionSelectValue(mControl, value)) : nullptr;
}

// Depends on the document, not the control, because the transformation is applied to the document
// directly.
CUIActionEbyTransformDesign* CUICEbyAppParts::createActionTransformDesign(std::int32_t kind) const
{
    return mDocument != nullptr ? new CUIActionEbyTransformDesign(mDocument, kind) : nullptr;
}

} // namespace UICEby
