#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <tuple>

namespace PARI {

// Asks for one value layer of the parameters to be cleared: "Layer" 0
// Default, 1 User, 2 Temp.
class CMsgPARClearParameterLayer : public MSGI::CTypedMessage<CMsgPARClearParameterLayer> {
public:
    ZEL_MESSAGE(CMsgPARClearParameterLayer)

    static auto attributes() { return std::make_tuple(MSGI::attribute("Layer", &CMsgPARClearParameterLayer::mLayer)); }

    std::int32_t getLayer() const { return mLayer; }

    std::int32_t mLayer = 0;
};

} // namespace PARI
