#pragma once

#include "persistence/fsai/iarchiveaccess.h"

#include <cstdint>
#include <string>

namespace FSAWin32 {

// An object archive whose objects live at fixed places of the EEPROM's
// service-data area. Nothing is ever deleted or collected.
class CEepRomArchiveSimulation : public FSAI::IArchiveAccess {
public:
    static constexpr std::int16_t CLASS_ID = 1032;
    static constexpr int ARCHIVE_TYPE = 2;

    struct CArea {
        std::uint16_t objectId;
        std::int32_t size;
        std::int32_t offset;
    };

    explicit CEepRomArchiveSimulation(const std::string& name = std::string());

    bool collectGarbage(std::int16_t classId) override;
    bool getFirstObjectId(std::uint16_t& objectId, std::int16_t& classId) override;
    bool getNextObjectId(std::uint16_t& objectId, std::int16_t& classId) override;
    bool deleteObject(std::int16_t classId, std::uint16_t objectId) override;
    bool patchObjectIds(std::int16_t, const FSAI::TObjectIdPairs&) override { return false; }
    bool readObject(std::int16_t classId, std::uint16_t objectId, std::string& data) override;
    bool writeObject(std::int16_t classId, std::uint16_t objectId, const std::string& data) override;

    // Null for an object id outside the table.
    static const CArea* findArea(std::uint16_t objectId);
    // The creator registered for archive type 2.
    static FSAI::IArchiveAccess* create(const std::string& name);

private:
    // Index into the table in ascending object id of the next id to give.
    std::size_t mNext = 0;
};

} // namespace FSAWin32
