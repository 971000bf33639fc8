#pragma once

#include "machine/ccvi/cconditionitemmessage.h"

#include <cstdint>
#include <string>

namespace CCVI {

// The state of one condition item. The process keeps the last state of each
// item; a message that repeats it reaches nobody.
class CMsgCCVConditionItemStateChanged : public CConditionItemMessage<CMsgCCVConditionItemStateChanged> {
public:
    ZEL_MESSAGE(CMsgCCVConditionItemStateChanged)
    static constexpr std::uint16_t kPoolSize = 30;

    CMsgCCVConditionItemStateChanged() = default;
    CMsgCCVConditionItemStateChanged(std::int32_t itemId, bool fulFilled, bool needsUserConfirmation)
        : mItemId(itemId)
        , mFulFilled(fulFilled)
        , mNeedsUserConfirmation(needsUserConfirmation)
    {
    }

    static auto attributes()
    {
        return std::make_tuple(
            MSGI::attribute("ConditionItemName", &CMsgCCVConditionItemStateChanged::mConditionItemName, false),
            MSGI::attribute("FulFilled", &CMsgCCVConditionItemStateChanged::mFulFilled, false),
            MSGI::attribute("NeedsUserConfirmation", &CMsgCCVConditionItemStateChanged::mNeedsUserConfirmation, false));
    }

    // Delivers only a change of the item's state (the channel's lock is
    // held). Item 0 (every unknown name read from outside) is traced and
    // delivered to nobody.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // The item-state registry; each call holds the channel's lock for its
    // own look-up or update only.
    // True for an item never published.
    static bool isConditionItemFulfilled(std::int32_t itemId);
    // False for an item never published.
    static bool isUserConfirmationNeeded(std::int32_t itemId);
    // Counts the switched-on sensors of the item.
    static void setConditionItemObserved(std::int32_t itemId, bool on);
    static bool isConditionItemObserved(std::int32_t itemId);
    // -1 (unlimited) while none is stored.
    static std::int32_t getViolationReportLimit(std::int32_t itemId);
    static void setViolationReportLimit(std::int32_t itemId, std::int32_t count);
    // The same limit under the name its other users know it by.
    static void setViolationReportBudget(std::int32_t itemId, std::int32_t count)
    {
        setViolationReportLimit(itemId, count);
    }
    // Whether a violation report of the item may go out; uses up one of a
    // positive limit.
    static bool takeViolationReport(std::int32_t itemId);
    // Forgets every state, count and limit. The process never calls it;
    // tests do, so that each starts from nothing.
    static void resetRegistry();

    // At publishing, with the channel's lock held: item 0 is traced as an
    // error, an id outside the table is a program error; neither goes out.
    static bool isPublishable(std::int32_t itemId, const char* className);

    std::int32_t mItemId = 0;
    std::string mConditionItemName;
    bool mFulFilled = false;
    bool mNeedsUserConfirmation = false;
};

} // namespace CCVI
