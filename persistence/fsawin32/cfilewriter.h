#pragma once

#include "persistence/fsai/iwriter.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace FSAWin32 {

// A file opened for binary writing. A writer that replaces the file
// (truncate) writes a temporary file beside it and renames it over the old
// one when it is closed with every write good, so that a failure half-way
// leaves the previous contents in place. Without truncate the file is
// changed in place, and made when missing.
class CFileWriter : public FSAI::IWriter {
public:
    // A private file (truncate only) is readable and writable by its owner
    // alone, whatever the old file's mode was.
    CFileWriter(const std::string& path, bool truncate, bool privateFile = false);
    ~CFileWriter() override;
    CFileWriter(const CFileWriter&) = delete;
    CFileWriter& operator=(const CFileWriter&) = delete;

    std::int32_t tell() override;
    bool isGood() const override { return mGood; }
    bool seek(std::int32_t offset, int origin) override;
    std::int32_t write(const void* data, std::int32_t count) override;

private:
    bool openReplacement(const std::filesystem::path& target, bool privateFile);

    std::FILE* mFile = nullptr;
    bool mGood = false;
    // Set once any write or seek failed: the replacement is not committed.
    bool mFailed = false;
    std::filesystem::path mTarget;
    std::filesystem::path mTemporary;
};

} // namespace FSAWin32
