#pragma once

#include <cstdint>

namespace UIF {

// The reader of an encoded image that the bitmap stream factory opens by
// name; whoever it is handed to owns it.
class IUIFStreamReader {
public:
    virtual ~IUIFStreamReader() = default;
    // Total byte count.
    virtual std::uint32_t getSize() = 0;
    // "png", "gif" or "bmp".
    virtual const char* getType() = 0;
    // Bytes read; 0 at the end or on failure.
    virtual std::uint32_t read(void* buffer, std::uint32_t count) = 0;
};

} // namespace UIF
