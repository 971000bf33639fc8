#pragma once

#include "frame/mmu/ctypedevent.h"

#include <cstdint>

namespace VFM {

// A key click for the process's audio handler.
struct VFMevAudioFeedback : MMU::CTypedEvent<VFMevAudioFeedback, 27001, 32> {
    ZEL_EVENT(VFMevAudioFeedback)
    explicit VFMevAudioFeedback(std::int32_t aParameter)
        : parameter(aParameter)
    {
    }
    std::int32_t parameter;
};

// Ends a key-code handler's behaviour.
struct VFMevTerminate : MMU::CTypedEvent<VFMevTerminate, 27002, 8> {
    ZEL_EVENT(VFMevTerminate)
};

} // namespace VFM
