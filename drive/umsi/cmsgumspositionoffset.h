#pragma once

#include "drive/umsi/cnullablelong.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace UMSI {

// Moves the start or the end of a window with offset (none: unchanged); the
// window answers with CMsgUMSPositionResult under the request's sequence
// number.
class CMsgUMSPositionOffset : public MSGI::CTypedMessage<CMsgUMSPositionOffset> {
public:
    ZEL_MESSAGE(CMsgUMSPositionOffset)
    static constexpr std::uint16_t kPoolSize = 8;

    CMsgUMSPositionOffset() = default;
    CMsgUMSPositionOffset(std::string windowName, const std::int32_t* startOffset, const std::int32_t* endOffset);
    ~CMsgUMSPositionOffset() override;

    // "WindowName", "StartOffset", "EndOffset".
    void describe(SERI::ISerContext& sink) override;

    std::string mWindowName;
    // Null (a null holder, or none when the data left it out): no offset given.
    CNullableLong* mStartOffset = new CNullableLong();
    CNullableLong* mEndOffset = new CNullableLong();
};

} // namespace UMSI
