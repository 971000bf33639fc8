#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace VFMI {

// Fires the virtual function FunctionId as its key would.
class CMsgVFMVirtualFunction : public MSGI::CTypedMessage<CMsgVFMVirtualFunction> {
public:
    ZEL_MESSAGE(CMsgVFMVirtualFunction)
    static constexpr std::uint16_t kPoolSize = 16;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("FunctionId", &CMsgVFMVirtualFunction::mFunctionId));
    }

    std::int32_t mFunctionId = 0;
};

} // namespace VFMI
