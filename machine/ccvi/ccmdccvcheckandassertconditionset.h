#pragma once

#include "machine/ccvi/cmsgccvcheckandassertconditionset.h"
#include "machine/ccvi/cmsgccvconditionsetresult.h"
#include "machine/ccvi/cmsgccvconditionsetusercancelled.h"
#include "machine/ccvi/cmsgccvignoreconditionset.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace CCVI {

// Asserts the set while it waits for a result whose Ok equals "Result"; a
// user cancel, the timeout or "TimeoutMs" 0 fail it. The assertion is
// withdrawn whatever the outcome.
class CCmdCCVCheckAndAssertConditionSet : public CMDI::CTypedCmd<CCmdCCVCheckAndAssertConditionSet>,
                                          public CMsgCCVConditionSetResult::Receiver,
                                          public CMsgCCVConditionSetUserCancelled::Receiver {
public:
    ZEL_COMMAND(CCmdCCVCheckAndAssertConditionSet)

    static auto attributes()
    {
        return std::make_tuple(
            CMDI::attribute("ConditionSetName", &CCmdCCVCheckAndAssertConditionSet::mConditionSetName),
            CMDI::attribute("TimeoutMs", &CCmdCCVCheckAndAssertConditionSet::mTimeoutMs),
            CMDI::attribute("Result", &CCmdCCVCheckAndAssertConditionSet::mResult),
            CMDI::optionalAttribute("Query", &CCmdCCVCheckAndAssertConditionSet::mQuery, false));
    }

    CCmdCCVCheckAndAssertConditionSet();

    void doExecute() override;
    void onCancel() override;
    void onTimeout() override;
    void onMessage(const CMsgCCVConditionSetResult& message) override;
    void onMessage(const CMsgCCVConditionSetUserCancelled& message) override;

    std::string mConditionSetName;
    std::int32_t mTimeoutMs = 0;
    bool mResult = true;
    bool mQuery = false;

private:
    void detach();
    // Detaches, withdraws the assertion and reports.
    void finish(bool successful);

    CMsgCCVCheckAndAssertConditionSet::Sender mAssert;
    CMsgCCVIgnoreConditionSet::Sender mIgnore;
    bool mAsserting = false;
};

} // namespace CCVI
