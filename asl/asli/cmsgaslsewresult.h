#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace ASLI {

// The answer to a CMsgASLSew: Id is the number of the request it answers.
class CMsgASLSewResult : public MSGI::CTypedMessage<CMsgASLSewResult> {
public:
    ZEL_MESSAGE(CMsgASLSewResult)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(
            MSGI::attribute("Result", &CMsgASLSewResult::mResult), MSGI::attribute("Id", &CMsgASLSewResult::mId));
    }

    std::int32_t getResult() const { return mResult; }
    std::int32_t getId() const { return mId; }

    std::int32_t mResult = 0;
    std::int32_t mId = 0;
};

} // namespace ASLI
