/*
 * Declares a one-shot command that sends a check request and takes its outcome from the matching
 * result message. It is attached to the result channel only while it waits.
 */
#pragma once

#include "machine/ccvi/cmsgccvcheckconditionset.h"
#include "machine/ccvi/cmsgccvconditionsetresult.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <string>

namespace CCVI {

// Checks the set once: succeeds when it is fulfilled.
class CCmdCCVCheckConditionSet : public CMDI::CTypedCmd<CCmdCCVCheckConditionSet>,
                                 public CMsgCCVConditionSetResult::Receiver {
public:
    ZEL_COMMAND(CCmdCCVCheckConditionSet)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("ConditionSetName", &CCmdCCVCheckConditionSet::mConditionSetName),
            CMDI::optionalAttribute("Query", &CCmdCCVCheckConditionSet::mQuery, false));
    }

    CCmdCCVCheckConditionSet();

    void doExecute() override;
    // Stops a late result from reaching the cancelled command; there is no assertion to withdraw,
    // as the request was a single check.
    void onCancel() override { detachFromChannel(); }
    void onMessage(const CMsgCCVConditionSetResult& message) override;

    std::string mConditionSetName;
    // Optional in the script and passed on unchanged with the request.
    bool mQuery = false;

private:
    CMsgCCVCheckConditionSet::Sender mCheck;
};

} // namespace CCVI
