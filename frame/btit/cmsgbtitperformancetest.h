#pragma once

#include <cstdint>

#include "messaging/msgi/ctypedmessage.h"

namespace BTIT {

// Asks the basic-types test to draw the snowflake at a resolution. It
// describes no attributes: only its class name travels in serialised form.
class CMsgBTITPerformancetest : public MSGI::CTypedMessage<CMsgBTITPerformancetest> {
public:
    ZEL_MESSAGE(CMsgBTITPerformancetest)

    CMsgBTITPerformancetest() = default;
    explicit CMsgBTITPerformancetest(std::int32_t resolution)
        : mResolution(resolution)
    {
    }

    void describe(SERI::ISerContext&) override {}
    std::int32_t getResolution() const { return mResolution; }

private:
    std::int32_t mResolution = 0;
};

} // namespace BTIT
