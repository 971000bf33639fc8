#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <string>

namespace EMMCmd {

// One entry of the module-parameter list: where the module keeps the value
// of a parameter and how many bytes it answers for a read.
class CEepromParameter : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                         public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "EMMCmdEepromParameter";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::int32_t getId() const { return mId; }
    const std::string& getType() const { return mType; }
    std::uint32_t getDataLength() const { return mDataLength; }

    // The EEPROM address in the module; its low byte is the address byte.
    std::int32_t mId = 0;
    std::string mType;
    std::uint32_t mDataLength = 0;

private:
    std::uint16_t mObjectId = 1;
};

} // namespace EMMCmd
