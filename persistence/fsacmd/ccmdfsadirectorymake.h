#pragma once

// The file-system script commands. Their paths go through the file-access
// factory, which keeps them inside the system's folders.

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace FSACmd {

// Makes the folder Path (its parent must exist).
class CCmdFSADirectoryMake : public CMDI::CTypedCmd<CCmdFSADirectoryMake> {
public:
    ZEL_COMMAND(CCmdFSADirectoryMake)

    static auto attributes() { return std::make_tuple(CMDI::attribute("Path", &CCmdFSADirectoryMake::mPath)); }

    void doExecute() override;

    std::string mPath;
};

// Traces one line per entry of the folder Path: "<name>[ (Folder)] <size>".
class CCmdFSAListDirectory : public CMDI::CTypedCmd<CCmdFSAListDirectory> {
public:
    ZEL_COMMAND(CCmdFSAListDirectory)

    static auto attributes() { return std::make_tuple(CMDI::attribute("Path", &CCmdFSAListDirectory::mPath)); }

    void doExecute() override;

    std::string mPath;
};

// Writes the low byte of each Data value into the file Path, in blocks of
// 4096 bytes. Truncate false writes over the start of an existing file.
// Flash means nothing on the PC.
class CCmdFSAWriteFile : public CMDI::CTypedCmd<CCmdFSAWriteFile> {
public:
    ZEL_COMMAND(CCmdFSAWriteFile)

    static constexpr std::size_t kBlockSize = 4096;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Path", &CCmdFSAWriteFile::mPath),
            CMDI::attribute("Flash", &CCmdFSAWriteFile::mFlash), CMDI::attribute("Data", &CCmdFSAWriteFile::mData),
            CMDI::optionalAttribute("Truncate", &CCmdFSAWriteFile::mTruncate, true));
    }

    void doExecute() override;

    std::string mPath;
    bool mFlash = true;
    std::vector<std::int32_t> mData;
    bool mTruncate = true;
};

// Sets the variables TotalSpace and FreeSpace to the bytes of the data
// folder's disk.
class CCmdFSAGetSpaceInfo : public CMDI::CTypedCmd<CCmdFSAGetSpaceInfo> {
public:
    ZEL_COMMAND(CCmdFSAGetSpaceInfo)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TotalSpace", &CCmdFSAGetSpaceInfo::mTotalSpace),
            CMDI::attribute("FreeSpace", &CCmdFSAGetSpaceInfo::mFreeSpace));
    }

    void doExecute() override;

    std::string mTotalSpace;
    std::string mFreeSpace;
};

} // namespace FSACmd
