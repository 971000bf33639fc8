#pragma once

#include "frame/bti/itypedreader.h"
#include "frame/mmu/cgenericrcptr.h"
#include "trace/seri/cscontext.h"
#include "trace/seri/iinputstreamer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace SERI {

// Reads an object from a file (or a container member) in the form its name
// asks for: "xml" compact XML, "txt" the string form, anything else the
// byte stream. A file that cannot be read gives state 2.
class CTextFileInput : public IInputStreamer {
public:
    using TReaderPtr = MMU::CGenericRCPtr<BTI::ITypedReader>;

    CTextFileInput(const std::string& fileName, const std::string& folder, int form = 0, int drive = 0);
    explicit CTextFileInput(const std::string& fileName, int form = 0);
    // From a reader that is already open; asserts that it is set.
    CTextFileInput(const TReaderPtr& reader, int form);
    ~CTextFileInput() override;

    int getForm() const { return mForm; }

    int getState() const override;
    bool isGood() override;
    TDeferredList* getDeferredList() override { return &mDeferred; }
    void endAttributes() override;
    ISerContext& beginAttributes() override;
    std::int32_t getPosition() override;
    void seek(std::int32_t position) override;
    bool isAtEnd() override;

    void readFixedPoint(std::int32_t* raw) override;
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
    void readInPlace(IComplexType& object) override;
    std::int32_t readRaw(char* buffer, std::int32_t length) override;

private:
    void createInner();
    bool active() const { return mInner && mInner->getState() == eGood; }

    TReaderPtr mFile;
    int mForm;
    std::unique_ptr<IInputStreamer> mInner;
    TDeferredList mDeferred;
    // Handed out while there is no inner streamer.
    CSContext mIdleSink;
};

} // namespace SERI
