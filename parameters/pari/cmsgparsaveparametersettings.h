#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace PARI {

// Asks for the current parameter settings to be stored.
class CMsgPARSaveParameterSettings : public MSGI::CTypedMessage<CMsgPARSaveParameterSettings> {
public:
    static constexpr const char* kClassName = "CMsgPARSaveParameterSettings";

    // From its delivery until its last receiver lets it go, the save holds
    // the EEPROM's writes (CParameterEEPromArchive::holdWrites).
    ~CMsgPARSaveParameterSettings() override;
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    class CMsgPARSaveParameterSettingsSender : public MSGI::CTypedMsgSender<CMsgPARSaveParameterSettings> {
    public:
        // The message's sequence number; -1, and nothing sent, while the
        // pool has no free block.
        std::int32_t send()
        {
            if (CMsgPARSaveParameterSettings::getPool()->getFreeCount() <= 0)
                return -1;
            return static_cast<std::int32_t>(sendMessage(CMsgPARSaveParameterSettings::create(true)));
        }
    };

    using CMsgPARSaveParameterSettingsReceiver = MSGI::CTypedMsgReceiver<CMsgPARSaveParameterSettings>;

private:
    bool mHolding = false;
};

} // namespace PARI
