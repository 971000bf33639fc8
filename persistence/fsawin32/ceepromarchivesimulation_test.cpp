/*
 * Runs the EEPROM archive against a device held in memory. The archive is obtained through
 * createArchive, so its registration as type 2 is covered as well. One test follows objects to
 * their bytes in the device's string, another checks the layout of the area table, and the last
 * covers type numbers that yield no archive.
 */
#include "persistence/fsawin32/ceepromarchivesimulation.h"

#include "persistence/fsai/ieepromdevice.h"
#include "persistence/fsawin32/fsawin32trace.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace FSAWin32 {
namespace {

    // A service-data area in memory.
    class CTestEeprom : public FSAI::IEepromDevice {
    public:
        // The archive finds its device only through the registration. The base destructor clears
        // it again, so the device must be gone before another one is registered.
        CTestEeprom() { registerInstance(this); }
        bool readHeaderWord(std::int32_t, std::uint32_t&) override { return false; }
        bool readParamData(std::string&) override { return false; }
        bool readSerialNumber(std::uint32_t&) override { return false; }
        bool readServiceData(std::int32_t offset, std::string& data, std::int32_t count) override
        {
            // substr would shorten a range that passes the end; the areas end at 1256 of 1584
            // bytes, so each read gets its full count.
            data = area.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
            return true;
        }
        bool readStitchCounterAndOperatingTime(FSAI::CStitchCounterAndOperatingTime&) override { return false; }
        bool writeHeaderWord(std::int32_t, std::uint32_t) override { return false; }
        bool writeParamData(const std::string&) override { return false; }
        bool writeSerialNumber(std::uint32_t) override { return false; }
        bool writeServiceData(std::int32_t offset, const std::string& data) override
        {
            // Replaces as many bytes as it inserts, so the string keeps its length and later
            // offsets stay valid.
            area.replace(static_cast<std::size_t>(offset), data.size(), data);
            return true;
        }
        bool writeStitchCounterAndOperatingTime(const FSAI::CStitchCounterAndOperatingTime&, bool) override
        {
            return false;
        }

        // The filling differs from the data the tests write, so untouched bytes can be told apart.
        std::string area = std::string(1584, '\xFF');
    };

    TEST(CEepRomArchiveSimulation, ObjectsAtTheirPlaces)
    {
        TCSI::CTestTraceController trace;
        trace.connected = true;
        CTestEeprom eeprom;
        auto archive = FSAI::createArchive(2, "any");
        ASSERT_NE(archive, nullptr);

        // Class 0 is accepted because only the object id selects the area. 64 bytes fill object
        // 101 exactly; the next call is one byte over.
        EXPECT_TRUE(archive->writeObject(0, 101, std::string(64, 'a')));
        EXPECT_FALSE(archive->writeObject(0, 101, std::string(65, 'b')));
        EXPECT_TRUE(std::any_of(trace.records.begin(), trace.records.end(), [](const std::string& r) {
            return r.find("EEPRom::writeServiceObject: block is too big!") != std::string::npos;
        }));
        EXPECT_TRUE(archive->writeObject(1032, 801, "xyz"));
        // Object 801 starts at 1024. The fourth byte still holds the filling, so a short write
        // neither pads nor clears the rest of its area.
        EXPECT_EQ(eeprom.area.substr(1024, 4), "xyz\xFF");
        EXPECT_FALSE(archive->writeObject(1032, 555, "x"));

        std::string data;
        EXPECT_TRUE(archive->readObject(1032, 102, data));
        EXPECT_EQ(data.size(), 64u);
        EXPECT_TRUE(archive->readObject(1032, 101, data));
        EXPECT_EQ(data, std::string(64, 'a'));
        EXPECT_FALSE(archive->readObject(1032, 100, data));

        std::vector<std::uint16_t> ids;
        std::uint16_t id = 0;
        std::int16_t classId = 0;
        for (bool more = archive->getFirstObjectId(id, classId); more; more = archive->getNextObjectId(id, classId)) {
            ids.push_back(id);
            EXPECT_EQ(classId, 1032);
        }
        // Ascending ids, not offsets: 901 comes last although its area is the third in the EEPROM.
        EXPECT_EQ(ids, (std::vector<std::uint16_t> { 101, 102, 201, 203, 602, 701, 801, 901 }));
        EXPECT_TRUE(archive->deleteObject(0, 201));
        EXPECT_FALSE(archive->deleteObject(0, 202));
        EXPECT_TRUE(archive->collectGarbage(5));
        EXPECT_FALSE(archive->patchObjectIds(1032, { { 101, 102 } }));
    }

    TEST(CEepRomArchiveSimulation, AreasAreContiguous)
    {
        // The ids are listed by offset, and end is the sum of the sizes so far: 64, 128, 384, 440,
        // 672, 848, 1024, 1256. A gap or an overlap shows at the first area that does not start
        // there.
        std::int32_t end = 0;
        for (std::uint16_t id : { 101, 102, 901, 201, 203, 602, 701, 801 }) {
            const auto* area = CEepRomArchiveSimulation::findArea(id);
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(area->offset, end);
            end += area->size;
        }
        EXPECT_EQ(end, 1256);
    }

    TEST(ArchiveTypes, TypeWithoutCreatorGivesNone)
    {
        // Type 0 is within the range but its slot is empty; 7 is stopped by the range check before
        // the table is read.
        EXPECT_EQ(FSAI::createArchive(0, "x"), nullptr);
        EXPECT_EQ(FSAI::createArchive(7, "x"), nullptr);
    }

} // namespace
} // namespace FSAWin32
