#pragma once

#include <cstdint>

namespace VFM {

// Plays the key click; the UI's audio output implements it.
class IAudioFeedback {
public:
    virtual ~IAudioFeedback() = default;
    virtual void play(std::int32_t parameter) = 0;
};

} // namespace VFM
