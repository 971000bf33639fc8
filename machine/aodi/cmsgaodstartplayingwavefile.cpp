/*
 * Fills a newly created message with a sound number and a repeat count and sends it, leaving the
 * file name empty.
 */
#include "machine/aodi/cmsgaodstartplayingwavefile.h"

namespace AODI {

std::uint32_t CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender::send(
    std::int32_t soundEnum, std::uint32_t repeat)
{
    CMsgAODStartPlayingWaveFile* message = create(true);
    if (message == nullptr)
        return 0;
    message->mSoundEnum = soundEnum;
    message->mRepeat = repeat;
    return sendMessage(message);
}

} // namespace AODI
