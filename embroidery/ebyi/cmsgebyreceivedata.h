#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace EBYI {

// The bytes the embroidery module answered to the CMsgEBYSendData whose
// sequence number SenderId holds.
class CMsgEBYReceiveData : public MSGI::CTypedMessage<CMsgEBYReceiveData> {
public:
    ZEL_MESSAGE(CMsgEBYReceiveData)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgEBYReceiveData;
        return std::make_tuple(
            MSGI::attribute("SenderId", &M::mSenderId), MSGI::attribute("DataReceived", &M::mDataReceived));
    }

    void traceSend(TCSI::CTraceArea& area) override;

    std::int32_t getSenderId() const { return mSenderId; }
    const std::string& getDataReceived() const { return mDataReceived; }

    std::int32_t mSenderId = 0;
    std::string mDataReceived;
};

} // namespace EBYI
