#pragma once

#include "frame/ossi/ossiassert.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace FSAI {

// (old object id, new object id) pairs.
using TObjectIdPairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// An object archive: objects stored by class id and object id.
class IArchiveAccess {
public:
    virtual ~IArchiveAccess() = default;
    // 0: an ordinary collection when due; other: unconditional, and every
    // record of that class is dropped.
    virtual bool collectGarbage(std::int16_t classId) = 0;
    virtual bool getFirstObjectId(std::uint16_t& objectId, std::int16_t& classId) = 0;
    virtual bool getNextObjectId(std::uint16_t& objectId, std::int16_t& classId) = 0;
    virtual bool deleteObject(std::int16_t classId, std::uint16_t objectId) = 0;
    // Renames objects of the class in place; of each value only the low 16
    // bits count.
    virtual bool patchObjectIds(std::int16_t /*classId*/, const TObjectIdPairs& /*pairs*/) { return false; }
    virtual bool readObject(std::int16_t classId, std::uint16_t objectId, std::string& data) = 0;
    virtual bool writeObject(std::int16_t classId, std::uint16_t objectId, const std::string& data) = 0;
};

// Archive kinds by type number: 1 the flash-file archive, 2 the EEPROM
// archive; 0 has no creator.
using ArchiveCreator = IArchiveAccess* (*)(const std::string& name);
inline constexpr int ARCHIVE_TYPE_COUNT = 3;

namespace detail {
    struct ArchiveTypeTable {
        std::mutex lock;
        std::array<ArchiveCreator, ARCHIVE_TYPE_COUNT> creators {};
    };
    inline ArchiveTypeTable& archiveTypeTable()
    {
        static ArchiveTypeTable table;
        return table;
    }
} // namespace detail

// Runs during static initialisation.
inline void registerArchiveType(int type, ArchiveCreator creator)
{
    ZEL_ASSERT_AS("iarchiveaccess", type >= 0 && type < ARCHIVE_TYPE_COUNT);
    if (type < 0 || type >= ARCHIVE_TYPE_COUNT)
        return;
    auto& table = detail::archiveTypeTable();
    std::lock_guard<std::mutex> guard(table.lock);
    table.creators[static_cast<std::size_t>(type)] = creator;
}

// Null when no creator is registered for the type.
inline std::unique_ptr<IArchiveAccess> createArchive(int type, const std::string& name)
{
    if (type < 0 || type >= ARCHIVE_TYPE_COUNT)
        return nullptr;
    ArchiveCreator creator = nullptr;
    {
        auto& table = detail::archiveTypeTable();
        std::lock_guard<std::mutex> guard(table.lock);
        creator = table.creators[static_cast<std::size_t>(type)];
    }
    return std::unique_ptr<IArchiveAccess>(creator ? creator(name) : nullptr);
}

} // namespace FSAI
