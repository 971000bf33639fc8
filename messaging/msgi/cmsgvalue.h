#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <string>

namespace MSGI {

// A named value for any component that listens (a script sends its
// variables with it).
class CMsgValue : public CTypedMessage<CMsgValue> {
public:
    ZEL_MESSAGE(CMsgValue)

    static auto attributes()
    {
        return std::make_tuple(attribute("Name", &CMsgValue::mName), attribute("Value", &CMsgValue::mValue));
    }

    CMsgValue() = default;

    const std::string& getName() const { return mName; }
    double getValue() const { return mValue; }

private:
    std::string mName;
    double mValue = 0.0;
};

} // namespace MSGI
