#include "machine/aodi/cmsgaodstartplayingwavefile.h"

#include <new>

namespace AODI {

using CMsg = CMsgAODStartPlayingWaveFile;

MSGI::IMessage* CMsg::creator(bool pooled)
{
    if (!pooled)
        return create(false);
    void* block = getPool()->allocateIfFree();
    return block == nullptr ? nullptr : ::new (block) CMsgAODStartPlayingWaveFile();
}

void CMsg::registerCreator() { MSGI::IMsgFactory::getInstance().registerCreator(kClassName, &creator); }

std::uint32_t CMsg::CMsgAODStartPlayingWaveFileSender::send(std::int32_t soundEnum, std::uint32_t repeat)
{
    auto* message = static_cast<CMsgAODStartPlayingWaveFile*>(creator(true));
    if (message == nullptr)
        return 0;
    message->mSoundEnum = soundEnum;
    message->mRepeat = repeat;
    return sendMessage(message);
}

} // namespace AODI
