#pragma once

#include "io/pfei/cperitemmessage.h"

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

inline void subscribeItemValueChanged(
    MSGI::CTypedMsgReceiver<CMsgPFEItemValueChanged>* receiver, const std::string& itemId, bool on)
{
    CMsgPFEItemValueChanged::subscribe(receiver, itemId, on);
}

} // namespace PFEI
