/*
 * Declares the list model behind the popup, together with its entry type and a small yes-or-no
 * model. The list owns one counted CCondition per item and hands entries out by position, while
 * CModelNeedsUserConfirmation stores no answer and asks the list model whenever it is read. Among
 * the base classes, the receivers feed the list and the senders carry the operator's answers and
 * the parameter change out. The action and confirmation getters return null until create() has
 * run.
 */
#pragma once

#include "frame/exmi/cmsgexmthrowexception.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemusercancelled.h"
#include "machine/ccvi/cmsgccvconditionitemuserconfirmed.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "swc/swci/cmsgswcloadnewcombination.h"
#include "ui/uicutil/cuimodelaction.h"
#include "ui/uicutil/cuireactivevaluemodel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UIF {
class CUIFSimpleTextProvider;
}

namespace UICUtil {

// The condition items that are violated now, in the order they became so,
// for the violated-conditions popup: one card per item, and the buttons
// that confirm or cancel them. UI thread.
class CUIModelViolatedConditions
    : public CUIReactiveValueModel,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
      public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver,
      public CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedSender,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
      public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
      public SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationReceiver,
      public EXMI::CMsgEXMThrowException::CMsgEXMThrowExceptionReceiver {
public:
    // Items 4 and 9 are never listed: update() turns them away.
    static constexpr std::int32_t kValidEbyStitchPos = 4;
    static constexpr std::int32_t kEmbroideryModuleCalibrated = 9;
    // An item id. kThreadRunOut is also 20 but is an exception id, so the two must not be mixed.
    static constexpr std::int32_t kFeedDogRaised = 20;
    static constexpr std::int32_t kUpperThreadInserted = 34;
    static constexpr std::int32_t kLowerThreadInserted = 36;
    // Exception ids, matched against getID(): 19 lists item 34 and 20 lists item 36.
    static constexpr std::int32_t kThreadBreak = 19;
    static constexpr std::int32_t kThreadRunOut = 20;
    static constexpr std::int32_t kFeedDogMonitor = 91;
    // Characters kept of a name, not counting the closing zero.
    static constexpr std::size_t kMaxName = 99;

    // One listed item: its value is the item id, its text the item's name.
    class CCondition : public UIF::CUIFValueModel {
    public:
        explicit CCondition(std::int32_t itemId);
        ~CCondition() override;
        // A float holds whole numbers exactly up to 16777216, far above the item ids named here.
        float getValue() override { return static_cast<float>(mItemId); }
        UIF::IUIFTextProvider* getTextProvider() override;
        std::int32_t getItemId() const { return mItemId; }
        const char* getName() const { return mName; }

    private:
        std::int32_t mItemId;
        char mName[kMaxName + 1] = {};
        // Null until getTextProvider() is first called.
        UIF::CUIFSimpleTextProvider* mText = nullptr;
    };

    // 1 while a listed item needs the user's confirmation, else 0.
    class CModelNeedsUserConfirmation : public UIF::CUIFValueModel {
    public:
        explicit CModelNeedsUserConfirmation(CUIModelViolatedConditions* model);
        float getValue() override;

    private:
        // Not counted: the list model holds a reference to this object, and a counted one back
        // would keep both alive.
        CUIModelViolatedConditions* mModel;
    };

    explicit CUIModelViolatedConditions(OMThread* thread = nullptr);
    ~CUIModelViolatedConditions() override;

    std::string getName() const override { return "CUIModelViolatedConditions"; }

    bool create() override;
    void terminate() override;

    float getMin() override { return 1.0F; }
    // With an empty list this is 0, below getMin(), so no position is valid.
    float getMax() override { return static_cast<float>(mConditions.size()); }
    float getDefault() override { return 0.0F; }
    // Lies below the first position, so the value never points at an entry; entries are reached
    // through getItemModel().
    float getValue() override { return 0.0F; }
    // Position 1 is the item violated first.
    UIF::CUIFPresentationModel* getItemModel(float position) override;

    void onMessage(const CCVI::CMsgCCVConditionItemViolated& message) override;
    void onMessage(const CCVI::CMsgCCVConditionItemStateChanged& message) override;
    void onMessage(const EXMI::CMsgEXMThrowException& message) override;
    void onMessage(const SWCI::CMsgSWCLoadNewCombination& message) override;

    void confirm();
    void cancel();

    using CActionConfirmOK = CUIModelAction<CUIModelViolatedConditions, &CUIModelViolatedConditions::confirm>;
    using CActionConfirmCancel = CUIModelAction<CUIModelViolatedConditions, &CUIModelViolatedConditions::cancel>;
    // Worked out from the list on each call, and false for an empty list.
    bool needsUserConfirmation() const;
    bool isFeedDogMonitorOff() const { return mFeedDogMonitorOff; }

    // These getters add no reference, so a caller that keeps a pointer must take its own.
    CActionConfirmOK* getConfirmAction() const { return mConfirm; }
    CActionConfirmCancel* getCancelAction() const { return mCancel; }
    CModelNeedsUserConfirmation* getNeedsUserConfirmationModel() const { return mNeedsConfirmation; }

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;

private:
    // The one place the list changes; both models hear of every call.
    void update(std::int32_t itemId, bool remove);
    // Tells no listener; a caller whose listeners must know notifies them afterwards.
    void clear();
    // Item 34 counts as back in place once the user has answered.
    void reportUpperThreadAnswered();

    // Holds one reference per entry. New entries go to the back and a removal keeps the order of
    // the rest, so the positions behind a removed entry move down by one.
    std::vector<CCondition*> mConditions;
    // Remembers that this model switched the monitor off, so that a new combination does not
    // switch on one it never touched.
    bool mFeedDogMonitorOff = false;
    CActionConfirmCancel* mCancel = nullptr;
    CActionConfirmOK* mConfirm = nullptr;
    CModelNeedsUserConfirmation* mNeedsConfirmation = nullptr;
};

} // namespace UICUtil
