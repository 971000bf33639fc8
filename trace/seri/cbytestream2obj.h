#pragma once

#include "trace/seri/cstreamerbase.h"

namespace SERI {

// Reads objects back from the byte stream. Wrong data gives state 3 with a
// trace naming the position, a read that comes up short state 2; neither
// asserts. Reaching the end of the data is no failure.
class CByteStream2Obj : public CInputStreamerBase {
public:
    CByteStream2Obj(BTI::ITypedReader* reader, TDeferredList* deferred = nullptr);

    void seek(std::int32_t position) override;

    void readChar(char* value) override;
    void readByteArray(BTI::CByteArray* value) override;
    void readFloat(float* value) override;
    void readUShort(std::uint16_t* value) override;
    void readULong(std::uint32_t* value) override;
    void readString(std::string* value) override;
    void readShort(std::int16_t* value) override;
    void readLong(std::int32_t* value) override;
    void readDouble(double* value) override;
    void readUChar(unsigned char* value) override;
    void readBool(bool* value) override;
    void readComplexAttribute(CComplexAttribute& attribute) override;
    void readCollection(ICollectionAttribute& collection) override;
    void readSimpleAttribute(ISimpleAttribute& attribute) override;
    void readObject(IComplexType& object) override;
    std::int32_t readRaw(char* buffer, std::int32_t length) override;

private:
    void readerError(const char* what, const char* name);
    // A typed read; one that finds the reader failed, or leaves it so,
    // fails the stream.
    template <class T, class F> void typedRead(T* value, F read);
    // State 2, or within a collection state 3: its count promised items the
    // data does not hold.
    void readerFailed();

    // Deeper than any class nests: only bad data goes there.
    static constexpr int MAX_NESTING = 100;

    int mNesting = 0;
    // The innermost collection whose items are being read, or none.
    const char* mCollection = nullptr;
};

} // namespace SERI
