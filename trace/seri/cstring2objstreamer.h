#pragma once

#include "trace/seri/cscontext.h"
#include "trace/seri/iinputstreamer.h"

#include <cstdint>
#include <string>

namespace BTI {
class ITypedReader;
}

namespace SERI {

// Reads the plain-text form that CObj2StringStreamer writes, member by
// member in describe order. A line whose name is not the expected one is a
// format error.
class CString2ObjStreamer : public IInputStreamer {
public:
    explicit CString2ObjStreamer(BTI::ITypedReader* reader, TDeferredList* deferred = nullptr);
    ~CString2ObjStreamer() override;

    void endAttributes() override {}
    ISerContext& beginAttributes() override { return m_sink; }
    std::int32_t getPosition() override;
    // The state and the reader; the text reader is not good at the end of
    // the text either, so callers test getState for the result.
    bool isGood() override;
    void seek(std::int32_t position) override;
    TDeferredList* getDeferredList() override { return m_deferred; }
    bool isAtEnd() override;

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
    bool readerGood() const;
    bool skipBlanks(char& c);
    bool nameTest(const std::string& name);
    void nameUpToEquals(const std::string& name);
    void formatError();
    // A typed read that left the reader failed where it stood did not find
    // its value: a format error.
    template <class F>
    void typedRead(F read);

    static constexpr int MAX_NESTING = 100;

    CSContext m_sink;
    TDeferredList* m_deferred;
    BTI::ITypedReader* m_reader;
    int m_nesting = 0;
};

} // namespace SERI
