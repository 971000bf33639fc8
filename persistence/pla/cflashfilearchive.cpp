/*
 * Keeps objects as records in a single file, each with a header of class id, object id and total
 * size in front of its data. The first access walks the file and builds an index from key to
 * offset, which lookups, iteration and collection then share. A write reuses a record that is
 * large enough; otherwise it appends a new one and then marks the old one dead by zeroing its ids.
 * When enough dead space has gathered, the live records are copied to a second file that takes the
 * place of the first, with a backup covering the exchange.
 */
#include "persistence/pla/cflashfilearchive.h"

#include "frame/ossi/ossiassert.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/pla/platrace.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

namespace PLA {

namespace {
    constexpr const char* kSource = "cflashfilearchive";
} // namespace

namespace {

    // Headers of small neighbouring records are decoded from one read of this size instead of one
    // read each.
    constexpr std::int32_t kChunkSize = 8192;

    // Archive type 1, registered before start-up.
    const bool gRegistered = [] {
        FSAI::registerArchiveType(CFlashFileArchive::ARCHIVE_TYPE, &createFlashFileArchive);
        return true;
    }();

} // namespace

// The caller receives a newly allocated archive and owns it.
FSAI::IArchiveAccess* createFlashFileArchive(const std::string& name) { return new CFlashFileArchive(name); }

CFlashFileArchive::CFlashFileArchive(const std::string& fileName)
    : mFileName(fileName)
{
    (void)gRegistered;
}

// Writes the lowest byte first, one byte at a time, so the stored form does not depend on the
// machine's byte order or on structure padding. A size of 0x120 becomes 20 01 00 00. The unsigned
// copies keep the shifts well defined for negative ids.
void CFlashFileArchive::encode(const CHeader& header, unsigned char* bytes)
{
    const auto c = static_cast<std::uint16_t>(header.classId);
    const auto o = static_cast<std::uint16_t>(header.objectId);
    const auto s = static_cast<std::uint32_t>(header.size);
    bytes[0] = static_cast<unsigned char>(c);
    bytes[1] = static_cast<unsigned char>(c >> 8);
    bytes[2] = static_cast<unsigned char>(o);
    bytes[3] = static_cast<unsigned char>(o >> 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<unsigned char>(s >> (8 * i));
}

// The inverse of encode. Ids return through a signed 16-bit type, so the bytes FE FF become -2.
CFlashFileArchive::CHeader CFlashFileArchive::decode(const unsigned char* bytes)
{
    CHeader header;
    header.classId = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
    header.objectId = static_cast<std::int16_t>(bytes[2] | (bytes[3] << 8));
    std::uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= static_cast<std::uint32_t>(bytes[4 + i]) << (8 * i);
    header.size = static_cast<std::int32_t>(size);
    return header;
}

std::unique_ptr<FSAI::IReader> CFlashFileArchive::openReader(const std::string& name)
{
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    ZEL_ASSERT_AS(kSource, factory != nullptr);
    if (factory == nullptr)
        return nullptr;
    std::unique_ptr<FSAI::IReader> reader = factory->createReader(nullptr, name);
    ZEL_ASSERT_AS(kSource, reader != nullptr);
    return reader;
}

// Without truncate the contents stay and can be changed in place; only collectGarbage asks for an
// empty file.
std::unique_ptr<FSAI::IWriter> CFlashFileArchive::openWriter(const std::string& name, bool truncate)
{
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    ZEL_ASSERT_AS(kSource, factory != nullptr);
    if (factory == nullptr)
        return nullptr;
    std::unique_ptr<FSAI::IWriter> writer = factory->createWriter(nullptr, name, truncate);
    ZEL_ASSERT_AS(kSource, writer != nullptr);
    return writer;
}

// Walks the file from header to header and skips the data. Afterwards the index holds the last
// copy of each key found, the dead and live byte counts cover the walked records, and the scan
// limit is the offset of a damaged record, or -1 if there was none.
void CFlashFileArchive::loadIndex()
{
    if (mIndexLoaded)
        return;
    // Set first: a failure is not retried.
    mIndexLoaded = true;
    mIndex.clear();
    mDeadBytes = 0;
    mLiveBytes = 0;
    mScanLimit = -1;

    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    ZEL_ASSERT_AS(kSource, factory != nullptr);
    if (factory == nullptr)
        return;
    // An interrupted collection left the old contents in the backup.
    if (!factory->exists(mFileName) && factory->exists(backupName())) {
        const bool restored = factory->moveFile(backupName(), mFileName);
        ZEL_ASSERT_AS(kSource, restored);
    }
    std::unique_ptr<FSAI::IReader> reader = openReader(mFileName);
    // A file that cannot be read leaves the index empty, and it still counts as loaded.
    if (reader == nullptr || !reader->isGood())
        return;
    reader->seek(0, SEEK_END);
    const std::int32_t length = reader->tell();
    if (length <= 0)
        return;

    // Copies of a key that a later record supersedes, as a rewrite that did
    // not come to its end leaves them: (offset, record size).
    std::vector<std::pair<std::int32_t, std::int32_t>> superseded;
    // Size of the record the index currently points to for a key. It is needed when a later copy
    // turns up, because the earlier header is no longer at hand.
    std::map<std::uint32_t, std::int32_t> indexedSizes;
    std::vector<unsigned char> chunk(kChunkSize);
    std::int32_t chunkStart = 0;
    std::int32_t chunkLength = 0;
    std::int32_t offset = 0;
    while (offset < length) {
        // Reads again when the header is not wholly inside the chunk. After a record of 20000
        // bytes at offset 0, for example, the next chunk starts at 20000 and the rest of that
        // record's data is never read.
        if (offset < chunkStart || offset + kHeaderSize > chunkStart + chunkLength) {
            reader->seek(offset, SEEK_SET);
            const std::int32_t wanted = std::min(kChunkSize, length - offset);
            chunkStart = offset;
            chunkLength = reader->read(chunk.data(), wanted);
            ZEL_ASSERT_AS(kSource, chunkLength == wanted);
        }
        const bool headerFits = offset + kHeaderSize <= chunkStart + chunkLength;
        const CHeader header = headerFits ? decode(&chunk[static_cast<std::size_t>(offset - chunkStart)]) : CHeader {};
        // Advancing by a size of 0 would stay at this offset forever.
        if (headerFits && header.size == 0) {
            // Stepped over as a bare header.
            offset += kHeaderSize;
            continue;
        }
        // The size is compared with the remaining length instead of being added to the offset, as
        // that sum could overflow for a damaged size.
        if (!headerFits || !validSize(header.size) || header.size > length - offset) {
            // The damaged rest is never searched, moved or written over.
            traceText(TCSI::eTraceError,
                "CFlashFileArchive::loadIndex damaged record at " + std::to_string(offset) + " in " + mFileName
                    + ", the rest of the file is ignored");
            mScanLimit = offset;
            break;
        }
        // A zero in either id marks dead space. It is only counted, to decide later whether a
        // collection pays off.
        if (header.classId == 0 || header.objectId == 0) {
            mDeadBytes += static_cast<std::uint32_t>(header.size);
        } else {
            mLiveBytes += header.size;
            const std::uint32_t key = keyOf(header.classId, static_cast<std::uint16_t>(header.objectId));
            // The last copy in the file wins. With copies of a key at 0 and 64, the index ends at
            // 64 and the one at 0 goes to the superseded list.
            if (const auto [entry, added] = mIndex.try_emplace(key, offset); !added) {
                superseded.emplace_back(entry->second, indexedSizes[key]);
                entry->second = offset;
            }
            indexedSizes[key] = header.size;
        }
        offset += header.size;
    }
    // Closed before markDeleted opens the same file for writing.
    reader.reset();
    // Marked dead now, so that deleting or renaming the later copy cannot
    // bring the earlier one back at the next load.
    for (const auto& [at, size] : superseded) {
        traceText(TCSI::eTraceInfo,
            "CFlashFileArchive::loadIndex the record at " + std::to_string(at) + " in " + mFileName
                + " has a later copy and is marked dead");
        // markDeleted takes the offset of the data, hence the added header size. It also moves the
        // size from the live to the dead count, which is needed because the walk counted both
        // copies as live.
        markDeleted(at + kHeaderSize, size);
    }
}

// Starts at the indexed offset, or at the start of the file for an unknown key, and steps by
// record size until both ids match. The outputs are set only on success: the record size includes
// the header, while the data offset lies behind it.
bool CFlashFileArchive::findObject(FSAI::IReader& reader, std::int16_t classId, std::uint16_t objectId,
    std::int32_t& dataOffset, std::int32_t& recordSize)
{
    if (!reader.isGood())
        return false;
    const auto found = mIndex.find(keyOf(classId, objectId));
    // A record missing from the index is searched from the start of the
    // file, never from inside a record.
    reader.seek(found != mIndex.end() ? found->second : 0, SEEK_SET);
    // The limit matters only for a full search, which must stop before the damaged part. An
    // indexed record was already walked by loadIndex.
    const std::int32_t limit
        = found == mIndex.end() && mScanLimit >= 0 ? mScanLimit : std::numeric_limits<std::int32_t>::max();
    for (;;) {
        const std::int32_t position = reader.tell();
        if (position < 0 || position >= limit)
            return false;
        unsigned char bytes[kHeaderSize];
        const std::int32_t got = reader.read(bytes, kHeaderSize);
        if (got != kHeaderSize) {
            // Reading nothing is the normal end of the file; a partial header is expected only
            // with a failed reader.
            ZEL_ASSERT_AS(kSource, got == 0 || !reader.isGood());
            return false;
        }
        const CHeader header = decode(bytes);
        if (!validSize(header.size)) {
            char text[96];
            std::snprintf(text, sizeof text, "CFlashFileArchive::findObject clsId:%d objId:%u failed",
                static_cast<int>(classId), static_cast<unsigned>(objectId));
            traceText(TCSI::eTraceError, text);
            return false;
        }
        if (header.classId == classId && static_cast<std::uint16_t>(header.objectId) == objectId) {
            recordSize = header.size;
            dataOffset = position + kHeaderSize;
            return true;
        }
        if (!reader.isGood())
            return false;
        // Positions absolutely from the start of this record, since the reader already stands
        // behind the header.
        reader.seek(position + header.size, SEEK_SET);
    }
}

// The reader is closed on return, so callers can go on to open the file for writing.
bool CFlashFileArchive::locate(
    std::int16_t classId, std::uint16_t objectId, std::int32_t& dataOffset, std::int32_t& recordSize)
{
    loadIndex();
    std::unique_ptr<FSAI::IReader> reader = openReader(mFileName);
    return reader != nullptr && findObject(*reader, classId, objectId, dataOffset, recordSize);
}

// Overwrites the header alone. The size must stay, because a walk uses it to step over the dead
// record. The index is not touched; the callers take care of it.
bool CFlashFileArchive::markDeleted(std::int32_t dataOffset, std::int32_t recordSize)
{
    std::unique_ptr<FSAI::IWriter> writer = openWriter(mFileName, false);
    if (writer == nullptr || !writer->isGood())
        return false;
    unsigned char bytes[kHeaderSize];
    encode(CHeader { 0, 0, recordSize }, bytes);
    writer->seek(dataOffset - kHeaderSize, SEEK_SET);
    if (writer->write(bytes, kHeaderSize) != kHeaderSize)
        return false;
    // Counted only after the header was written in full, so a failed attempt leaves the totals
    // unchanged.
    mDeadBytes += static_cast<std::uint32_t>(recordSize);
    mLiveBytes -= recordSize;
    return true;
}

bool CFlashFileArchive::appendRecord(
    std::int16_t classId, std::uint16_t objectId, const char* data, std::int32_t length)
{
    const std::int32_t recordSize = recordSizeFor(length);
    ZEL_ASSERT_AS(kSource, recordSize < kMaxRecordSize);
    if (recordSize >= kMaxRecordSize)
        return false;
    std::unique_ptr<FSAI::IWriter> writer = openWriter(mFileName, false);
    if (writer == nullptr || !writer->isGood())
        return false;
    writer->seek(0, SEEK_END);
    // Taken before the first write, as this is the offset the index has to hold.
    const std::int32_t offset = writer->tell();
    unsigned char header[kHeaderSize];
    encode(CHeader { classId, static_cast<std::int16_t>(objectId), recordSize }, header);
    // A complete header adds 0 here, so that data and padding together must come to the record
    // size less the header.
    std::int32_t written = writer->write(header, kHeaderSize) - kHeaderSize;
    if (length > 0)
        written += writer->write(data, length);
    // Zeros fill the record up to its full size, so the next header starts exactly where the
    // stored size says. A record size of 32 with 20 bytes of data and the 8-byte header leaves 4
    // bytes of padding.
    const std::vector<char> padding(static_cast<std::size_t>(recordSize - length - kHeaderSize), 0);
    written += writer->write(padding.data(), static_cast<std::int32_t>(padding.size()));
    ZEL_ASSERT_AS(kSource, written == recordSize - kHeaderSize);
    const bool good = writer->isGood() && offset >= 0;
    if (good) {
        // For a rewritten object this replaces the old offset, so writeObject has to locate the
        // old record before it appends.
        mIndex[keyOf(classId, objectId)] = offset;
        mLiveBytes += recordSize;
    }
    return good;
}

// Splits the key into object id in the upper and class id in the lower 16 bits: 0x00070003 is
// object 7 of class 3. The index is therefore walked by object id first. At the end the outputs
// keep their values and the cursor becomes invalid.
bool CFlashFileArchive::reportObjectId(
    std::map<std::uint32_t, std::int32_t>::const_iterator entry, std::uint16_t& objectId, std::int16_t& classId)
{
    mCursorValid = entry != mIndex.end();
    if (!mCursorValid)
        return false;
    mCursor = entry->first;
    objectId = static_cast<std::uint16_t>(entry->first >> 16);
    classId = static_cast<std::int16_t>(entry->first & 0xFFFFu);
    return true;
}

bool CFlashFileArchive::getFirstObjectId(std::uint16_t& objectId, std::int16_t& classId)
{
    loadIndex();
    return reportObjectId(mIndex.cbegin(), objectId, classId);
}

bool CFlashFileArchive::getNextObjectId(std::uint16_t& objectId, std::int16_t& classId)
{
    loadIndex();
    // The cursor is the key it stood on: deletes and collections change the
    // index meanwhile.
    if (!mCursorValid)
        return false;
    // Takes the first key above the cursor, so the walk goes on even if the object it stood on was
    // deleted. With keys 1, 2 and 3, deleting 2 while the cursor is on it leads to 3.
    return reportObjectId(mIndex.upper_bound(mCursor), objectId, classId);
}

bool CFlashFileArchive::deleteObject(std::int16_t classId, std::uint16_t objectId)
{
    std::int32_t dataOffset = 0;
    std::int32_t recordSize = 0;
    if (!locate(classId, objectId, dataOffset, recordSize) || !markDeleted(dataOffset, recordSize))
        return false;
    // Erased only after the header was marked on disk, so index and file agree if that fails.
    mIndex.erase(keyOf(classId, objectId));
    // The result is ignored: the object is already gone, and a collection only regains space.
    collectGarbage(0);
    return true;
}

bool CFlashFileArchive::patchObjectIds(std::int16_t classId, const FSAI::TObjectIdPairs& pairs)
{
    // Forces a new walk, so the offsets used below come from the file as it is now.
    mIndexLoaded = false;
    loadIndex();
    if (pairs.empty())
        return false;

    struct CPatch {
        bool found = false;
        std::int32_t dataOffset = 0;
        CHeader header;
    };
    // Every new header is prepared before any is written: exchanged ids swap.
    std::vector<CPatch> patches(pairs.size());
    {
        std::unique_ptr<FSAI::IReader> reader = openReader(mFileName);
        for (std::size_t i = 0; reader != nullptr && i < pairs.size(); ++i) {
            std::int32_t recordSize = 0;
            CPatch& patch = patches[i];
            // The first id of a pair is the present one, the second the new one. For the pairs (5,
            // 6) and (6, 5), both records are located before either header changes; otherwise the
            // second search could hit the record just renamed to 6.
            patch.found = findObject(
                *reader, classId, static_cast<std::uint16_t>(pairs[i].first), patch.dataOffset, recordSize);
            // The record size is written back unchanged, because only the object id may differ.
            patch.header = CHeader { classId, static_cast<std::int16_t>(pairs[i].second & 0xFFFFu), recordSize };
        }
    }
    std::unique_ptr<FSAI::IWriter> writer = openWriter(mFileName, false);
    for (const CPatch& patch : patches) {
        if (!patch.found) {
            traceText(TCSI::eTraceWarning, "CFlashFileArchive::patchObjectIds object id not found");
            // An unknown id is skipped and the remaining pairs are still applied; the method
            // returns true regardless.
            continue;
        }
        unsigned char bytes[kHeaderSize];
        encode(patch.header, bytes);
        bool written = false;
        if (writer != nullptr && writer->isGood()) {
            writer->seek(patch.dataOffset - kHeaderSize, SEEK_SET);
            written = writer->write(bytes, kHeaderSize) == kHeaderSize;
        }
        if (!written)
            traceText(TCSI::eTraceWarning, "CFlashFileArchive::patchObjectIds failed to write CObjectClass");
    }
    writer.reset();
    // The records have not moved, but their keys have changed, so the next access has to rebuild
    // the index.
    mIndexLoaded = false;
    return true;
}

bool CFlashFileArchive::readObject(std::int16_t classId, std::uint16_t objectId, std::string& data)
{
    loadIndex();
    std::unique_ptr<FSAI::IReader> reader = openReader(mFileName);
    std::int32_t dataOffset = 0;
    std::int32_t recordSize = 0;
    if (reader == nullptr || !findObject(*reader, classId, objectId, dataOffset, recordSize))
        return false;
    // Only the record size is stored, not the length of the data, so the result includes the
    // padding and can be longer than what was written. A record size of 32 gives 24 bytes.
    const std::int32_t length = ((recordSize + 15) & ~15) - kHeaderSize;
    data.assign(static_cast<std::size_t>(length), '\0');
    if (length == 0)
        return true;
    reader->seek(dataOffset, SEEK_SET);
    // A short read returns false, but the string has already been resized by then.
    return reader->read(data.data(), length) == length;
}

bool CFlashFileArchive::writeObject(std::int16_t classId, std::uint16_t objectId, const std::string& data)
{
    ZEL_ASSERT_AS(kSource, classId != 0 && objectId != 0);
    // Zero ids mark dead space, so an object stored under one would be lost at the next load.
    if (classId == 0 || objectId == 0)
        return false;
    ZEL_ASSERT_AS(kSource, data.size() < static_cast<std::size_t>(kMaxRecordSize - 23));
    // Tested on the unsigned size before the cast below, so a huge string cannot turn into a small
    // or negative length.
    if (data.size() >= static_cast<std::size_t>(kMaxRecordSize - 23))
        return false;
    const auto length = static_cast<std::int32_t>(data.size());
    std::int32_t dataOffset = 0;
    std::int32_t recordSize = 0;
    const bool found = locate(classId, objectId, dataOffset, recordSize);
    // The record size counts the header, so a record of 32 bytes is reused for up to 24 bytes of
    // data.
    if (found && recordSize >= length + kHeaderSize) {
        // Fits: the header, the index and the old tail stay.
        std::unique_ptr<FSAI::IWriter> writer = openWriter(mFileName, false);
        if (writer == nullptr || !writer->isGood())
            return false;
        const bool seeked = writer->seek(dataOffset, SEEK_SET);
        ZEL_ASSERT_AS(kSource, seeked);
        if (length > 0)
            writer->write(data.data(), length);
        // Ends here without a collection, as no space has become dead.
        return writer->isGood();
    }
    if (mScanLimit >= 0) {
        // A record behind a damaged one is out of reach at the next load, and
        // the damage is never written over: refused before the old record is
        // marked dead, so the object keeps its stored contents.
        traceText(TCSI::eTraceError,
            "CFlashFileArchive::writeObject clsId:" + std::to_string(classId) + " objId:" + std::to_string(objectId)
                + " refused: damaged record at " + std::to_string(mScanLimit) + " in " + mFileName);
        return false;
    }
    // The new record is whole before the old one is marked dead: a run that
    // ends in between leaves the old record, or both, where the later wins.
    if (!appendRecord(classId, objectId, data.data(), length))
        return false;
    // A failure is only traced: the new record is already stored and indexed, and at the next load
    // the later copy wins.
    if (found && !markDeleted(dataOffset, recordSize))
        traceText(TCSI::eTraceError,
            "CFlashFileArchive::writeObject clsId:" + std::to_string(classId) + " objId:" + std::to_string(objectId)
                + " left its old record at " + std::to_string(dataOffset - kHeaderSize) + " in " + mFileName);
    collectGarbage(0);
    return true;
}

// With class id 0 this is routine cleaning that runs only past the threshold. Another class id
// collects at once and leaves out the records of that class.
bool CFlashFileArchive::collectGarbage(std::int16_t classId)
{
    loadIndex();
    if (classId == 0) {
        const std::uint64_t dead = mDeadBytes;
        const auto live = static_cast<std::uint64_t>(static_cast<std::uint32_t>(mLiveBytes));
        // Copying pays off only when dead space reaches the minimum and makes up at least a fifth
        // of the whole: with 400 live bytes to 100 dead ones the second condition just holds. The
        // 64-bit values keep the product from overflowing.
        if (!(dead >= kMinDeadBytes && live <= 4 * dead))
            return true;
    }
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    ZEL_ASSERT_AS(kSource, factory != nullptr);
    if (factory == nullptr)
        return false;
    // Old and new file exist side by side for a while, so there must be room for a second copy of
    // the live records plus a reserve.
    if (factory->getFreeSpace("") < static_cast<std::uint64_t>(std::max(mLiveBytes, 0)) + kSpareSpace) {
        traceText(
            TCSI::eTraceWarning, "CFlashFileArchive::collectGarbage: not enough space on flash to make garbage file!");
        // A collection asked for to drop a class did not happen.
        return classId == 0;
    }

    std::unique_ptr<FSAI::IReader> reader = openReader(mFileName);
    // Remembered because the reader is closed before the end, where this decides whether the
    // failure is traced.
    const bool readerGood = reader != nullptr && reader->isGood();
    // Truncating removes what an earlier unfinished collection may have left in this file.
    std::unique_ptr<FSAI::IWriter> writer = openWriter(garbageName(), true);

    // The live records in file order: a damaged tail and stale copies of a
    // key are left behind.
    std::vector<std::pair<std::int32_t, std::uint32_t>> records;
    records.reserve(mIndex.size());
    for (const auto& [key, offset] : mIndex)
        records.emplace_back(offset, key);
    // Pairs compare by offset first, so the old file is read from front to back.
    std::sort(records.begin(), records.end());

    std::map<std::uint32_t, std::int32_t> index;
    std::int32_t live = 0;
    bool failed = reader == nullptr || writer == nullptr;
    std::vector<char> record;
    for (const auto& [offset, key] : records) {
        if (failed || !reader->isGood() || !writer->isGood())
            break;
        if (classId != 0 && static_cast<std::int16_t>(key & 0xFFFFu) == classId)
            continue;
        reader->seek(offset, SEEK_SET);
        unsigned char bytes[kHeaderSize];
        if (reader->read(bytes, kHeaderSize) != kHeaderSize) {
            failed = true;
            break;
        }
        const CHeader header = decode(bytes);
        // The header must still carry the key it is indexed under. A mismatch ends the collection
        // before a wrong record is copied under that key.
        if (!validSize(header.size) || keyOf(header.classId, static_cast<std::uint16_t>(header.objectId)) != key) {
            failed = true;
            break;
        }
        record.resize(static_cast<std::size_t>(header.size));
        std::copy(bytes, bytes + kHeaderSize, record.begin());
        const std::int32_t rest = header.size - kHeaderSize;
        if (rest > 0 && reader->read(record.data() + kHeaderSize, rest) != rest) {
            failed = true;
            break;
        }
        // Taken before the write, so it is the start of the record in the new file. The offsets go
        // into a separate index because the old one stays valid until the files are exchanged.
        index[key] = writer->tell();
        const std::int32_t written = writer->write(record.data(), header.size);
        ZEL_ASSERT_AS(kSource, written == header.size && writer->isGood());
        live += header.size;
    }
    reader.reset();
    if (!failed && writer != nullptr && writer->isGood() && writer->tell() == 0) {
        // The file is never empty.
        unsigned char placeholder[kHeaderSize];
        // A dead record that consists of a header alone, so a later walk steps over it and finds
        // no object.
        encode(CHeader { 0, 0, kHeaderSize }, placeholder);
        writer->write(placeholder, kHeaderSize);
    }
    failed = failed || writer == nullptr || !writer->isGood();
    // Closed before the files are moved.
    writer.reset();

    // The order matters: the old file goes to the backup before the new one takes its name. If the
    // run ends between the two moves, the main file is missing while the backup exists, the state
    // loadIndex looks for.
    if (!failed && factory->moveFile(mFileName, backupName())) {
        if (factory->moveFile(garbageName(), mFileName)) {
            const bool removed = factory->deleteFile(backupName());
            ZEL_ASSERT_AS(kSource, removed);
            // The members change only after both moves have succeeded, since the new offsets are
            // meaningless for the old file.
            mIndex = std::move(index);
            mDeadBytes = 0;
            mLiveBytes = live;
            // The damaged tail was not copied, so the new file has no limit and appending is
            // possible again.
            mScanLimit = -1;
            return true;
        }
        // The old contents stay in the backup, which the next load restores.
    }
    factory->deleteFile(garbageName());
    if (readerGood)
        traceText(TCSI::eTraceError, "garbage collection failed for file: " + mFileName);
    return false;
}

} // namespace PLA
