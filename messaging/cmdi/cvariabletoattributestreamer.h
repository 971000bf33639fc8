#pragma once

#include "trace/seri/cscontext.h"
#include "trace/seri/iinputstreamer.h"

#include <string>

namespace CMDI {

class ICmd;

// Fills bound attributes of one command from its session's variables: the
// bound attribute reads itself from this streamer, which hands it the
// variable's value converted to the attribute's type.
class CVariableToAttributeStreamer : public SERI::IInputStreamer {
public:
    explicit CVariableToAttributeStreamer(ICmd& command);

    // The binding names the variable by its alias.
    void readSimpleAttribute(SERI::ISimpleAttribute& binding) override;

    const std::string& getErrorText() const { return mErrorText; }
    bool isValueSet() const { return mValueSet; }

    void endAttributes() override {}
    SERI::ISerContext& beginAttributes() override { return mSink; }
    std::int32_t getPosition() override { return 0; }
    bool isGood() override { return true; }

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
    void readComplexAttribute(SERI::CComplexAttribute& attribute) override;
    void readCollection(SERI::ICollectionAttribute& collection) override;
    void readObject(SERI::IComplexType& object) override;
    std::int32_t readRaw(char* buffer, std::int32_t length) override;

    // D toward zero in the 32-bit (and 64-bit) range; values beyond it are
    // clamped, not-a-number gives 0.
    static std::int32_t toInt32(double value);
    static std::int64_t toInt64(double value);

private:
    void unsupported(const char* what);

    std::string mErrorText;
    bool mValueSet = false;
    double mValue = 0.0;
    ICmd& mCommand;
    SERI::CSContext mSink;
};

} // namespace CMDI
