#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace AODI {

// What the audio output is playing: the file, its length and how far it
// has come, in seconds.
class CMsgAODPlayingWaveFileStateChanged : public MSGI::CTypedMessage<CMsgAODPlayingWaveFileStateChanged> {
public:
    ZEL_MESSAGE(CMsgAODPlayingWaveFileStateChanged)
    static constexpr std::uint16_t kPoolSize = 8;
    static constexpr bool kPoolOnly = true;

    // The forms keep this order, not the members'.
    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Playing", &CMsgAODPlayingWaveFileStateChanged::mPlaying),
            MSGI::attribute("FileName", &CMsgAODPlayingWaveFileStateChanged::mFileName),
            MSGI::attribute("SecondsTotal", &CMsgAODPlayingWaveFileStateChanged::mSecondsTotal),
            MSGI::attribute("SecondsPlayed", &CMsgAODPlayingWaveFileStateChanged::mSecondsPlayed));
    }

    std::string mFileName;
    bool mPlaying = false;
    std::uint32_t mSecondsPlayed = 0;
    std::uint32_t mSecondsTotal = 0;
};

} // namespace AODI
