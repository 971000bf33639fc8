#pragma once

#include "links/adx/ccmdbase.h"

#include <cstdint>
#include <string>

namespace ADX {

class CADXParamHandler;

// "ChangeParameter": "Id" (4 bytes) and "Value" (text). The request is only
// posted; whether the parameter's owner takes it is not answered. An id
// without a definition is refused as one of the wrong length, a value the
// parameter cannot hold with a code of its own.
class CCmdChangeParameter : public CCmdBase {
public:
    static constexpr std::uint32_t kBadIdLength = 5;
    static constexpr std::uint32_t kBadValue = 6;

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
