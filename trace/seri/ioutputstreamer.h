#pragma once

#include "trace/seri/istreamer.h"

#include <cstdint>
#include <string>

namespace BTI {
class CByteArray;
}

namespace SERI {

// The writing side of every form.
class IOutputStreamer : public IStreamer {
public:
    // The entries act only while the state is 1.
    void streamInPlace(IComplexType& object) override;
    void streamComplexAttribute(CComplexAttribute& attribute) override;
    void streamCollection(ICollectionAttribute& collection) override;
    void streamObject(IComplexType& object) override;
    void streamSimpleAttribute(ISimpleAttribute& attribute) override;

    // Streams the targets of the deferred references after the object;
    // false without a deferred list.
    bool resolveDeferred() override;
    virtual void flush() = 0;

    // Fixed point travels as the double raw / 2048.
    virtual void writeFixedPoint(std::int32_t raw);
    virtual void writeChar(char value) = 0;
    virtual void writeByteArray(const BTI::CByteArray& value) = 0;
    virtual void writeBool(bool value) = 0;
    virtual void writeUChar(unsigned char value) = 0;
    virtual void writeComplexAttribute(CComplexAttribute& attribute) = 0;
    virtual void writeString(const std::string& value) = 0;
    virtual void writeDouble(double value) = 0;
    virtual void writeFloat(float value) = 0;
    virtual void writeLong(std::int32_t value) = 0;
    virtual void writeULong(std::uint32_t value) = 0;
    virtual void writeShort(std::int16_t value) = 0;
    virtual void writeUShort(std::uint16_t value) = 0;
    virtual void writeInPlace(IComplexType& object);
    virtual void writeSimpleAttribute(ISimpleAttribute& attribute) = 0;
    virtual void writeCollection(ICollectionAttribute& collection) = 0;
    virtual void writeObject(IComplexType& object) = 0;
    virtual void writeRawText(const char* text, std::int32_t length) = 0;
};

} // namespace SERI
