/*
 * Manages one heap block as a pointer and a length that change together, so null data goes with
 * length 0. Allocating, copying and taking over another block free the old one first; release
 * gives it up without freeing.
 */
#include "frame/bti/cbytearray.h"

#include <cstring>
#include <new>

#include "frame/ossi/ossiassert.h"

namespace BTI {

namespace {

    std::uint8_t* allocateBytes(std::uint32_t size)
    {
        if (size == 0)
            return nullptr;
        // The nothrow form reports exhaustion as null instead of throwing; allocate then records
        // length 0 and the array ends up empty.
        auto* data = static_cast<std::uint8_t*>(::operator new(size, std::nothrow));
        ZEL_ASSERT(data != nullptr);
        return data;
    }

} // namespace

CByteArray::CByteArray(std::uint32_t size) { allocate(size); }

// The member initialisers have already set null and 0, so the assignment finds nothing to free.
CByteArray::CByteArray(const CByteArray& other) { *this = other; }

CByteArray& CByteArray::operator=(const CByteArray& other)
{
    // Without this test, allocate would free the source before it is copied.
    if (this == &other)
        return *this;
    allocate(other.mLength);
    if (mData != nullptr)
        std::memcpy(mData, other.mData, mLength);
    return *this;
}

CByteArray::~CByteArray() { free(); }

void CByteArray::allocate(std::uint32_t size)
{
    free();
    mData = allocateBytes(size);
    mLength = mData != nullptr ? size : 0;
}

void CByteArray::assign(std::uint8_t* data, std::uint32_t length)
{
    // Reassigning the own block only changes the length; freeing it would leave mData dangling.
    // After a 100-byte block is filled with 40 bytes, assign(getData(), 40) shortens the array
    // without a copy.
    if (data == mData) {
        mLength = data != nullptr ? length : 0;
        return;
    }
    free();
    mData = data;
    mLength = data != nullptr ? length : 0;
}

// The caller must free the block with ::operator delete, matching how it was allocated.
std::uint8_t* CByteArray::release()
{
    std::uint8_t* data = mData;
    mData = nullptr;
    mLength = 0;
    return data;
}

bool CByteArray::operator==(const CByteArray& other) const
{
    if (mLength != other.mLength)
        return false;
    // The length test keeps null pointers away from memcmp, so two empty arrays are equal.
    return mLength == 0 || std::memcmp(mData, other.mData, mLength) == 0;
}

void CByteArray::free()
{
    ::operator delete(mData);
    mData = nullptr;
    mLength = 0;
}

} // namespace BTI
