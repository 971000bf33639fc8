#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace CCVI {

// A contributor's maximum (Max true) or minimum of a named limit: Set true
// sets or replaces its contribution, false withdraws it. The sender is the
// contributor. The process combines the contributions per name (the
// smallest maximum, the largest minimum) and tells the receivers
// registered for the name each change of an effective value, with Value
// the new effective value.
class CMsgCCVLimit : public MSGI::CTypedMessage<CMsgCCVLimit> {
public:
    static constexpr const char* kClassName = "CMsgCCVLimit";
    static constexpr std::uint16_t kPoolSize = 8;
    using CMsgCCVLimitSender = MSGI::CTypedMsgSender<CMsgCCVLimit>;

    // No maximum: the largest finite double; no minimum: its negative.
    static double noMaximum();

    // Gets the changes of the limits it registered for. It is never on the
    // channel's list: deliveries follow the registrations.
    class CMsgCCVLimitReceiver : public MSGI::CTypedMsgReceiver<CMsgCCVLimit> {
    public:
        ~CMsgCCVLimitReceiver() override;

        void registerLimit(const std::string& name);
        void unregisterLimit(const std::string& name);
        // The effective value now.
        static double getLimit(const std::string& name, bool max);
        static std::int32_t getLimitInt(const std::string& name, bool max);

    protected:
        CMsgCCVLimitReceiver();
    };

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Name", &CMsgCCVLimit::mName, false),
            MSGI::attribute("Value", &CMsgCCVLimit::mValue, false), MSGI::attribute("Set", &CMsgCCVLimit::mSet, false),
            MSGI::attribute("Max", &CMsgCCVLimit::mMax, false));
    }

    // Takes the contribution (the channel's lock is held) and delivers a
    // changed effective value to the name's receivers.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // The value as a whole number.
    std::int32_t getValueInt() const;

    std::string mName;
    double mValue = 0.0;
    bool mSet = false;
    bool mMax = false;
};

} // namespace CCVI
