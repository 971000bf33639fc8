#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <string>

namespace TCS {

// Writes the collected lines of a file name (every name when empty) into a
// new file under the prefix.
class CMsgTCSWriteLogToFile : public MSGI::CTypedMessage<CMsgTCSWriteLogToFile> {
public:
    ZEL_MESSAGE(CMsgTCSWriteLogToFile)
    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("FilePrefix", &CMsgTCSWriteLogToFile::mFilePrefix),
            MSGI::attribute("FileName", &CMsgTCSWriteLogToFile::mFileName));
    }
    std::string mFilePrefix;
    std::string mFileName;
};

} // namespace TCS
