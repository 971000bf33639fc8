#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace AODI {

// Asks the audio output to play a sound: by number, with an empty file
// name, a number of times.
class CMsgAODStartPlayingWaveFile : public MSGI::CTypedMessage<CMsgAODStartPlayingWaveFile> {
public:
    static constexpr const char* kClassName = "CMsgAODStartPlayingWaveFile";
    static constexpr std::uint16_t kPoolSize = 8;
    static constexpr bool kPoolOnly = true;

    static auto attributes()
    {
        // A request without a file name reads as an empty one.
        return std::make_tuple(MSGI::attribute("FileName", &CMsgAODStartPlayingWaveFile::mFileName, false),
            MSGI::attribute("SoundEnum", &CMsgAODStartPlayingWaveFile::mSoundEnum),
            MSGI::attribute("Repeat", &CMsgAODStartPlayingWaveFile::mRepeat));
    }

    class CMsgAODStartPlayingWaveFileSender : public MSGI::CTypedMsgSender<CMsgAODStartPlayingWaveFile> {
    public:
        // Nothing (0) while the pool has no free block.
        std::uint32_t send(std::int32_t soundEnum, std::uint32_t repeat);
    };

    std::string mFileName;
    std::uint32_t mRepeat = 0;
    std::int32_t mSoundEnum = 0;
};

} // namespace AODI
