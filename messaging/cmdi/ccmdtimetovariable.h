#pragma once

#include "frame/ossi/iosservicemgr.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/msgi/cmsgvalue.h"

#include <cstdint>
#include <string>

namespace CMDI {

// Sets the variable Name to the milliseconds since the script started
// (since prepare).
class CCmdTimeToVariable : public CTypedCmd<CCmdTimeToVariable> {
public:
    ZEL_COMMAND(CCmdTimeToVariable)

    static auto attributes() { return std::make_tuple(attribute("Name", &CCmdTimeToVariable::mName)); }

    void prepare() override;
    void doExecute() override;

    std::string mName;

private:
    OSSI::CTimeStamp mStart;
    OSSI::CTimeStamp mNow;
    bool mStarted = false;
};

// Sends the variable Name as a MSGI::CMsgValue, whether anyone listens or
// not.
class CCmdSendVariable : public CTypedCmd<CCmdSendVariable> {
public:
    ZEL_COMMAND(CCmdSendVariable)

    static auto attributes() { return std::make_tuple(attribute("Name", &CCmdSendVariable::mName)); }

    void doExecute() override;

    std::string mName;

private:
    MSGI::CMsgValue::CMsgValueSender mSender;
};

} // namespace CMDI
