#pragma once

#include "messaging/msgi/ctypedmessage.h"
#include "messaging/msgi/imsgreceiverlist.h"

#include <cstdint>
#include <map>
#include <string>

namespace CCVI {

// A contributor's maximum (Max true) or minimum of a named limit: Set true
// sets or replaces its contribution, false withdraws it. The sender is the
// contributor (all messages made by class name count as one). The limit
// manager combines the contributions per name (the smallest maximum, the
// largest minimum) and tells the receivers registered for the name each
// change of an effective value, with Value the new effective value.
class CMsgCCVLimit : public MSGI::CTypedMessage<CMsgCCVLimit> {
public:
    static constexpr const char* kClassName = "CMsgCCVLimit";
    static constexpr std::uint16_t kPoolSize = 8;
    using CMsgCCVLimitSender = MSGI::CTypedMsgSender<CMsgCCVLimit>;

    // No maximum: the largest finite double; no minimum: its negative.
    static double noMaximum();
    // Saturates at the 32-bit bounds, else x + 0.5 truncated toward zero.
    static std::int32_t toInt(double value);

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

    // The contributions and registrations of every limit name, one for the
    // process. Each operation takes the channel's lock, except process,
    // which the channel calls with it held.
    class CLimitManager {
    public:
        static CLimitManager& getInstance();

        // Takes the message's contribution; a changed effective value goes
        // into its Value and to the name's receivers. Whether any took it.
        bool process(CMsgCCVLimit& message, MSGI::IMsgReceiver* target);
        void on(const std::string& name, CMsgCCVLimitReceiver* receiver);
        void off(const std::string& name, CMsgCCVLimitReceiver* receiver);
        // Every registration of the receiver (it goes).
        void offAll(CMsgCCVLimitReceiver* receiver);
        double getLimit(const std::string& name, bool max);

    private:
        struct CEntry {
            std::map<const void*, double> mMaxima;
            std::map<const void*, double> mMinima;
            double mEffectiveMax = noMaximum();
            double mEffectiveMin = -noMaximum();
            std::int32_t mReceiverCount = 0;
            MSGI::IMsgReceiverList mReceivers;

            bool isUnused() const { return mMaxima.empty() && mMinima.empty() && mReceiverCount <= 0; }
        };

        CLimitManager() = default;

        std::map<std::string, CEntry> mEntries;
    };

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Name", &CMsgCCVLimit::mName, false),
            MSGI::attribute("Value", &CMsgCCVLimit::mValue, false), MSGI::attribute("Set", &CMsgCCVLimit::mSet, false),
            MSGI::attribute("Max", &CMsgCCVLimit::mMax, false));
    }

    // The limit manager takes it in place of the channel's receivers.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    std::int32_t getValueInt() const { return toInt(mValue); }

    std::string mName;
    double mValue = 0.0;
    bool mSet = false;
    bool mMax = false;
};

} // namespace CCVI
