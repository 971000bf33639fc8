#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace AODI {

// Stops the sound being played.
class CMsgAODStopPlayingWaveFile : public MSGI::CTypedMessage<CMsgAODStopPlayingWaveFile> {
public:
    ZEL_MESSAGE(CMsgAODStopPlayingWaveFile)
    static constexpr std::uint16_t kPoolSize = 8;
    static constexpr bool kPoolOnly = true;
};

} // namespace AODI
