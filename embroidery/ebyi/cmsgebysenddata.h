#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace EBYI {

// Bytes for the embroidery module and the number of answer bytes expected;
// the module link answers with CMsgEBYReceiveData.
class CMsgEBYSendData : public MSGI::CTypedMessage<CMsgEBYSendData> {
public:
    static constexpr const char* kClassName = "CMsgEBYSendData";
    static constexpr std::uint16_t kPoolSize = 10;

    // Keeps the sequence number of its last request, which the answer's
    // SenderId carries (-1 before the first).
    class CMsgEBYSendDataSender : public MSGI::CTypedMsgSender<CMsgEBYSendData> {
    public:
        std::uint32_t send(const std::string& dataToSend, std::int32_t responseSize)
        {
            const std::uint32_t number = MSGI::CTypedMsgSender<CMsgEBYSendData>::send(dataToSend, responseSize);
            mLastSequenceNumber = static_cast<std::int32_t>(number);
            return number;
        }
        std::int32_t getLastSequenceNumber() const { return mLastSequenceNumber; }

    private:
        std::int32_t mLastSequenceNumber = -1;
    };
    using CMsgEBYSendDataReceiver = MSGI::CTypedMsgReceiver<CMsgEBYSendData>;

    static auto attributes()
    {
        using M = CMsgEBYSendData;
        return std::make_tuple(
            MSGI::attribute("DataToSend", &M::mDataToSend), MSGI::attribute("ResponseSize", &M::mResponseSize));
    }

    void traceSend(TCSI::CTraceArea& area) override;

    const std::string& getDataToSend() const { return mDataToSend; }
    std::int32_t getResponseSize() const { return mResponseSize; }

    std::string mDataToSend;
    std::int32_t mResponseSize = 0;
};

} // namespace EBYI
