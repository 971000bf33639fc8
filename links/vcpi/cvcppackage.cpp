#include "links/vcpi/cvcppackage.h"

namespace VCPI {

CVCPPackage::CVCPPackage(std::string bytes)
    : mBytes(std::move(bytes))
{
}

void CVCPPackage::addRef() { mCount.fetch_add(1, std::memory_order_relaxed); }

void CVCPPackage::release()
{
    if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

bool CVCPPackage::isValid() const { return mBytes.size() > 3 && at(0) == kStartByte && (at(1) >> 5) <= 1; }

bool CVCPPackage::isSmallHeader() const { return isValid() && (at(1) & 0x60) == 0; }

std::int32_t CVCPPackage::getProtocolId() const { return isValid() ? at(1) & 0x1F : -1; }

std::int32_t CVCPPackage::getPayloadLength() const { return isValid() ? at(2) * 128 + at(3) : -1; }

std::int32_t CVCPPackage::getSource() const
{
    return isValid() && mBytes.size() >= kExtendedHeaderSize ? at(4) * 128 + at(5) : -1;
}

std::int32_t CVCPPackage::getDestination() const
{
    return isValid() && mBytes.size() >= kExtendedHeaderSize ? at(6) * 128 + at(7) : -1;
}

std::uint8_t CVCPPackage::getPayloadByte(std::int32_t index) const
{
    if (!isValid() || index < 0)
        return 0;
    const std::size_t offset
        = static_cast<std::size_t>(index) + (isSmallHeader() ? kSmallHeaderSize : kExtendedHeaderSize);
    // Callers stay below the payload length, which the bytes need not hold.
    return offset < mBytes.size() ? at(offset) : 0;
}

} // namespace VCPI
