#include "persistence/pla/czipfilecontainer.h"

#include "persistence/fsai/iabstractfactory.h"
#include "persistence/pla/platrace.h"
#include "trace/seri/cutilities.h"

#include <algorithm>
#include <cstdio>

namespace PLA {

namespace {
    constexpr const char* kSource = "czipfilecontainer";
} // namespace

namespace {

    constexpr std::uint32_t kEndSignature = 0x06054B50;
    constexpr std::uint32_t kCentralSignature = 0x02014B50;
    constexpr std::uint32_t kLocalSignature = 0x04034B50;
    constexpr std::int32_t kEndRecordSize = 22;
    constexpr std::int32_t kCentralHeaderSize = 46;
    constexpr std::int32_t kLocalHeaderSize = 30;

    std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

    std::uint32_t u32(const unsigned char* p)
    {
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
            | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }

    std::string lower(std::string text)
    {
        SERI::CUtilities::toLower(text);
        return text;
    }

    // Exactly count bytes at the offset.
    bool readAt(FSAI::IReader& reader, std::int64_t offset, void* buffer, std::int32_t count)
    {
        if (offset < 0 || offset > 0x7FFFFFFF)
            return false;
        reader.seek(static_cast<std::int32_t>(offset), SEEK_SET);
        return reader.read(buffer, count) == count;
    }

    std::unique_ptr<FSAI::IReader> openArchive(const std::string& name)
    {
        FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
        ZEL_ASSERT_AS(kSource, factory != nullptr);
        if (factory == nullptr || name.empty() || !factory->exists(name))
            return nullptr;
        std::unique_ptr<FSAI::IReader> reader = factory->createReader(nullptr, name);
        if (reader == nullptr || !reader->isGood())
            return nullptr;
        return reader;
    }

} // namespace

FSAI::CFileInfo CZIPFileContainer::CFileEnumerator::getNext()
{
    if (mPosition >= mEntries.size())
        return FSAI::CFileInfo {};
    return mEntries[mPosition++];
}

CZIPFileContainer::CZIPFileContainer(const std::string& fileName)
    : mFileName(fileName)
{
}

bool CZIPFileContainer::refuse(const std::string& why)
{
    traceText(TCSI::eTraceError, "CZIPFileContainer: " + mFileName + " refused: " + why);
    mEntries.clear();
    mEntryCount = 0;
    return false;
}

bool CZIPFileContainer::openContainer()
{
    if (!mLoaded)
        mLoaded = loadDirectory();
    return mLoaded;
}

void CZIPFileContainer::closeContainer()
{
    mEntries.clear();
    mEntries.shrink_to_fit();
    mLoaded = false;
    mEntryCount = 0;
    mEndRecordOffset = -1;
}

bool CZIPFileContainer::loadDirectory()
{
    mEntries.clear();
    std::unique_ptr<FSAI::IReader> reader = openArchive(mFileName);
    if (reader == nullptr)
        return false;
    reader->seek(0, SEEK_END);
    const std::int64_t length = reader->tell();
    if (length < kEndRecordSize)
        return refuse("no end record");

    // The end record lies within the last 65535 bytes.
    const std::int32_t span = static_cast<std::int32_t>(std::min<std::int64_t>(length, kEndRecordSearch));
    std::vector<unsigned char> tail(static_cast<std::size_t>(span));
    if (!readAt(*reader, length - span, tail.data(), span))
        return refuse("unreadable");
    mEndRecordOffset = -1;
    for (std::int32_t i = span - kEndRecordSize; i >= 0; --i) {
        if (u32(&tail[static_cast<std::size_t>(i)]) == kEndSignature) {
            mEndRecordOffset = length - span + i;
            break;
        }
    }
    if (mEndRecordOffset <= 0)
        return refuse("no end record");
    const unsigned char* end = &tail[static_cast<std::size_t>(mEndRecordOffset - (length - span))];
    mEntryCount = u16(end + 8);
    mDirectorySize = u32(end + 12);
    mDirectoryOffset = u32(end + 16);
    mArchiveStart = mEndRecordOffset - static_cast<std::int64_t>(mDirectorySize) - mDirectoryOffset;
    if (u16(end + 4) != 0 || u16(end + 6) != 0)
        return refuse("spans several disks");
    if (mArchiveStart < 0)
        return refuse("central directory out of bounds");

    const std::int64_t directoryEnd = mArchiveStart + mDirectoryOffset + mDirectorySize;
    std::int64_t position = mArchiveStart + mDirectoryOffset;
    std::vector<CEntry> entries;
    entries.reserve(mEntryCount);
    for (std::uint32_t i = 0; i < mEntryCount; ++i) {
        unsigned char header[kCentralHeaderSize];
        if (position + kCentralHeaderSize > directoryEnd || !readAt(*reader, position, header, kCentralHeaderSize))
            return refuse("central directory cut short");
        if (u32(header) != kCentralSignature)
            return refuse("bad central directory signature");
        const std::uint16_t nameLength = u16(header + 28);
        const std::uint16_t extraLength = u16(header + 30);
        const std::uint16_t commentLength = u16(header + 32);
        const std::int64_t next = position + kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (next > directoryEnd)
            return refuse("central directory cut short");
        std::string name(nameLength, '\0');
        if (nameLength > 0 && !readAt(*reader, position + kCentralHeaderSize, name.data(), nameLength))
            return refuse("central directory cut short");
        position = next;

        CEntry entry;
        entry.member.method = static_cast<std::int16_t>(u16(header + 10));
        entry.member.crc = u32(header + 16);
        entry.member.compressedSize = u32(header + 20);
        entry.member.size = u32(header + 24);
        const std::uint32_t localOffset = u32(header + 42);
        if (nameLength > kMaxNameLength) {
            traceText(TCSI::eTraceError,
                "CZIPFileContainer: " + mFileName + ": member name of " + std::to_string(nameLength)
                    + " bytes skipped");
            continue;
        }
        if (entry.member.size > kMaxMemberSize) {
            traceText(TCSI::eTraceError,
                "CZIPFileContainer: " + mFileName + ": member " + name + " of " + std::to_string(entry.member.size)
                    + " bytes skipped");
            continue;
        }
        // The data follow the member's own local header.
        unsigned char local[kLocalHeaderSize];
        const std::int64_t localStart = mArchiveStart + localOffset;
        if (localStart + kLocalHeaderSize > mEndRecordOffset || !readAt(*reader, localStart, local, kLocalHeaderSize)
            || u32(local) != kLocalSignature) {
            traceText(TCSI::eTraceError,
                "CZIPFileContainer: " + mFileName + ": member " + name + " has no local header, skipped");
            continue;
        }
        const std::int64_t dataOffset
            = static_cast<std::int64_t>(localOffset) + kLocalHeaderSize + u16(local + 26) + u16(local + 28);
        const std::uint32_t stored = entry.member.method == 0 ? entry.member.size : entry.member.compressedSize;
        if (mArchiveStart + dataOffset + stored > mEndRecordOffset
            || (entry.member.method == 0 && entry.member.compressedSize != entry.member.size)) {
            traceText(TCSI::eTraceError,
                "CZIPFileContainer: " + mFileName + ": member " + name + " runs out of the archive, skipped");
            continue;
        }
        entry.member.dataOffset = static_cast<std::uint32_t>(dataOffset);
        entry.member.compressedSize = stored;
        entry.name = lower(name);
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const CEntry& a, const CEntry& b) { return a.name < b.name; });
    mEntries = std::move(entries);
    return true;
}

