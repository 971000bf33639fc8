#include "messaging/spds/cspdreader.h"

#include <mutex>
#include <utility>

namespace SPDS {

namespace {

// Payload buffers of readers that are gone. A few are kept, none larger
// than a datagram of a few frames: a rare large datagram gives its room
// back to the heap.
class CSpareBuffers {
public:
    static constexpr std::size_t kKept = 16;
    static constexpr std::size_t kLargestKept = 64 * 1024;

    CSpareBuffers() { buffers_.reserve(kKept); }

    std::vector<std::uint8_t> take()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (buffers_.empty())
            return {};
        std::vector<std::uint8_t> buffer = std::move(buffers_.back());
        buffers_.pop_back();
        return buffer;
    }

    void give(std::vector<std::uint8_t>&& buffer)
    {
        if (buffer.capacity() == 0 || buffer.capacity() > kLargestKept)
            return;
        buffer.clear();
        std::lock_guard<std::mutex> lock(mutex_);
        if (buffers_.size() < kKept)
            buffers_.push_back(std::move(buffer));
    }

private:
    std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> buffers_;
};

// Made on first use and never destroyed: a user may drop its last reader
// during the exit.
CSpareBuffers& spareBuffers()
{
    static CSpareBuffers* spares = new CSpareBuffers();
    return *spares;
}

} // namespace

CSpdReader::CSpdReader()
    : payload_(spareBuffers().take())
{
}

CSpdReader::~CSpdReader()
{
    spareBuffers().give(std::move(payload_));
}

void CSpdReader::append(const std::uint8_t* data, std::uint32_t count)
{
    payload_.insert(payload_.end(), data, data + count);
    if (!payload_.empty())
        reader_.setBuffer(payload_.data(), static_cast<std::int32_t>(payload_.size()));
}

std::uint32_t CSpdReader::getPosition()
{
    return reader_.getPosition();
}

bool CSpdReader::isAtEnd()
{
    return reader_.isAtEnd();
}

bool CSpdReader::isGood()
{
    return !payload_.empty() && reader_.isGood();
}

BTI::ITypedReader& CSpdReader::readUChar(std::uint8_t& value)
{
    reader_.readUChar(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readByteArray(BTI::CByteArray& value)
{
    reader_.readByteArray(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readUShort(std::uint16_t& value)
{
    reader_.readUShort(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readULong(std::uint32_t& value)
{
    reader_.readULong(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readString(std::string& value)
{
    reader_.readString(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readShort(std::int16_t& value)
{
    reader_.readShort(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readLong(std::int32_t& value)
{
    reader_.readLong(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readFloat(float& value)
{
    reader_.readFloat(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readDouble(double& value)
{
    reader_.readDouble(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readChar(char& value)
{
    reader_.readChar(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readBool(bool& value)
{
    reader_.readBool(value);
    return *this;
}

std::uint32_t CSpdReader::readBlock(void* buffer, std::uint32_t count)
{
    return reader_.readBlock(buffer, count);
}

std::uint32_t CSpdReader::readBytes(void* buffer, std::uint32_t count)
{
    return reader_.readBytes(buffer, count);
}

void CSpdReader::setPosition(std::uint32_t position)
{
    reader_.setPosition(position);
}

} // namespace SPDS
