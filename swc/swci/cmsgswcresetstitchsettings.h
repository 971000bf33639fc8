#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace SWCI {

// Asks the sewing controller to reset the stitch settings of the active
// combination: layer 1 the user and temporary settings, 2 the temporary
// ones only.
class CMsgSWCResetStitchSettings : public MSGI::CTypedMessage<CMsgSWCResetStitchSettings> {
public:
    ZEL_MESSAGE(CMsgSWCResetStitchSettings)

    CMsgSWCResetStitchSettings() = default;
    CMsgSWCResetStitchSettings(std::int32_t layer, std::int32_t argument)
        : mLayer(layer)
        , mArgument(argument)
    {
    }

    std::int32_t getLayer() const { return mLayer; }
    std::int32_t getArgument() const { return mArgument; }

private:
    std::int32_t mLayer = 0;
    std::int32_t mArgument = 0;
};

} // namespace SWCI
