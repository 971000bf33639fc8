#pragma once

#include "trace/seri/cstreamerbase.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/cxmlreadercontext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SERI {

// Reads objects from the XML form that CObj2XMLStreamer writes, strictly in
// the order the objects describe their attributes, through a text reader
// (a CStringBufferReader in practice). An element that is not at the
// expected place is missing: the reader is put back, and for a required
// member the read ends with a format error.
class CXML2ObjStreamer : public CInputStreamerBase {
public:
    explicit CXML2ObjStreamer(BTI::ITypedReader* reader, TDeferredList* deferred = nullptr);
    ~CXML2ObjStreamer() override;

    void endAttributes() override;
    ISerContext& beginAttributes() override;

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
    void transferError();
    CXmlReaderContext* current() const;
    // The open tag of the current tag name, made the current element. When
    // it is missing the read fails (the reader is put back while it is still
    // readable) and the result is false.
    bool openTag(CUtilities::TXmlAttributes& attributes, bool& selfClosing);
    bool endTag();

    std::vector<std::unique_ptr<CXmlReaderContext>> mContexts;
    std::string mCurrentTag;
};

} // namespace SERI
