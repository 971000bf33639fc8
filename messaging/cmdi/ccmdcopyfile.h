#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace CMDI {

// Copies SourcePath to DestinationPath through the file access; with
// BackupNr above 0 the number goes in front of the name's last ".".
class CCmdCopyFile : public CTypedCmd<CCmdCopyFile> {
public:
    ZEL_COMMAND(CCmdCopyFile)

    static auto attributes()
    {
        return std::make_tuple(attribute("SourcePath", &CCmdCopyFile::mSourcePath),
            attribute("DestinationPath", &CCmdCopyFile::mDestinationPath),
            optionalAttribute("BackupNr", &CCmdCopyFile::mBackupNr, 0));
    }

    // The path the copy goes to.
    static std::string targetPath(const std::string& destination, std::int32_t backupNr);

    void doExecute() override;

    std::string mSourcePath;
    std::string mDestinationPath;
    std::int32_t mBackupNr = 0;
};

// Sets the variable Result to the free heap, in whole blocks of BlockSize
// bytes when that is above 1, else in bytes.
class CCmdGetFreeMemSize : public CTypedCmd<CCmdGetFreeMemSize> {
public:
    ZEL_COMMAND(CCmdGetFreeMemSize)

    static auto attributes()
    {
        return std::make_tuple(
            attribute("BlockSize", &CCmdGetFreeMemSize::mBlockSize), attribute("Result", &CCmdGetFreeMemSize::mResult));
    }

    void doExecute() override;

    std::int32_t mBlockSize = 0;
    std::string mResult;
};

} // namespace CMDI
