#pragma once

#include <cstdint>

namespace BTI {

// An owned block of bytes; null data when empty. The data comes from and goes
// back to the global allocator.
class CByteArray {
public:
    CByteArray() = default;
    explicit CByteArray(std::uint32_t size);
    CByteArray(const CByteArray& other);
    CByteArray& operator=(const CByteArray& other);
    ~CByteArray();

    // Frees the current data and allocates size bytes; old contents are lost.
    void allocate(std::uint32_t size);
    // Frees the current data and takes ownership of data (from the global
    // allocator, ::operator new).
    void assign(std::uint8_t* data, std::uint32_t length);
    // Hands the data to the caller; the array is left empty.
    std::uint8_t* release();

    std::uint8_t* getData() { return mData; }
    const std::uint8_t* getData() const { return mData; }
    std::uint32_t getLength() const { return mLength; }

    bool operator==(const CByteArray& other) const;

private:
    void free();

    std::uint8_t* mData = nullptr;
    std::uint32_t mLength = 0;
};

} // namespace BTI
