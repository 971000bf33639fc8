/*
 * Hands the parts of the setup sub-application to the code that builds the setup window, and
 * counts the personal sewing entries for it. The getters for parts and parameters pass on what
 * mParts or mSubApp holds, while the count model and the trace log are made by the adapter. The
 * count model is created on demand and recounts before a bound widget is drawn, so the number
 * shown follows the storage.
 */
#include "ui/uicstp/cuicstpwinsetup.h"

#include "frame/bti/cbytearray.h"
#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "persistence/sddi/csynchronousstoragedevicecatalog.h"
#include "ui/uiceby/cuiactionebycalibrate.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uicsrc/cuicsrcmodelstate.h"
#include "ui/uicutil/catalogmodels.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/cuitracelog.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uicstp/uicstptrace.h"
#include "trace/tcsi/tracetypes.h"

namespace UICStp {

namespace {

    constexpr std::int32_t kSetup = 3;
    constexpr std::int32_t kWelcomeText = 259;
    constexpr std::int32_t kTextBox = 5;

} // namespace

UICI::IUIAction* createWelcomeTextAction() { return new UICUtil::IUIWinMsgBox::CActionChangeParam(kWelcomeText, kTextBox); }

// The number of personal sewing entries.

CUICStpWinSetup::CModelNrOfPersonalSewingEntries::CModelNrOfPersonalSewingEntries(
    UICUtil::CUIStorageDeviceCatalog* combinations, UICUtil::CUIStorageDeviceCatalog* personal)
    : mCombinations(combinations)
    , mPersonal(personal)
{
}

CUICStpWinSetup::CModelNrOfPersonalSewingEntries::~CModelNrOfPersonalSewingEntries()
{
    if (mWithoutThumbnail != nullptr)
        mWithoutThumbnail->release();
}

void CUICStpWinSetup::CModelNrOfPersonalSewingEntries::beforeDraw(UIF::CUIFWidget* widget)
{
    // Recounted before the base class goes on, so that this draw already uses the new number.
    recount();
    CUIFValueModel::beforeDraw(widget);
}

void CUICStpWinSetup::CModelNrOfPersonalSewingEntries::recount()
{
    std::int32_t count = 0;
    if (mWithoutThumbnail == nullptr && mCombinations != nullptr)
        mWithoutThumbnail = mCombinations->createFilterResultModel(
            PARI::makeParameter(kThumbnail, new PARI::CVariant(new BTI::CByteArray())));
    if (mWithoutThumbnail != nullptr)
        count = static_cast<std::int32_t>(mWithoutThumbnail->getValue());
    if (mPersonal != nullptr) {
        // Returning here drops the local count and leaves mCount as it was, so half a sum is never
        // shown and the draw does not wait again.
        if (mLate != nullptr && !mLate->hasLateAnswerCome())
            return;
        // A late answer is not counted itself: its object is freed and the device is asked afresh.
        mLate.reset();
        auto device = std::make_unique<SDDI::CSynchronousStorageDeviceCatalog>(
            CUICStpAppParts::kDeviceNames[CUICStpAppParts::ePersonal], kDeviceWaitMs);
        // The time limit is checked before and after counting, because either the root or the
        // count may come too late. With 3 combinations without a thumbnail and 4 entries under
        // Personal the result is 7; after a timeout the earlier count stays.
        if (!device->hasTimedOut() && device->getRoot())
            count += device->countEntries(device->getRoot(), false);
        if (device->hasTimedOut()) {
            if (!mWarned)
                traceText(TCSI::eTraceInfo, "CModelNrOfPersonalSewingEntries: Personal did not answer in time");
            mWarned = true;
            mLate = std::move(device);
            return;
        }
    }
    mCount = count;
}

// The window adapter.

CUICStpWinSetup::CUICStpWinSetup(UICI::IUISubApp& subApp, CUICStpAppParts& parts)
    : mSubApp(subApp)
    , mParts(parts)
    , mTraceLog(new UICUtil::CUITraceLog())
{
    mTraceLog->create();
}

CUICStpWinSetup::~CUICStpWinSetup()
{
    // The last reference goes with terminate.
    mTraceLog->terminate();
    // Balances the addRef made when the model was created; released, not deleted, since others may
    // still hold references.
    if (mEntries != nullptr)
        mEntries->release();
}

UICI::CUIParamAdapter* CUICStpWinSetup::getParamAdapter(std::int32_t id)
{
    return mSubApp.getParameters().getParamAdapter(id);
}

UICI::CUIGenericParamAdapter* CUICStpWinSetup::getGenericParamAdapter(std::int32_t id, const std::string& format)
{
    return mSubApp.getGenericParameters().getParamAdapter(id, format);
}


UICI::IUIAction* CUICStpWinSetup::createSetupModeAction(std::int32_t subMode) const
{
    UICUtil::CUIActionInvokeSYMModeFactory* modes = mParts.getModeFactory();
    // Null without a mode factory, so callers have to expect that.
    return modes != nullptr ? modes->createModeAction(kSetup, subMode) : nullptr;
}

UIF::CUIFValueModel* CUICStpWinSetup::getUpdateStartStopModel() const { return mParts.getStartStopModel(); }

UIF::CUIFValueModel* CUICStpWinSetup::getUpdateStateModel() const { return mParts.getTestStateModel(); }

UIF::CUIFValueModel* CUICStpWinSetup::getScreenSelectorModel() const { return mParts.getPageModel(); }

UICEby::CUICEbyModelHoop* CUICStpWinSetup::getHoopModel() const { return UICEby::CUICEbyModelHoop::getInstance(); }

CUICStpWinSetup::CModelNrOfPersonalSewingEntries* CUICStpWinSetup::getNrOfPersonalSewingEntriesModel()
{
    if (mEntries == nullptr) {
        // The catalogs are fixed at the first call; a later change in the parts does not reach the
        // model.
        mEntries = new CModelNrOfPersonalSewingEntries(mParts.getCatalog(CUICStpAppParts::eCombinations),
            mParts.getCatalog(CUICStpAppParts::ePersonal));
        mEntries->addRef();
    }
    return mEntries;
}

} // namespace UICStp
