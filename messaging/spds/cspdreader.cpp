#include "messaging/spds/cspdreader.h"

namespace SPDS {

CSpdReader::CSpdReader() = default;
CSpdReader::~CSpdReader() = default;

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
