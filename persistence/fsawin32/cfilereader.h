#pragma once

#include "persistence/fsai/ireader.h"

#include <cstdio>
#include <string>

namespace FSAWin32 {

// A file opened for binary reading. The good flag holds the outcome of the
// last operation; a read that runs into the end of the file is not good.
class CFileReader : public FSAI::IReader {
public:
    explicit CFileReader(const std::string& path);
    ~CFileReader() override;
    CFileReader(const CFileReader&) = delete;
    CFileReader& operator=(const CFileReader&) = delete;

    std::int32_t tell() override;
    bool isGood() const override { return mGood; }
    std::int32_t read(void* buffer, std::int32_t count) override;
    bool seek(std::int32_t offset, int origin) override;

private:
    std::FILE* mFile = nullptr;
    bool mGood = false;
};

} // namespace FSAWin32
