#pragma once

#include "trace/seri/istreamer.h"

#include <cstdint>
#include <string>

namespace BTI {
class CByteArray;
}

namespace SERI {

// The reading side of every form. Each typed read fills the value it is
// given and leaves it unchanged when the data has none.
class IInputStreamer : public IStreamer {
public:
    void streamInPlace(IComplexType& object) override;
    void streamComplexAttribute(CComplexAttribute& attribute) override;
    void streamCollection(ICollectionAttribute& collection) override;
    void streamObject(IComplexType& object) override;
    void streamSimpleAttribute(ISimpleAttribute& attribute) override;

    // Creates and reads the targets of the deferred references.
    bool resolveDeferred() override;
    virtual bool isAtEnd() { return false; }

    // Read as a double and stored as double * 2048 truncated toward zero.
    virtual void readFixedPoint(std::int32_t* raw);
    virtual void readChar(char* value) = 0;
    virtual void readByteArray(BTI::CByteArray* value) = 0;
    virtual void readFloat(float* value) = 0;
    virtual void readUShort(std::uint16_t* value) = 0;
    virtual void readULong(std::uint32_t* value) = 0;
    virtual void readString(std::string* value) = 0;
    virtual void readShort(std::int16_t* value) = 0;
    virtual void readLong(std::int32_t* value) = 0;
    virtual void readDouble(double* value) = 0;
    virtual void readUChar(unsigned char* value) = 0;
    virtual void readBool(bool* value) = 0;
    virtual void readComplexAttribute(CComplexAttribute& attribute) = 0;
    virtual void readCollection(ICollectionAttribute& collection) = 0;
    virtual void readSimpleAttribute(ISimpleAttribute& attribute) = 0;
    virtual void readObject(IComplexType& object) = 0;
    virtual void readInPlace(IComplexType& object);
    virtual std::int32_t readRaw(char* buffer, std::int32_t length) = 0;
};

} // namespace SERI
