/*
 * Turns requests about named condition sets into ok or failed results and follows the items of
 * asserted sets. The handler creates a set on its first check or assert and keeps it from then on.
 * The set owns a sensor for each configured item and switches them on and off together. A sensor
 * that is on hears its item's state changes and calls back into the set, which sends the new
 * result. Item states and observer counts are reached through static functions, so sets that name
 * the same item share them.
 */
#include "machine/ccv/cccvmsghandler.h"

#include "frame/symi/erunmodes.h"
#include "machine/ccv/cconditionsetdescriptorlist.h"
#include "machine/ccvi/ccvitrace.h"
#include "machine/ccvi/cconditionitems.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <algorithm>

namespace CCV {

namespace {

    using CItems = CCVI::CMsgCCVConditionItemStateChanged;

    constexpr std::int32_t kFeedDogLowered = 19;
    constexpr std::int32_t kFeedDogRaised = 20;
    constexpr std::int32_t kPresserFootLowered = 23;
    constexpr std::int32_t kPresserFootRaised = 24;

    // The monitor parameter that may switch the item off in Sewing; -1 for
    // none.
    std::int32_t monitorOf(std::int32_t itemId)
    {
        if (itemId == kFeedDogLowered || itemId == kFeedDogRaised)
            return PARI::SEW_FEED_DOG_MONITOR_IS_ON;
        if (itemId == kPresserFootLowered || itemId == kPresserFootRaised)
            return PARI::SEW_PRESSER_FOOT_POSITION_MONITOR_IS_ON;
        return -1;
    }

} // namespace

CConditionItemStateSensor::CConditionItemStateSensor(std::int32_t itemId)
    : mItemId(itemId)
{
    // Only the state receiver is detached; the other two stay attached, so a confirmation or
    // cancel still arrives between checks.
    CCVI::CMsgCCVConditionItemStateChanged::Receiver::detachFromChannel();
}

CConditionItemStateSensor::~CConditionItemStateSensor()
{
    if (mActive)
        switchOff();
}

void CConditionItemStateSensor::switchOn()
{
    // Has to come first: isEffective() is false while the sensor is off, and the violation below
    // would not be sent.
    mActive = true;
    CCVI::CMsgCCVConditionItemStateChanged::Receiver::attachToChannel();
    CItems::setConditionItemObserved(mItemId, true);
    // A confirmation given before does not carry over to a new check.
    if (CItems::isUserConfirmationNeeded(mItemId))
        CCVI::CMsgCCVConditionItemStateChanged::Sender::send(mItemId, false, true);
    // The state sent above already counts here, so an item whose confirmation was just taken back
    // is reported as violated.
    if (isEffective() && !CItems::isConditionItemFulfilled(mItemId) && CItems::getViolationReportLimit(mItemId) != 0)
        CCVI::CMsgCCVConditionItemViolated::Sender::send(mItemId);
}

void CConditionItemStateSensor::switchOff()
{
    mActive = false;
    CCVI::CMsgCCVConditionItemStateChanged::Receiver::detachFromChannel();
    CItems::setConditionItemObserved(mItemId, false);
}

bool CConditionItemStateSensor::isEffective() const
{
    if (!mActive)
        return false;
    const std::int32_t monitor = monitorOf(mItemId);
    if (monitor < 0)
        return true;
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    if (runMode != static_cast<std::int32_t>(SYMI::ERunModes::Sewing))
        return true;
    bool watched = true;
    // A parameter that cannot be read leaves the item watched.
    if (PARI::getBoolParameterValue(static_cast<PARI::PARAM_ID>(monitor), watched))
        return watched;
    return true;
}

bool CConditionItemStateSensor::isFulfilled() const
{
    // A sensor that is off counts as fulfilled, so the answer means something only between
    // switchOn() and switchOff().
    return !isEffective() || CItems::isConditionItemFulfilled(mItemId) || CItems::getViolationReportLimit(mItemId) == 0;
}

void CConditionItemStateSensor::onMessage(const CCVI::CMsgCCVConditionItemStateChanged& message)
{
    if (!mActive || message.mItemId != mItemId || mCallback == nullptr || !isEffective())
        return;
    if (message.mFulFilled) {
        mCallback->onItemFulfilled();
    } else if (CItems::getViolationReportLimit(mItemId) != 0) {
        mCallback->onItemViolated();
        CCVI::CMsgCCVConditionItemViolated::Sender::send(mItemId);
    }
}

void CConditionItemStateSensor::onMessage(const CCVI::CMsgCCVConditionItemUserConfirmed& message)
{
    // Does not ask whether the sensor is on. Every sensor of the item answers, so an item used by
    // two created sets has its state sent twice.
    if (message.mItemId == mItemId && CItems::isUserConfirmationNeeded(mItemId))
        CCVI::CMsgCCVConditionItemStateChanged::Sender::send(mItemId, true, true);
}

void CConditionItemStateSensor::onMessage(const CCVI::CMsgCCVConditionItemUserCancelled& message)
{
    // Also passed on while the sensor is off, because a single check has switched it off again by
    // the time a user can react.
    if (message.mItemId == mItemId && mCallback != nullptr)
        mCallback->onUserCancelled();
}

CCCVMsgHandler::CCheckConditionSet::CCheckConditionSet(
    const std::string& name, CConditionSetDescriptorList* configuration)
    : mName(name)
{
    CConditionSetDescriptor* descriptor = configuration != nullptr ? configuration->find(name) : nullptr;
    if (descriptor == nullptr) {
        CCVI::getTraceArea().traceText(TCSI::eTraceError, "Conditionset " + name + " is not configured!!!");
        return;
    }
    for (const std::int32_t id : descriptor->getConditionItemIds()) {
        mSensors.push_back(std::make_unique<CConditionItemStateSensor>(id));
        mSensors.back()->setCallback(this);
    }
}

bool CCCVMsgHandler::CCheckConditionSet::isFulfilled() const
{
    // True for a set without sensors, which is how an unconfigured set comes to be answered ok.
    return std::all_of(mSensors.begin(), mSensors.end(), [](const auto& sensor) { return sensor->isFulfilled(); });
}

void CCCVMsgHandler::CCheckConditionSet::switchSensors(bool on)
{
    for (const auto& sensor : mSensors) {
        if (on)
            sensor->switchOn();
        else
            sensor->switchOff();
    }
}

void CCCVMsgHandler::CCheckConditionSet::sendResult(bool ok)
{
    CCVI::CMsgCCVConditionSetResult::Sender::send(mName, ok);
}

void CCCVMsgHandler::CCheckConditionSet::check()
{
    mUserCancelReported = false;
    // An asserted set has its sensors on already. Switching them here would count the observers
    // twice and then end the watching its asserters rely on.
    const bool single = !isAsserted();
    if (single)
        switchSensors(true);
    // Has to stay between the two switches, since sensors that are off would make any set look
    // fulfilled.
    sendResult(isFulfilled());
    if (single)
        switchSensors(false);
}

void CCCVMsgHandler::CCheckConditionSet::checkAndAssert(std::uint32_t requester)
{
    mUserCancelReported = false;
    // A repeated assert is answered but not entered again. If 7 asserts twice and 9 once, the list
    // is { 7, 9 }: ignore(7) leaves the sensors on, ignore(9) switches them off.
    if (std::find(mAsserters.begin(), mAsserters.end(), requester) == mAsserters.end()) {
        mAsserters.push_back(requester);
        // Switched on once, so that the one switch-off of the last ignore
        // balances the observer counts.
        if (mAsserters.size() == 1)
            switchSensors(true);
    }
    sendResult(isFulfilled());
}

void CCCVMsgHandler::CCheckConditionSet::ignore(std::uint32_t requester)
{
    const auto found = std::find(mAsserters.begin(), mAsserters.end(), requester);
    // Going on without an entry would erase at end() and could switch sensors off that are already
    // off.
    if (found == mAsserters.end())
        return;
    mAsserters.erase(found);
    if (mAsserters.empty())
        switchSensors(false);
}

void CCCVMsgHandler::CCheckConditionSet::onUserCancelled()
{
    if (mUserCancelReported)
        return;
    CCVI::CMsgCCVConditionSetUserCancelled::Sender::send(mName);
    mUserCancelReported = true;
}

void CCCVMsgHandler::CCheckConditionSet::onItemFulfilled()
{
    // One fulfilled item is not enough; the set answers only when no other item blocks it.
    if (isFulfilled())
        sendResult(true);
}

void CCCVMsgHandler::CCheckConditionSet::onItemViolated()
{
    mUserCancelReported = false;
    sendResult(false);
}

CCCVMsgHandler::CCCVMsgHandler(CConditionSetDescriptorList* configuration)
    : mConfiguration(configuration)
{
}

CCCVMsgHandler::~CCCVMsgHandler() = default;

CCCVMsgHandler::CCheckConditionSet* CCCVMsgHandler::find(const std::string& name) const
{
    for (const auto& set : mSets)
        if (set->getName() == name)
            return set.get();
    return nullptr;
}

CCCVMsgHandler::CCheckConditionSet& CCCVMsgHandler::findOrCreate(const std::string& name)
{
    if (CCheckConditionSet* set = find(name))
        return *set;
    // Held by pointer, so the set keeps its address when mSets grows; its sensors use that address
    // as their callback.
    mSets.push_back(std::make_unique<CCheckConditionSet>(name, mConfiguration));
    return *mSets.back();
}

void CCCVMsgHandler::onMessage(const CCVI::CMsgCCVCheckConditionSet& message)
{
    findOrCreate(message.mConditionName).check();
}

void CCCVMsgHandler::onMessage(const CCVI::CMsgCCVCheckAndAssertConditionSet& message)
{
    findOrCreate(message.mConditionName).checkAndAssert(message.mRequester);
}

void CCCVMsgHandler::onMessage(const CCVI::CMsgCCVIgnoreConditionSet& message)
{
    // Uses find(), so ignoring a set that was never requested neither creates nor traces it.
    if (CCheckConditionSet* set = find(message.mConditionName))
        set->ignore(message.mRequester);
}

} // namespace CCV
