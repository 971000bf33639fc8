#pragma once

#include <cstdint>

namespace FSAI {

// A file opened for binary reading; the destructor closes it.
class IReader {
public:
    virtual ~IReader() = default;
    // Position, -1 on failure.
    virtual std::int32_t tell() = 0;
    // Outcome of the last operation.
    virtual bool isGood() const = 0;
    // Bytes read.
    virtual std::int32_t read(void* buffer, std::int32_t count) = 0;
    // origin as SEEK_SET, SEEK_CUR, SEEK_END.
    virtual bool seek(std::int32_t offset, int origin) = 0;
};

} // namespace FSAI
