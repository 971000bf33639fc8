#pragma once

#include "trace/seri/cstreamerbase.h"

#include <cstdint>
#include <string>

namespace SERI {

// Reads the plain-text form that CObj2StringStreamer writes, member by
// member in describe order. A line whose name is not the expected one is a
// format error. isGood looks at the text reader only, which is not good at
// the end of the text either, so callers test getState for the result.
class CString2ObjStreamer : public CInputStreamerBase {
public:
    explicit CString2ObjStreamer(BTI::ITypedReader* reader, TDeferredList* deferred = nullptr);
    ~CString2ObjStreamer() override;

    bool isGood() override { return deviceGood(); }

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

private:
    bool skipBlanks(char& c);
    bool nameTest(const std::string& name);
    void nameUpToEquals(const std::string& name);
    // A typed read that left the reader failed where it stood did not find
    // its value: a format error.
    template <class F> void typedRead(F read);

    static constexpr int MAX_NESTING = 100;

    int mNesting = 0;
};

} // namespace SERI
