/*
 * Keeps the list of violated condition items in step with the machine's messages and passes the
 * operator's answer back. Violation and thread-exception messages add entries through update(), a
 * fulfilled state change removes them, and the listeners are told afterwards. confirm() and
 * cancel() answer the listed items; of the two, only cancel() empties the list itself, and it may
 * also switch the feed dog monitor off until a new combination is loaded. create() has to run
 * before the two actions and the confirmation model exist, and terminate() gives them up again.
 */
#include "ui/uicutil/cuimodelviolatedconditions.h"

#include "machine/ccvi/cconditionitems.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uif/cuifsimpletextprovider.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace UICUtil {

namespace {
    constexpr const char* kSource = "cuimodelviolatedconditions";
} // namespace

using CModel = CUIModelViolatedConditions;

// copy() writes no terminator and stops at kMaxName characters. The zeroed buffer has one more, so
// a name of 120 characters is kept as its first 99 and still ends in a zero.
CModel::CCondition::CCondition(std::int32_t itemId)
    : mItemId(itemId)
{
    // An id beyond the name table has no name.
    if (itemId >= 0 && itemId < CCVI::kConditionItemCount)
        std::string_view(CCVI::getConditionItemName(itemId)).copy(mName, kMaxName);
}

CModel::CCondition::~CCondition() { UIF::dropReference(mText); }

UIF::IUIFTextProvider* CModel::CCondition::getTextProvider()
{
    // Made on first use and then kept; the reference taken here is dropped by the destructor.
    if (mText == nullptr)
        UIF::assignReference(mText, new UIF::CUIFSimpleTextProvider(mName, false));
    return mText;
}

CModel::CModelNeedsUserConfirmation::CModelNeedsUserConfirmation(CUIModelViolatedConditions* model)
    : mModel(model)
{
    if (mModel == nullptr)
        TCSI::assertFailed(kSource, 222);
}

float CModel::CModelNeedsUserConfirmation::getValue()
{
    return mModel != nullptr && mModel->needsUserConfirmation() ? 1.0F : 0.0F;
}

CModel::CUIModelViolatedConditions(OMThread* thread)
    : CUIReactiveValueModel(thread)
{
}

CModel::~CUIModelViolatedConditions()
{
    // Repeats the work of terminate() for a model that is destroyed without it.
    clear();
    UIF::dropReference(mCancel);
    UIF::dropReference(mConfirm);
    UIF::dropReference(mNeedsConfirmation);
}

bool CModel::create()
{
    UIF::assignReference(mConfirm, new CActionConfirmOK(this, kSource, 180));
    UIF::assignReference(mCancel, new CActionConfirmCancel(this, kSource, 201));
    UIF::assignReference(mNeedsConfirmation, new CModelNeedsUserConfirmation(this));
    return true;
}

void CModel::terminate()
{
    UIF::dropReference(mCancel);
    UIF::dropReference(mConfirm);
    UIF::dropReference(mNeedsConfirmation);
    clear();
    notifyListeners();
    // Comes last, because this may drop the final reference and destroy the model.
    release();
}

void CModel::doInitialize(UICI::CUIConfirmationTokenPtr) {}

void CModel::doDeinitialize(UICI::CUIConfirmationTokenPtr) {}

UIF::CUIFPresentationModel* CModel::getItemModel(float position)
{
    // NaN fails the comparison with 1, so it needs its own test before the cast. Position 1.0
    // gives index 0 and 2.7 gives index 1; with three entries, position 4 gives index 3 and so
    // null.
    if (std::isnan(position) || position < 1.0F)
        return nullptr;
    const auto index = static_cast<std::size_t>(position) - 1;
    return index < mConditions.size() ? mConditions[index] : nullptr;
}

bool CModel::needsUserConfirmation() const
{
    return std::any_of(mConditions.begin(), mConditions.end(), [](const CCondition* condition) {
        return CCVI::CMsgCCVConditionItemStateChanged::isUserConfirmationNeeded(condition->getItemId());
    });
}

// Adding a listed item or removing an unlisted one leaves the list alone, so an item has at most
// one entry. The listeners are notified even then.
void CModel::update(std::int32_t itemId, bool remove)
{
    auto found = std::find_if(mConditions.begin(), mConditions.end(),
        [itemId](const CCondition* condition) { return condition->getItemId() == itemId; });
    if (found != mConditions.end()) {
        if (remove) {
            CCondition* condition = *found;
            // Out of the list first, since release() may destroy the entry.
            mConditions.erase(found);
            condition->release();
        }
    } else if (!remove && itemId != kValidEbyStitchPos && itemId != kEmbroideryModuleCalibrated) {
        auto* condition = new CCondition(itemId);
        // This is the list's own reference; removal or clear() gives it back.
        condition->addRef();
        mConditions.push_back(condition);
    }
    if (mNeedsConfirmation != nullptr)
        mNeedsConfirmation->notifyListeners();
    notifyListeners();
}

void CModel::clear()
{
    // The member is already empty when the first entry is released, so nothing can reach a
    // released entry through it.
    std::vector<CCondition*> conditions;
    conditions.swap(mConditions);
    for (CCondition* condition : conditions)
        condition->release();
}

void CModel::onMessage(const CCVI::CMsgCCVConditionItemViolated& message)
{
    // The item may be fulfilled again by the time its violation is handled. Listing it then could
    // leave an entry that no later report removes.
    if (!CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(message.mItemId))
        update(message.mItemId, false);
}

void CModel::onMessage(const CCVI::CMsgCCVConditionItemStateChanged& message)
{
    // Unfulfilled changes are ignored here, so the report sent on a thread break adds no entry by
    // this route.
    if (message.mFulFilled)
        update(message.mItemId, true);
}

void CModel::onMessage(const EXMI::CMsgEXMThrowException& message)
{
    if (message.getID() == kThreadBreak) {
        update(kUpperThreadInserted, false);
        CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
            kUpperThreadInserted, false, false);
    } else if (message.getID() == kThreadRunOut) {
        update(kLowerThreadInserted, false);
    }
}

void CModel::onMessage(const SWCI::CMsgSWCLoadNewCombination&)
{
    if (!mFeedDogMonitorOff)
        return;
    // Cleared with the switch-on, so later combinations send nothing until another cancel() sets
    // it.
    mFeedDogMonitorOff = false;
    sendBool(kFeedDogMonitor, true);
}

void CModel::reportUpperThreadAnswered()
{
    if (!CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(kUpperThreadInserted))
        CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
            kUpperThreadInserted, true, false);
}

void CModel::confirm()
{
    // The list stays: entries leave as their items report fulfilled.
    const std::vector<CCondition*> listed = mConditions;
    for (const CCondition* condition : listed) {
        if (CCVI::CMsgCCVConditionItemStateChanged::isUserConfirmationNeeded(condition->getItemId()))
            CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedSender::send(
                condition->getItemId());
    }
    reportUpperThreadAnswered();
}

void CModel::cancel()
{
    bool feedDog = false;
    for (const CCondition* condition : mConditions) {
        CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender::send(condition->getItemId());
        // Noted inside the loop because clear() below empties the list.
        feedDog = feedDog || condition->getItemId() == kFeedDogRaised;
    }
    if (feedDog) {
        mFeedDogMonitorOff = true;
        sendBool(kFeedDogMonitor, false);
    }
    clear();
    notifyListeners();
    reportUpperThreadAnswered();
}

} // namespace UICUtil
