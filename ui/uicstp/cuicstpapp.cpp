/*
 * Builds the non-screen parts of the setup sub-application in one fixed order, adds all but two to
 * its container as children, and lets go of them again in reverse. create() fills the members
 * together with a list of release steps; release() runs that list backwards and clears the
 * members, after which create() can build afresh. In between, startRunMode() turns a sub mode into
 * a page value, a calibration start or a reload of catalogues, and the bind calls pass key
 * functions to the delegator. The container works with plain pointers to the parts, so its
 * children have to end before release().
 */
#include "ui/uicstp/cuicstpapp.h"

#include "frame/sym/csystemmgr.h"
#include "ui/uiceby/cuiactionebycalibrate.h"
#include "ui/uicsrc/cuicsrcmodelstate.h"
#include "ui/uicstp/cuicstpmodelcalibratereferencepoint.h"
#include "ui/uicutil/cuiactionalterparameterfactory.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuiactionparamsettings.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuimodelresettofactory.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/cuisystemmodeactions.h"
#include "ui/uicutil/cuivfmactiondelegator.h"

#include <utility>

namespace UICStp {

CUICStpAppParts::CUICStpAppParts() = default;

CUICStpAppParts::~CUICStpAppParts()
{
    // Never ended as a child: it would delete itself then.
    if (mSaveRestore != nullptr)
        mSaveRestore->terminate();
    mSaveRestore = nullptr;
    release();
}

// Takes one reference and queues the matching release. The closure holds the pointer itself, not
// the member, so clearing the member later does not disturb it.
template <class T> T* CUICStpAppParts::keep(T* part)
{
    part->addRef();
    mReleases.push_back([part] { part->release(); });
    return part;
}

bool CUICStpAppParts::create(UICI::IUISubApp& app)
{
    if (mCreated)
        return true;
    mCreated = true;
    UICI::CUIThingContainer& children = app.getContainer();
    UICI::CUIParameters* parameters = &app.getParameters();
    OMThread* thread = app.OMReactive::getThread();

    // The container stays until its owner deletes it.
    mApplyAndSave = new UICUtil::CUIActionParamApplyAndSave();
    mApplyAndSave->addRef();
    // Not done by keep(), because this part is deleted as well as released. The closure reads the
    // member when it runs, so nothing may clear mApplyAndSave before then.
    mReleases.push_back([this] {
        mApplyAndSave->release();
        delete mApplyAndSave;
        mApplyAndSave = nullptr;
    });
    children.addThing(mApplyAndSave);
    children.addThing(mClearTemporary = keep(new UICUtil::CUIActionParamClearSettings(kTempLayer)));
    mDelegator = std::make_unique<UICUtil::CUIVFMActionDelegator>(thread);
    children.addThing(mDelegator.get());
    mModeFactory = std::make_unique<UICUtil::CUIActionInvokeSYMModeFactory>();
    children.addThing(mModeFactory.get());
    mAlterParameters = std::make_unique<UICUtil::CUIActionAlterParameterFactory>();
    children.addThing(mAlterParameters.get());
    children.addThing(mEbyCalibrate = keep(new UICEby::CUIActionEbyCalibrate()));
    // No reference is kept: the part deletes itself when the container terminates it, and a queued
    // release would then reach a dead object.
    mSaveRestore = new UICUtil::CUIActionSaveRestoreParams(parameters);
    children.addThing(mSaveRestore);
    // Held but not added as a child, like mPreviousMode at the end: of the 23 parts made here, 21
    // become children.
    mForceUpdate = keep(new UICUtil::CUIActionVSRForceUpdate());
    children.addThing(mConfirmation = keep(new UICUtil::CUIModelValue(0.0F, 1.0F, 0.0F)));
    children.addThing(mPage = keep(new UICUtil::CUIModelValue(0.0F, 2.0F, 0.0F)));
    // Made in the order of ECatalog and ahead of the delete action, which takes plain pointers to
    // three of them.
    for (auto& catalog : mCatalogs) {
        catalog = std::make_unique<UICUtil::CUIStorageDeviceCatalog>(thread);
        children.addThing(catalog.get());
    }
    // The arguments run personal, combinations, designs, unlike the enumeration. All three have
    // the same type, so a swap would compile and act on the wrong data.
    mDelete = keep(new CUIActionStpDeletePersonalSewingProgram(
        mCatalogs[ePersonal].get(), mCatalogs[eCombinations].get(), mCatalogs[eDesigns].get()));
    children.addThing(mDelete);
    children.addThing(mResetToFactory = keep(new UICUtil::CUIModelResetToFactory(
                          CUIActionStpDeletePersonalSewingProgram::kScope, mDelete, mDelete)));
    children.addThing(mState = keep(new UICSrc::CUICSrcModelState(thread)));
    children.addThing(mStartStop = keep(new UICSrc::CUICSrcModelStartStop(thread)));
    children.addThing(mSubMode = keep(new UICUtil::CUIModelSYMSubMode()));
    children.addThing(mPreviousRunMode = keep(new UICUtil::CUIModelSYMPreviousRunMode()));
    children.addThing(mCurrentRunMode = keep(new UICUtil::CUIModelCurrentRunMode()));
    children.addThing(mReferencePoint = keep(new CUICStpModelCalibrateReferencePoint(&app, thread)));
    mPreviousMode = keep(new UICUtil::CUIActionChangeToPreviousSystemMode());
    return true;
}

void CUICStpAppParts::release()
{
    std::vector<std::function<void()>> releases;
    // Swapped out first, so a second call, such as the destructor's after terminateChildren(),
    // finds an empty list and releases nothing twice.
    releases.swap(mReleases);
    // The last part made goes first: the reset model is released before the delete action it was
    // given, and the catalogues that action points to are freed only after the loop.
    for (auto it = releases.rbegin(); it != releases.rend(); ++it)
        (*it)();
    mSaveRestore = nullptr;
    for (auto& catalog : mCatalogs)
        catalog.reset();
    mAlterParameters.reset();
    mModeFactory.reset();
    mDelegator.reset();
    mClearTemporary = nullptr;
    mEbyCalibrate = nullptr;
    mForceUpdate = nullptr;
    mConfirmation = nullptr;
    mPage = nullptr;
    mDelete = nullptr;
    mResetToFactory = nullptr;
    mState = nullptr;
    mStartStop = nullptr;
    mSubMode = nullptr;
    mPreviousRunMode = nullptr;
    mCurrentRunMode = nullptr;
    mReferencePoint = nullptr;
    mPreviousMode = nullptr;
    mCreated = false;
}

void CUICStpAppParts::reacquire(ECatalog which)
{
    if (mCatalogs[which] == nullptr)
        return;
    mCatalogs[which]->setFilterParameter(PARI::CParameterPtr());
    mCatalogs[which]->acquireFolder(kDeviceNames[which], PARI::CParameterPtr(), false);
}

void CUICStpAppParts::startRunMode(std::int32_t runMode, std::int32_t subMode)
{
    if (!mCreated)
        return;
    mSubMode->setSubMode(subMode);
    mPreviousRunMode->setRunMode(runMode);
    mStartStop->resetResponse();
    mState->resetResponse();
    mConfirmation->setValue(0.0F);
    // Sub mode 187 sets page 2; a following 166 matches no case and leaves page 2 standing.
    switch (subMode) {
    case 0:
    case 1:
        mPage->setValue(0.0F);
        break;
    case 22:
        mPage->setValue(1.0F);
        break;
    case 187:
        mPage->setValue(2.0F);
        break;
    case kButtonholeCalibration:
        // The calibration this entry made waits for its start; the page
        // only asks for the mode.
        mStartStop->setValue(1.0F);
        break;
    case kResetToFactory: {
        reacquire(eCombinations);
        reacquire(ePersonal);
        // hasInstance() comes first so that getInstance() is not reached without a manager. One of
        // the two subsystems is enough; with neither, only the combinations and the personal
        // programs are read again.
        const bool embroidery = SYM::CSystemMGR::hasInstance()
            && (SYM::CSystemMGR::getInstance()->isSubSystemRegistered("EMC")
                || SYM::CSystemMGR::getInstance()->isSubSystemRegistered("EBY"));
        if (embroidery) {
            reacquire(eDesigns);
            reacquire(ePCCard);
        }
        break;
    }
    default:
        break;
    }
}

void CUICStpAppParts::bindKeyFunction(std::uint16_t keyFunction, UICI::IUIAction* action)
{
    // Before create() and after release() there is no delegator and the binding is silently
    // dropped, so keys have to be bound between the two.
    if (mDelegator != nullptr && action != nullptr)
        mDelegator->addAction(keyFunction, action);
}

void CUICStpAppParts::bindRepeat(
    std::uint16_t pressId, std::uint16_t releaseId, std::uint32_t intervalMs, UICI::IUIAction* action)
{
    if (mDelegator != nullptr && action != nullptr)
        mDelegator->addRepeatAction(pressId, releaseId, intervalMs, action);
}

void CUICStpAppParts::setKeyFunctionsEnabled(bool enabled)
{
    if (mDelegator != nullptr)
        mDelegator->setActionsEnabled(enabled);
}

} // namespace UICStp
