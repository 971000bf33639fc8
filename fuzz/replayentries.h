#pragma once

#include <cstddef>
#include <cstdint>

// A fuzz target's entry point under the target's name.
struct ReplayEntry {
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

extern const ReplayEntry kReplayEntries[];
extern const std::size_t kReplayEntryCount;
