#pragma once

#include "machine/ccvi/cmsgccvcheckandassertconditionset.h"
#include "machine/ccvi/cmsgccvcheckconditionset.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemusercancelled.h"
#include "machine/ccvi/cmsgccvconditionitemuserconfirmed.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "machine/ccvi/cmsgccvconditionsetresult.h"
#include "machine/ccvi/cmsgccvconditionsetusercancelled.h"
#include "machine/ccvi/cmsgccvignoreconditionset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CCV {

class CConditionSetDescriptorList;

// What a sensor tells its set.
class CConditionSensorCB {
public:
    virtual ~CConditionSensorCB() = default;
    virtual void onUserCancelled() = 0;
    virtual void onItemFulfilled() = 0;
    virtual void onItemViolated() = 0;
};

// Watches one item of a set while the set is tested. Its state receiver is
// attached only while it is switched on; confirmations and cancels reach it
// always.
class CConditionItemStateSensor : public CCVI::CMsgCCVConditionItemStateChanged::Receiver,
                                  public CCVI::CMsgCCVConditionItemUserConfirmed::Receiver,
                                  public CCVI::CMsgCCVConditionItemStateChanged::Sender,
                                  public CCVI::CMsgCCVConditionItemViolated::Sender,
                                  public CCVI::CMsgCCVConditionItemUserCancelled::Receiver {
public:
    explicit CConditionItemStateSensor(std::int32_t itemId);
    ~CConditionItemStateSensor() override;

    void setCallback(CConditionSensorCB* callback) { mCallback = callback; }
    std::int32_t getItemId() const { return mItemId; }

    void switchOn();
    void switchOff();
    bool isActive() const { return mActive; }
    // Off, or the machine does not watch the item in this mode: counts as
    // fulfilled.
    bool isEffective() const;
    bool isFulfilled() const;

    void onMessage(const CCVI::CMsgCCVConditionItemStateChanged& message) override;
    void onMessage(const CCVI::CMsgCCVConditionItemUserConfirmed& message) override;
    void onMessage(const CCVI::CMsgCCVConditionItemUserCancelled& message) override;

private:
    std::int32_t mItemId;
    bool mActive = false;
    CConditionSensorCB* mCallback = nullptr;
};

// Answers the checks of condition sets, on the condition checks' thread.
class CCCVMsgHandler : public CCVI::CMsgCCVCheckConditionSet::Receiver,
                       public CCVI::CMsgCCVCheckAndAssertConditionSet::Receiver,
                       public CCVI::CMsgCCVIgnoreConditionSet::Receiver {
public:
    // One set by name, with its sensors and the requesters asserting it.
    class CCheckConditionSet : public CCVI::CMsgCCVConditionSetResult::Sender,
                               public CConditionSensorCB,
                               public CCVI::CMsgCCVConditionSetUserCancelled::Sender {
    public:
        CCheckConditionSet(const std::string& name, CConditionSetDescriptorList* configuration);

        const std::string& getName() const { return mName; }
        bool isAsserted() const { return !mAsserters.empty(); }
        bool isFulfilled() const;
        const std::vector<std::unique_ptr<CConditionItemStateSensor>>& getSensors() const { return mSensors; }

        void check();
        void checkAndAssert(std::uint32_t requester);
        void ignore(std::uint32_t requester);

        void onUserCancelled() override;
        void onItemFulfilled() override;
        void onItemViolated() override;

    private:
        void switchSensors(bool on);
        void sendResult(bool ok);

        std::vector<std::uint32_t> mAsserters;
        std::string mName;
        bool mUserCancelReported = false;
        std::vector<std::unique_ptr<CConditionItemStateSensor>> mSensors;
    };

    explicit CCCVMsgHandler(CConditionSetDescriptorList* configuration);
    ~CCCVMsgHandler() override;

    void onMessage(const CCVI::CMsgCCVCheckConditionSet& message) override;
    void onMessage(const CCVI::CMsgCCVCheckAndAssertConditionSet& message) override;
    void onMessage(const CCVI::CMsgCCVIgnoreConditionSet& message) override;

    // Null when the set was never requested.
    CCheckConditionSet* find(const std::string& name) const;

private:
    CCheckConditionSet& findOrCreate(const std::string& name);

    CConditionSetDescriptorList* mConfiguration;
    std::vector<std::unique_ptr<CCheckConditionSet>> mSets;
};

} // namespace CCV
