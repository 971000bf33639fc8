#pragma once

#include "frame/bti/itypedwriter.h"
#include "frame/mmu/cgenericrcptr.h"
#include "trace/seri/cscontext.h"
#include "trace/seri/ioutputstreamer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace SERI {

// Writes an object into a file in the form its name asks for: a name
// ending in "xml" compact XML inside a "root" element, "txt" the string
// form, anything else the byte stream.
class CTextFileOutput : public IOutputStreamer {
public:
    enum EForm : int {
        eByName = 0,
        eStringForm = 1,
        eCompactXml = 2,
        eByteStream = 3,
    };
    using TWriterPtr = MMU::CGenericRCPtr<BTI::ITypedWriter>;

    CTextFileOutput(const std::string& fileName, int form = eByName);
    CTextFileOutput(int drive, const std::string& fileName, int form = eByName);
    // Into a writer that is already open; asserts that it is set and good.
    CTextFileOutput(const TWriterPtr& writer, int form);
    ~CTextFileOutput() override;

    // The form a file name asks for.
    static int formOf(const std::string& fileName);
    int getForm() const { return mForm; }

    // The inner streamer's state; 2 when the file could not be opened.
    int getState() const override;
    bool isGood() override;
    void addDeferred(IReference* reference) override;
    TDeferredList* getDeferredList() override { return &mDeferred; }
    void endAttributes() override;
    ISerContext& beginAttributes() override;
    std::int32_t getPosition() override;
    void seek(std::int32_t position) override;
    void flush() override;

    void writeFixedPoint(std::int32_t raw) override;
    void writeChar(char value) override;
    void writeByteArray(const BTI::CByteArray& value) override;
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
    void writeInPlace(IComplexType& object) override;
    void writeSimpleAttribute(ISimpleAttribute& attribute) override;
    void writeCollection(ICollectionAttribute& collection) override;
    void writeObject(IComplexType& object) override;
    void writeRawText(const char* text, std::int32_t length) override;

private:
    void open(int drive, const std::string& fileName);
    void createInner();
    bool hasInner() const;

    int mForm;
    TWriterPtr mFile;
    std::unique_ptr<IOutputStreamer> mInner;
    TDeferredList mDeferred;
    // Handed out while there is no inner streamer.
    CSContext mIdleSink;
};

} // namespace SERI
