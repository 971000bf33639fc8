#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <string>

namespace TCS {

// Appends the collected lines of a file name (every name when empty) to
// the file under the prefix.
class CMsgTCSAppendLogToFile : public MSGI::CTypedMessage<CMsgTCSAppendLogToFile> {
public:
    ZEL_MESSAGE(CMsgTCSAppendLogToFile)
    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("FilePrefix", &CMsgTCSAppendLogToFile::mFilePrefix),
            MSGI::attribute("FileName", &CMsgTCSAppendLogToFile::mFileName));
    }
    std::string mFilePrefix;
    std::string mFileName;
};

} // namespace TCS
