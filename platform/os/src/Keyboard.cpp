/*
 * Keeps one process-wide flag for the control key, which threads may set and read without a lock.
 */
#include "platform/os/Keyboard.h"

#include <atomic>

namespace platform::os {

namespace {
    std::atomic<bool> gControlKeyHeld { false };
} // namespace

bool isControlKeyHeld() { return gControlKeyHeld.load(std::memory_order_acquire); }

void setControlKeyHeld(bool held) { gControlKeyHeld.store(held, std::memory_order_release); }

} // namespace platform::os
