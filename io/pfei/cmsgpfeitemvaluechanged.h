#pragma once

#include "io/pfei/cperitemmessage.h"

#include <atomic>
#include <string>

namespace PFEI {

// An output item's new value, to the control panel's models and observers
// subscribed for its item id.
class CMsgPFEItemValueChanged : public CPerItemMessage<CMsgPFEItemValueChanged> {
public:
    static constexpr const char* kClassName = "CMsgPFEItemValueChanged";
    static constexpr std::uint16_t kPoolSize = 50000;
    using CMsgPFEItemValueChangedSender = MSGI::CTypedMsgSender<CMsgPFEItemValueChanged>;
    using CMsgPFEItemValueChangedReceiver = CPerItemReceiver<CMsgPFEItemValueChanged>;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("itemId", &CMsgPFEItemValueChanged::mItemId),
            MSGI::attribute("value", &CMsgPFEItemValueChanged::mValue));
    }

    std::string mItemId;
    double mValue = 0.0;
};

// A receiver that needs only an item's latest value: while one value is on
// its way to the receiver's thread, later ones replace it there instead of
// queueing a message each (a stepper's burst would otherwise fill the
// thread's queue). The handler gets the latest value when it runs.
class CLatestItemValueReceiver : public CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver {
    using TReceiver = CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver;

public:
    bool accept(MSGI::IMessage& message) override
    {
        if (!mFolds)
            return TReceiver::accept(message);
        mLatest.store(static_cast<const CMsgPFEItemValueChanged&>(message).mValue);
        if (mOnItsWay.exchange(true))
            return true;
        if (TReceiver::accept(message))
            return true;
        mOnItsWay.store(false);
        return false;
    }

protected:
    // Every value reaches the handler in turn when folds is false.
    explicit CLatestItemValueReceiver(bool folds = true)
        : mFolds(folds)
    {
    }
    virtual void onLatestValue(double value) = 0;

private:
    void onMessage(const CMsgPFEItemValueChanged& message) final
    {
        if (!mFolds) {
            onLatestValue(message.mValue);
            return;
        }
        mOnItsWay.store(false);
        onLatestValue(mLatest.load());
    }

    const bool mFolds;
    std::atomic<double> mLatest { 0.0 };
    std::atomic<bool> mOnItsWay { false };
};

inline void subscribeItemValueChanged(
    MSGI::CTypedMsgReceiver<CMsgPFEItemValueChanged>* receiver, const std::string& itemId, bool on)
{
    CMsgPFEItemValueChanged::subscribe(receiver, itemId, on);
}

} // namespace PFEI
