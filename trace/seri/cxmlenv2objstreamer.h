#pragma once

#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace BTI {
class ITypedReader;
}

namespace SERI {

class CXMLENVElement;
class CXMLENVParser;

// Reads objects from a parsed compact-XML tree. Members are looked up by
// name among the children of the element being read, in any order and any
// letter case; an element once taken is not found again. The XML form of
// CObj2XMLStreamer ("TYPE", "SIZE", quoted strings) is read as well.
class CXMLENV2ObjStreamer : public IInputStreamer, public ISerContext {
public:
    // Reads a tree that the caller parsed and keeps.
    explicit CXMLENV2ObjStreamer(CXMLENVElement* root, TDeferredList* deferred = nullptr);
    // Parses the whole reader first.
    explicit CXMLENV2ObjStreamer(BTI::ITypedReader* reader, TDeferredList* deferred = nullptr);
    ~CXMLENV2ObjStreamer() override;

    // Streamer.
    void endAttributes() override {}
    ISerContext& beginAttributes() override { return *this; }
    std::int32_t getPosition() override { return 0; }
    bool isGood() override { return getState() == eGood; }
    void seek(std::int32_t) override {}
    TDeferredList* getDeferredList() override { return mDeferred; }
    bool isAtEnd() override { return false; }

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

    // Sink.
    int getForm() const override { return mForm; }
    bool hasElement(const char* name) override;
    void addObject(IComplexType& object) override { streamObject(object); }
    void addCollection(ICollectionAttribute& collection) override { streamCollection(collection); }
    void addComplexAttribute(CComplexAttribute& attribute) override { streamComplexAttribute(attribute); }
    void addSimpleAttribute(ISimpleAttribute& attribute) override { streamSimpleAttribute(attribute); }

    // The string an element's text stands for: a quoted text loses its
    // quotes and backslashes; other text has its entity references decoded.
    static std::string decodeString(const std::string& text);

private:
    void start(CXMLENVElement* root);
    bool readFirstChar(char& value);
    CXMLENVElement* current() const { return mStack.empty() ? nullptr : mStack.back(); }
    CXMLENVElement* findChild(CXMLENVElement* parent, const std::string& name, bool consume) const;
    // The element whose text is the next value.
    CXMLENVElement* valueElement();
    CXMLENVElement* peekValueElement() const;
    void failed(const std::string& text);
    // Scans the value text; a text that does not convert is a format error.
    template <class T> bool scanValue(const char* pattern, T& value);
    bool isHex(const std::string& text) const;
    std::int32_t splitValue(CXMLENVElement& element);

    int mForm = 0;
    std::unique_ptr<CXMLENVParser> mParser;
    TDeferredList* mDeferred;
    CXMLENVElement* mRoot = nullptr;
    std::vector<CXMLENVElement*> mStack;
};

} // namespace SERI
