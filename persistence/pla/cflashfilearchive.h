#pragma once

#include "persistence/fsai/iarchiveaccess.h"
#include "persistence/fsai/ireader.h"
#include "persistence/fsai/iwriter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace PLA {

// Stored objects in one flat file of records {class id i16, object id i16,
// record size i32, payload}, each a multiple of 16 bytes long. Records are
// appended or patched in place; a record with a zero id is dead. A record
// that outgrows its place is appended whole before its old copy is marked
// dead, and of two live copies the later counts. A garbage
// collection copies the live records into "xx" + name and swaps the files
// through the backup "yy" + name. Takes no lock: its users serialise.
class CFlashFileArchive : public FSAI::IArchiveAccess {
public:
    static constexpr int ARCHIVE_TYPE = 1;
    static constexpr std::int32_t kHeaderSize = 8;
    // Exclusive.
    static constexpr std::int32_t kMaxRecordSize = 0x400000;
    static constexpr std::uint32_t kMinDeadBytes = 5000;
    static constexpr std::uint64_t kSpareSpace = 1000000;

    explicit CFlashFileArchive(const std::string& fileName);
    ~CFlashFileArchive() override = default;

    bool collectGarbage(std::int16_t classId) override;
    bool getFirstObjectId(std::uint16_t& objectId, std::int16_t& classId) override;
    bool getNextObjectId(std::uint16_t& objectId, std::int16_t& classId) override;
    bool deleteObject(std::int16_t classId, std::uint16_t objectId) override;
    bool patchObjectIds(std::int16_t classId, const FSAI::TObjectIdPairs& pairs) override;
    bool readObject(std::int16_t classId, std::uint16_t objectId, std::string& data) override;
    bool writeObject(std::int16_t classId, std::uint16_t objectId, const std::string& data) override;

    const std::string& getFileName() const { return mFileName; }
    std::uint32_t getDeadBytes()
    {
        loadIndex();
        return mDeadBytes;
    }
    std::int32_t getLiveBytes()
    {
        loadIndex();
        return mLiveBytes;
    }

    // The record size that holds a payload of the length.
    static std::int32_t recordSizeFor(std::int32_t length) { return (length + 23) & ~15; }

private:
    struct CHeader {
        std::int16_t classId = 0;
        std::int16_t objectId = 0;
        std::int32_t size = 0;
    };

    static std::uint32_t keyOf(std::int16_t classId, std::uint16_t objectId)
    {
        return (static_cast<std::uint32_t>(objectId) << 16) | static_cast<std::uint16_t>(classId);
    }
    static bool validSize(std::int32_t size) { return size >= kHeaderSize && size < kMaxRecordSize; }
    static void encode(const CHeader& header, unsigned char* bytes);
    static CHeader decode(const unsigned char* bytes);

    void loadIndex();
    bool findObject(FSAI::IReader& reader, std::int16_t classId, std::uint16_t objectId, std::int32_t& dataOffset,
        std::int32_t& recordSize);
    // findObject with a reader of its own.
    bool locate(std::int16_t classId, std::uint16_t objectId, std::int32_t& dataOffset, std::int32_t& recordSize);
    bool markDeleted(std::int32_t dataOffset, std::int32_t recordSize);
    bool appendRecord(std::int16_t classId, std::uint16_t objectId, const char* data, std::int32_t length);
    bool reportObjectId(
        std::map<std::uint32_t, std::int32_t>::const_iterator entry, std::uint16_t& objectId, std::int16_t& classId);
    std::unique_ptr<FSAI::IReader> openReader(const std::string& name);
    std::unique_ptr<FSAI::IWriter> openWriter(const std::string& name, bool truncate);
    std::string garbageName() const { return "xx" + mFileName; }
    std::string backupName() const { return "yy" + mFileName; }

    std::map<std::uint32_t, std::int32_t> mIndex;
    // The iteration position: the key last reported.
    std::uint32_t mCursor = 0;
    bool mCursorValid = false;
    std::string mFileName;
    std::uint32_t mDeadBytes = 0;
    bool mIndexLoaded = false;
    std::int32_t mLiveBytes = 0;
    // Where a scan for an object missing from the index must stop: the start
    // of a damaged tail, which is never searched or overwritten and bars
    // appends until a collection leaves it behind; -1 for none.
    std::int32_t mScanLimit = -1;
};

// The creator of archive type 1.
FSAI::IArchiveAccess* createFlashFileArchive(const std::string& name);

} // namespace PLA
