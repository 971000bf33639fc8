#pragma once

#include <cstdint>
#include <string>

#include "messaging/msgi/ctypedmessage.h"

namespace EXMI {

// Raises an exception by message: its delivery first raises a CZEL_Info of
// that code, severity and text with the exception manager, then reaches the
// message's receivers as usual.
class CMsgEXMThrowException : public MSGI::CTypedMessage<CMsgEXMThrowException> {
public:
    ZEL_MESSAGE(CMsgEXMThrowException)

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("ID", &CMsgEXMThrowException::mID),
            MSGI::attribute("Severity", &CMsgEXMThrowException::mSeverity),
            MSGI::attribute("Info", &CMsgEXMThrowException::mInfo));
    }

    CMsgEXMThrowException() = default;

    std::int32_t getID() const { return mID; }
    std::int32_t getSeverity() const { return mSeverity; }
    const std::string& getInfo() const { return mInfo; }

    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

private:
    std::int32_t mID = 0;
    std::int32_t mSeverity = 0;
    std::string mInfo;
};

} // namespace EXMI
