#pragma once

// The script commands about single condition items.

#include "machine/ccvi/cmsgccvconditionitemusercancelled.h"
#include "machine/ccvi/cmsgccvconditionitemuserconfirmed.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace CCVI {

// Succeeds while the item is fulfilled (an item never published is).
class CCmdCCVConditionItemIsFulfilled : public CMDI::CTypedCmd<CCmdCCVConditionItemIsFulfilled> {
public:
    ZEL_COMMAND(CCmdCCVConditionItemIsFulfilled)

    static auto attributes()
    {
        return std::make_tuple(
            CMDI::attribute("ConditionItemName", &CCmdCCVConditionItemIsFulfilled::mConditionItemName));
    }

    void doExecute() override;

    std::string mConditionItemName;
};

// Succeeds while a sensor of the item is switched on.
class CCmdCCVIsConditionItemObserved : public CMDI::CTypedCmd<CCmdCCVIsConditionItemObserved> {
public:
    ZEL_COMMAND(CCmdCCVIsConditionItemObserved)

    static auto attributes()
    {
        return std::make_tuple(
            CMDI::attribute("ConditionItemName", &CCmdCCVIsConditionItemObserved::mConditionItemName));
    }

    void doExecute() override;

    std::string mConditionItemName;
};

// Waits without timeout for the user to confirm (success) or cancel
// (failure) the item.
class CCmdCCVWaitOnUserConfirmation : public CMDI::CTypedCmd<CCmdCCVWaitOnUserConfirmation>,
                                      public CMsgCCVConditionItemUserCancelled::Receiver,
                                      public CMsgCCVConditionItemUserConfirmed::Receiver {
public:
    ZEL_COMMAND(CCmdCCVWaitOnUserConfirmation)

    static auto attributes()
    {
        return std::make_tuple(
            CMDI::attribute("ConditionItemName", &CCmdCCVWaitOnUserConfirmation::mConditionItemName));
    }

    CCmdCCVWaitOnUserConfirmation();

    void doExecute() override;
    void onCancel() override { detach(); }
    void onMessage(const CMsgCCVConditionItemUserCancelled& message) override;
    void onMessage(const CMsgCCVConditionItemUserConfirmed& message) override;

    std::string mConditionItemName;

private:
    void detach();

    std::int32_t mItemId = 0;
};

} // namespace CCVI
