/*
 * Presents the EEPROM's service-data area as an object archive by mapping a fixed set of object
 * ids to fixed byte ranges. Reads and writes look up the range first and then go to the registered
 * device under its lock; the class id passed in plays no part. Enumeration walks a sorted copy of
 * the table and keeps its position in the archive object, so two listings on one archive disturb
 * each other.
 */
#include "persistence/fsawin32/ceepromarchivesimulation.h"

#include "persistence/fsai/ieepromdevice.h"
#include "persistence/fsawin32/fsawin32trace.h"

#include <algorithm>
#include <array>

namespace FSAWin32 {

namespace {

    // Contiguous areas of the service-data area, ending at 1256.
    constexpr std::array<CEepRomArchiveSimulation::CArea, 8> AREAS { {
        { 101, 64, 0 },
        { 102, 64, 64 },
        { 901, 256, 128 },
        { 201, 56, 384 },
        { 203, 232, 440 },
        { 602, 176, 672 },
        { 701, 176, 848 },
        { 801, 232, 1024 },
    } };

    // The table in ascending object id.
    const std::array<CEepRomArchiveSimulation::CArea, 8>& sortedAreas()
    {
        // Sorted once, on the first call. AREAS itself stays in the order of the offsets, where
        // 901 comes before 201.
        static const auto sorted = [] {
            auto areas = AREAS;
            std::sort(areas.begin(), areas.end(), [](const auto& a, const auto& b) { return a.objectId < b.objectId; });
            return areas;
        }();
        return sorted;
    }

    // Archive type 2, registered before start-up.
    const bool gRegistered = [] {
        // The creator table is a function-local static, so this works whichever source file is
        // initialised first.
        FSAI::registerArchiveType(CEepRomArchiveSimulation::ARCHIVE_TYPE, &CEepRomArchiveSimulation::create);
        return true;
    }();

} // namespace

CEepRomArchiveSimulation::CEepRomArchiveSimulation(const std::string& /*name*/) {}

FSAI::IArchiveAccess* CEepRomArchiveSimulation::create(const std::string& name)
{
    return new CEepRomArchiveSimulation(name);
}

const CEepRomArchiveSimulation::CArea* CEepRomArchiveSimulation::findArea(std::uint16_t objectId)
{
    for (const CArea& area : AREAS) {
        if (area.objectId == objectId)
            return &area;
    }
    return nullptr;
}

bool CEepRomArchiveSimulation::collectGarbage(std::int16_t /*classId*/) { return true; }

bool CEepRomArchiveSimulation::getFirstObjectId(std::uint16_t& objectId, std::int16_t& classId)
{
    mNext = 0;
    return getNextObjectId(objectId, classId);
}

bool CEepRomArchiveSimulation::getNextObjectId(std::uint16_t& objectId, std::int16_t& classId)
{
    const auto& areas = sortedAreas();
    // At the end mNext stays at 8, so further calls keep answering false and leave both outputs
    // untouched.
    if (mNext >= areas.size())
        return false;
    objectId = areas[mNext++].objectId;
    classId = CLASS_ID;
    return true;
}

bool CEepRomArchiveSimulation::deleteObject(std::int16_t /*classId*/, std::uint16_t objectId)
{
    return findArea(objectId) != nullptr;
}

bool CEepRomArchiveSimulation::readObject(std::int16_t /*classId*/, std::uint16_t objectId, std::string& data)
{
    const CArea* area = findArea(objectId);
    if (area == nullptr)
        return false;
    FSAI::IEepromDevice::CAcquire acquire;
    // getInstance reports a program error when no device is registered; asking first turns that
    // case into a plain failed read.
    if (!FSAI::IEepromDevice::exists())
        return false;
    return FSAI::IEepromDevice::getInstance()->readServiceData(area->offset, data, area->size);
}

bool CEepRomArchiveSimulation::writeObject(std::int16_t /*classId*/, std::uint16_t objectId, const std::string& data)
{
    const CArea* area = findArea(objectId);
    if (area == nullptr)
        return false;
    // A longer block would run into the next area: 65 bytes for object 101 would reach offset 64,
    // where 102 begins. A shorter one is accepted and only its own bytes are written.
    if (data.size() > static_cast<std::size_t>(area->size)) {
        traceText(TCSI::eTraceError, "EEPRom::writeServiceObject: block is too big!");
        return false;
    }
    FSAI::IEepromDevice::CAcquire acquire;
    if (!FSAI::IEepromDevice::exists())
        return false;
    return FSAI::IEepromDevice::getInstance()->writeServiceData(area->offset, data);
}

} // namespace FSAWin32