const CZIPFileContainer::CEntry* CZIPFileContainer::findEntry(const std::string& name)
{
    if (!openContainer())
        return nullptr;
    const std::string wanted = lower(name);
    const auto found = std::lower_bound(mEntries.begin(), mEntries.end(), wanted,
        [](const CEntry& entry, const std::string& n) { return entry.name < n; });
    return found != mEntries.end() && found->name == wanted ? &*found : nullptr;
}

std::uint32_t CZIPFileContainer::getEntrySize(const std::string& name)
{
    const CEntry* entry = findEntry(name);
    return entry != nullptr ? entry->member.size : 0;
}

FSAI::CFileEnumeratorPtr CZIPFileContainer::createEntryEnumerator(const std::string& pattern)
{
    if (!openContainer() || mEntries.empty())
        return FSAI::CFileEnumeratorPtr();
    std::string text = lower(pattern);
    const std::size_t star = text.find('*');
    enum { eEquals, eBegins, eEnds } match = eEquals;
    if (star == 0) {
        match = eEnds;
        text = text.substr(1);
    } else if (star != std::string::npos) {
        match = eBegins;
        text = text.substr(0, star);
    }
    std::vector<FSAI::CFileInfo> listed;
    for (const CEntry& entry : mEntries) {
        const std::string& name = entry.name;
        bool matches = pattern.empty();
        if (!matches && match == eEquals)
            matches = name == text;
        else if (!matches && match == eBegins)
            matches = name.compare(0, text.size(), text) == 0;
        else if (!matches)
            // A true suffix: "a.xml.xml" ends with ".xml" too.
            matches = name.size() >= text.size() && name.compare(name.size() - text.size(), text.size(), text) == 0;
        if (matches)
            listed.push_back(FSAI::CFileInfo { kEntryKind, name, entry.member.size });
    }
    return FSAI::CFileEnumeratorPtr(new CFileEnumerator(std::move(listed)));
}

SERI::IFileContainer::TReaderPtr CZIPFileContainer::openEntryReader(const std::string& name)
{
    const CEntry* entry = findEntry(name);
    if (entry == nullptr)
        return TReaderPtr();
    std::unique_ptr<FSAI::IReader> archive = openArchive(mFileName);
    if (archive == nullptr)
        return TReaderPtr();
    CZIPFileReader::CMember member = entry->member;
    member.dataOffset = static_cast<std::uint32_t>(mArchiveStart + entry->member.dataOffset);
    return TReaderPtr(new CZIPFileReader(std::move(archive), member));
}

bool CZIPFileContainer::createEnumerator(FSAI::CFileEnumeratorPtr& enumerator, const std::string& pattern)
{
    enumerator = createEntryEnumerator(pattern);
    return static_cast<bool>(enumerator);
}

bool CZIPFileContainer::openEntry(TReaderPtr& reader, const std::string& name)
{
    reader = openEntryReader(name);
    return !reader.isEmpty();
}

} // namespace PLA
