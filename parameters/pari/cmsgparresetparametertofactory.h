#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <tuple>

namespace PARI {

// Asks for parameters to be reset to their factory values; the receivers
// read "AppScope", which says which.
class CMsgPARResetParameterToFactory : public MSGI::CTypedMessage<CMsgPARResetParameterToFactory> {
public:
    ZEL_MESSAGE(CMsgPARResetParameterToFactory)

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("AppScope", &CMsgPARResetParameterToFactory::mAppScope));
    }

    std::int32_t getAppScope() const { return mAppScope; }

    std::int32_t mAppScope = 0;
};

} // namespace PARI
