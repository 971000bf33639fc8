#pragma once

#include "io/pfei/cperitemmessage.h"

#include <string>

namespace PFEI {

// A new value for an input item, from the control panel; delivered only to
// the receivers subscribed for its item id.
class CMsgPFEChangeItemValue : public CPerItemMessage<CMsgPFEChangeItemValue> {
public:
    static constexpr const char* kClassName = "CMsgPFEChangeItemValue";
    static constexpr std::uint16_t kPoolSize = 1000;
    using CMsgPFEChangeItemValueSender = MSGI::CTypedMsgSender<CMsgPFEChangeItemValue>;

    // Gets the fields unpacked.
    class CMsgPFEChangeItemValueReceiver : public CPerItemReceiver<CMsgPFEChangeItemValue> {
    public:
        void onMessage(const CMsgPFEChangeItemValue& message) final
        {
            onChangeItemValue(message.mItemId, message.mValue);
        }
        virtual void onChangeItemValue(const std::string& itemId, double value) = 0;

    protected:
        CMsgPFEChangeItemValueReceiver() = default;
    };

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("itemId", &CMsgPFEChangeItemValue::mItemId),
            MSGI::attribute("value", &CMsgPFEChangeItemValue::mValue));
    }

    std::string mItemId;
    double mValue = 0.0;
};

// Adds (on) or removes the receiver for the item id.
inline void subscribeChangeItemValue(
    MSGI::CTypedMsgReceiver<CMsgPFEChangeItemValue>* receiver, const std::string& itemId, bool on)
{
    CMsgPFEChangeItemValue::subscribe(receiver, itemId, on);
}

} // namespace PFEI
