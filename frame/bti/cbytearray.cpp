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
    auto* data = static_cast<std::uint8_t*>(::operator new(size, std::nothrow));
    ZEL_ASSERT(data != nullptr);
    return data;
}

} // namespace

CByteArray::CByteArray(std::uint32_t size)
{
    allocate(size);
}

CByteArray::CByteArray(const CByteArray& other)
{
    *this = other;
}

CByteArray& CByteArray::operator=(const CByteArray& other)
{
    if (this == &other)
        return *this;
    allocate(other.length_);
    if (data_ != nullptr)
        std::memcpy(data_, other.data_, length_);
    return *this;
}

CByteArray::~CByteArray()
{
    free();
}

void CByteArray::allocate(std::uint32_t size)
{
    free();
    data_ = allocateBytes(size);
    length_ = data_ != nullptr ? size : 0;
}

void CByteArray::assign(std::uint8_t* data, std::uint32_t length)
{
    if (data == data_) {
        length_ = data != nullptr ? length : 0;
        return;
    }
    free();
    data_ = data;
    length_ = data != nullptr ? length : 0;
}

std::uint8_t* CByteArray::release()
{
    std::uint8_t* data = data_;
    data_ = nullptr;
    length_ = 0;
    return data;
}

bool CByteArray::operator==(const CByteArray& other) const
{
    if (length_ != other.length_)
        return false;
    return length_ == 0 || std::memcmp(data_, other.data_, length_) == 0;
}

void CByteArray::free()
{
    ::operator delete(data_);
    data_ = nullptr;
    length_ = 0;
}

} // namespace BTI
