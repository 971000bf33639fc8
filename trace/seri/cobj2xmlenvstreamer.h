#pragma once

#include "trace/seri/cstreamerbase.h"
#include "trace/seri/isercontext.h"

#include <cstdint>
#include <string>

namespace SERI {

// Writes objects in the compact XML form of the program's ".xml" files:
// complex attributes name their class in "v", empty ones are left out,
// simple collection items are "e" elements. Strings are element text with
// "&", "<" and ">" (and blanks or a quote that would open the text) written
// as entity references, so that they read back unchanged.
class CObj2XMLENVStreamer : public COutputStreamerBase, public ISerContext {
public:
    explicit CObj2XMLENVStreamer(BTI::ITypedWriter* writer, TDeferredList* deferred = nullptr);
    ~CObj2XMLENVStreamer() override;

    // Streamer.
    ISerContext& beginAttributes() override { return *this; }

    void writeChar(char value) override;
    void writeBool(bool value) override;
    void writeUChar(unsigned char value) override;
    void writeComplexAttribute(CComplexAttribute& attribute) override;
    void writeString(const std::string& value) override;
    void writeDouble(double value) override;
    void writeFloat(float value) override;
    void writeLong(std::int32_t value) override;
    void writeULong(std::uint32_t value) override;
    void writeShort(std::int16_t value) override;
    void writeUShort(std::uint16_t value) override;
    void writeSimpleAttribute(ISimpleAttribute& attribute) override;
    void writeCollection(ICollectionAttribute& collection) override;
    void writeObject(IComplexType& object) override;
    void writeRawText(const char* text, std::int32_t length) override;

    // Sink.
    int getForm() const override { return 2; }
    bool hasElement(const char*) override { return false; }
    void addObject(IComplexType& object) override { streamObject(object); }
    void addCollection(ICollectionAttribute& collection) override { streamCollection(collection); }
    void addComplexAttribute(CComplexAttribute& attribute) override { streamComplexAttribute(attribute); }
    void addSimpleAttribute(ISimpleAttribute& attribute) override { streamSimpleAttribute(attribute); }

    // The element text of a string: entity references for "&", "<", ">",
    // for leading blanks and for a leading quote.
    static std::string escapeText(const std::string& text);

private:
    // Frames a value that stands outside a simple attribute as "<e>...</e>".
    void beginValue();
    void endValue();
    // One typed value between its framing.
    template <class Write> void writeFramed(Write write);

    std::int32_t mDepth = 0;
    bool mInValue = false;
    bool mFramed = false;
};

} // namespace SERI
