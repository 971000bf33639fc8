#pragma once

#include "trace/seri/cscontext.h"
#include "trace/seri/ioutputstreamer.h"

#include <string>

namespace CMDI {

class ICmd;

// Copies bound attributes (of a received message) into the session
// variables their aliases name: the attribute writes itself to this
// streamer, which converts the value to a double and sets the variable.
class CAttributeToVariableStreamer : public SERI::IOutputStreamer {
public:
    explicit CAttributeToVariableStreamer(ICmd& command);

    void writeSimpleAttribute(SERI::ISimpleAttribute& binding) override;

    const std::string& getErrorText() const { return mErrorText; }
    bool isValueSet() const { return mValueSet; }

    void endAttributes() override {}
    SERI::ISerContext& beginAttributes() override { return mSink; }
    std::int32_t getPosition() override { return 0; }
    bool isGood() override { return true; }
    void flush() override {}

    void writeFixedPoint(std::int32_t raw) override;
    void writeChar(char value) override;
    void writeByteArray(const BTI::CByteArray& value) override;
    void writeBool(bool value) override;
    void writeUChar(unsigned char value) override;
    void writeComplexAttribute(SERI::CComplexAttribute& attribute) override;
    void writeString(const std::string& value) override;
    void writeDouble(double value) override;
    void writeFloat(float value) override;
    void writeLong(std::int32_t value) override;
    void writeULong(std::uint32_t value) override;
    void writeShort(std::int16_t value) override;
    void writeUShort(std::uint16_t value) override;
    void writeCollection(SERI::ICollectionAttribute& collection) override;
    void writeObject(SERI::IComplexType& object) override;
    void writeRawText(const char*, std::int32_t) override {}

private:
    void set(double value);
    void unsupported(const char* what);

    std::string mErrorText;
    bool mValueSet = false;
    std::string mVariableName;
    ICmd& mCommand;
    SERI::CSContext mSink;
};

} // namespace CMDI
