#pragma once

#include "persistence/fsai/ifileenumerator.h"
#include "persistence/pla/czipfilereader.h"
#include "trace/seri/ifilecontainer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PLA {

// One ZIP archive read through its end record and central directory. Each
// member's data are placed through its own local header. Every offset and
// length is bounded by the file; a broken directory refuses the archive,
// members with names of 128 bytes or more or larger than 64 MiB are left
// out, each with an Error trace. Names compare in lower case. Not locked:
// the handler's proxies serialise the calls.
class CZIPFileContainer : public SERI::IFileContainer {
public:
    static constexpr std::size_t kMaxNameLength = 127;
    static constexpr std::uint32_t kMaxMemberSize = 64u * 1024u * 1024u;
    static constexpr std::int32_t kEndRecordSearch = 65535;

    struct CEntry {
        CZIPFileReader::CMember member; // data offset without the archive start
        std::string name; // lower case
    };

    // A member's entry kind in listings: a read-only file.
    static constexpr std::uint32_t kEntryKind = 4;

    explicit CZIPFileContainer(const std::string& fileName);
    ~CZIPFileContainer() override = default;

    // The directory is loaded once; true when the archive could be read.
    bool openContainer();
    // Drops the directory; the next call loads it again.
    void closeContainer();
    // The uncompressed size, 0 when absent.
    std::uint32_t getEntrySize(const std::string& name);
    // Null when the directory is empty or missing. Pattern: "" all, "*x"
    // names ending in x, "x*" names beginning with x, else the name itself.
    FSAI::CFileEnumeratorPtr createEntryEnumerator(const std::string& pattern);
    // Empty when the member is absent.
    TReaderPtr openEntryReader(const std::string& name);

    void close() override { closeContainer(); }
    bool hasEntry(const std::string& name) override { return findEntry(name) != nullptr; }
    bool createEnumerator(FSAI::CFileEnumeratorPtr& enumerator, const std::string& pattern) override;
    bool openEntry(TReaderPtr& reader, const std::string& name) override;
    bool isValid() override { return openContainer(); }

    const std::string& getFileName() const { return mFileName; }

    // A listing of members.
    class CFileEnumerator : public FSAI::IFileEnumerator {
    public:
        explicit CFileEnumerator(std::vector<FSAI::CFileInfo> entries)
            : mEntries(std::move(entries))
        {
        }
        FSAI::CFileInfo getNext() override;
        bool hasMore() const override { return mPosition < mEntries.size(); }

    private:
        std::vector<FSAI::CFileInfo> mEntries;
        std::size_t mPosition = 0;
    };

private:
    bool loadDirectory();
    // Refuses the archive with an Error trace.
    bool refuse(const std::string& why);
    const CEntry* findEntry(const std::string& name);

    std::int64_t mEndRecordOffset = -1;
    std::vector<CEntry> mEntries;
    bool mLoaded = false;
    std::int64_t mArchiveStart = 0;
    std::uint16_t mEntryCount = 0;
    std::uint32_t mDirectoryOffset = 0;
    std::uint32_t mDirectorySize = 0;
    std::string mFileName;
};

} // namespace PLA
