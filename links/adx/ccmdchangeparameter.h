#pragma once

#include "links/adx/ccmdbase.h"

#include <cstdint>
#include <string>

namespace ADX {

class CADXParamHandler;

// "ChangeParameter": "Id" (4 bytes) and "Value" (text). The request is only
// posted; whether the parameter's owner takes it is not answered.
class CCmdChangeParameter : public CCmdBase {
public:
    static constexpr std::uint32_t kBadIdLength = 5;

    CCmdChangeParameter(const CADXInputStreamPtr& stream, std::uint32_t blockLength, CADXParamHandler* handler);
    bool execute() override;
    const char* getName() const override { return "ChangeParameter"; }
    std::string getStatus() override;

    bool isParsed() const { return mParsed; }
    std::uint32_t getParameterId() const { return mParameterId; }
    const std::string& getValue() const { return mValue; }

protected:
    bool readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength) override;

private:
    bool mParsed = false;
    std::uint32_t mParameterId = 0;
    std::string mValue;
    bool mExecuted = false;
    CADXParamHandler* mParamHandler;
    bool mBadId = false;
};

} // namespace ADX
