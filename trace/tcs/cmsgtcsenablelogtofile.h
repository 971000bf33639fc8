#pragma once

#include "messaging/msgi/ctypedmessage.h"

namespace TCS {

// Switches the collection of trace log file lines on or off.
class CMsgTCSEnableLogToFile : public MSGI::CTypedMessage<CMsgTCSEnableLogToFile> {
public:
    ZEL_MESSAGE(CMsgTCSEnableLogToFile)
    static auto attributes() { return std::make_tuple(MSGI::attribute("Enable", &CMsgTCSEnableLogToFile::mEnable)); }
    bool mEnable = false;
};

} // namespace TCS
