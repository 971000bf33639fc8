/*
 * Runs the archive against an in-memory EEPROM and a temporary folder that takes the backup file.
 * A test that needs stored data puts it into the fake's parameter area, its header words or the
 * file before it makes an archive, because the constructor does the reading and any mending. The
 * checks then compare the bytes written, the number of EEPROM writes, the dirty state and the
 * traces. One test uses the process's archive instead, since holding writes acts on that one, and
 * has to clear up after itself.
 */
#include "parameters/pari/cparametereepromarchive.h"

#include "frame/bti/cbytearray.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"
#include "persistence/fsai/ieepromdevice.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/testing/Isolation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace PARI::test {
namespace {

    namespace fs = std::filesystem;

    // Two hex digits make one byte, so "8b" becomes 139. A character that is no hex digit at the
    // start of a pair makes std::stoi throw, which fails the test.
    std::string fromHex(const std::string& hex)
    {
        std::string bytes;
        // Comparing i + 1 with the size, not i with size - 1, keeps an empty string from wrapping
        // around below zero, and leaves out an odd last digit.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        return bytes;
    }

    // The parameter area and the header words of an EEPROM, in memory.
    class CFakeEeprom : public FSAI::IEepromDevice {
    public:
        // A word that was never set reads as a failure and leaves the caller's value untouched;
        // clearing the map is how a test makes the header unreadable.
        bool readHeaderWord(std::int32_t index, std::uint32_t& value) override
        {
            const auto at = words.find(index);
            if (at == words.end())
                return false;
            value = at->second;
            return true;
        }
        bool writeHeaderWord(std::int32_t index, std::uint32_t value) override
        {
            words[index] = value;
            return true;
        }
        // An empty area counts as a failed read, not as an empty list, which is what sends the
        // archive to its backup file.
        bool readParamData(std::string& data) override
        {
            if (paramData.empty())
                return false;
            data = paramData;
            return true;
        }
        bool writeParamData(const std::string& data) override
        {
            // Counted before the failure check, so refused attempts count too, while the stored
            // bytes stay as they were.
            ++paramWrites;
            if (failWrites)
                return false;
            paramData = data;
            return true;
        }
        // The rest of the interface just answers false: these tests work with the header words and
        // the parameter area only.
        bool readSerialNumber(std::uint32_t&) override { return false; }
        bool readServiceData(std::int32_t, std::string&, std::int32_t) override { return false; }
        bool readStitchCounterAndOperatingTime(FSAI::CStitchCounterAndOperatingTime&) override { return false; }
        bool writeSerialNumber(std::uint32_t) override { return false; }
        bool writeServiceData(std::int32_t, const std::string&) override { return false; }
        bool writeStitchCounterAndOperatingTime(const FSAI::CStitchCounterAndOperatingTime&, bool) override
        {
            return false;
        }

        std::map<std::int32_t, std::uint32_t> words;
        std::string paramData;
        bool failWrites = false;
        int paramWrites = 0;
    };

    // The list of one element of each kind, as Python's struct.pack makes it:
    // <i count, then per element <hH id and type and the value.
    const std::string kList
        = fromHex("070000000f0003000000c03f8a000400020064658b000200feffffffac00000005010100010085010800"
                  "ffffaaaa03000000010203c8030700020000000300707731010078");
    // {139 int 5, 2000 int 1}
    const std::string kUnknownIdList = fromHex("020000008b00020005000000d007020001000000");

    class EEPromArchiveTest : public CPariTest {
    protected:
        // Both registrations come before any test body runs, since an archive made there reads the
        // EEPROM in its constructor and may need file access at once.
        void SetUp() override
        {
            CPariTest::SetUp();
            FSAI::IEepromDevice::registerInstance(&eeprom);
            FSAI::IAbstractFactory::registerInstance(&files);
        }
        void TearDown() override
        {
            FSAI::IAbstractFactory::unregisterInstance(&files);
            CPariTest::TearDown();
        }

        // Opened as binary so that the bytes compare unchanged. A missing file gives an empty
        // string, the same as an empty file.
        std::string backup() const
        {
            std::ifstream in(data / CParameterEEPromArchive::kBackupFileName, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        }

        // The archived value of the id as an int, or -1 when there is none.
        static std::int32_t intOf(CParameterEEPromArchive& archive, PARAM_ID id)
        {
            CVariant* value = archive.readValue(id);
            if (value == nullptr)
                return -1;
            // The number is copied out before the reference goes, because the value may not
            // outlive the release. An archived -1 would look like no value, so the tests use other
            // numbers.
            const std::int32_t number = value->getInt();
            value->release();
            return number;
        }

        CFakeEeprom eeprom;
        // Declared before the file factory, which is built from its path; members are made in this
        // order and destroyed in the reverse one.
        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
    };

    // The first device registered stays the instance; the second attempt shows up only as a
    // recorded assertion with its module and number.
    TEST_F(EEPromArchiveTest, ASecondEepromIsRefusedAndReported)
    {
        {
            CFakeEeprom other;
            FSAI::IEepromDevice::registerInstance(&other);
            EXPECT_EQ(FSAI::IEepromDevice::getInstance(), &eeprom);
            const auto reported = trace.takeAssertions();
            ASSERT_FALSE(reported.empty());
            EXPECT_EQ(reported.front(),
                std::make_pair(std::string("fsai\\defaultconfig\\ieepromdevice"), std::int32_t { 187 }));
        }
        // Takes away whatever was reported while the second device was destroyed at the end of the
        // block.
        trace.takeAssertions();
    }

    TEST_F(EEPromArchiveTest, TheValueListHoldsEachKindInItsByteForm)
    {
        CParameterEEPromArchive archive;
        CVariant floatValue(1.5f);
        CVariant text("de");
        CVariant number(-2);
        CVariant flag(true);
        CVariant texts(std::vector<std::string> { "pw1", "x" });
        auto* array = new BTI::CByteArray(3);
        // Filled with 1, 2, 3, so index 2 has to read back as 3 further down.
        for (std::uint8_t i = 0; i < 3; ++i)
            array->getData()[i] = static_cast<std::uint8_t>(i + 1);
        CVariant bytes(array);
        archive.writeValue(SEW_THREAD_TENSION_OFFSET, &floatValue);
        archive.writeValue(ZEL_CURRENT_LANGUAGE, &text);
        archive.writeValue(SRC_CALIBRATION_LOWSPEED_FACTOR, &number);
        // A null value still takes a place in the list: seven ids are written here, this one
        // included, and the second archive finds seven.
        archive.writeValue(SRC_CALIBRATION_LOWSPEED_OFFSET, nullptr);
        archive.writeValue(SRC_CALIBRATION_SPEED_DONE, &flag);
        archive.writeValue(ZEL_WIRELESS_FOOT_CONTROL_UID, &bytes);
        archive.writeValue(WIF_KNOWN_PWDS, &texts);
        EXPECT_TRUE(archive.isDirty());

        archive.synchronize();
        EXPECT_FALSE(archive.isDirty());
        EXPECT_EQ(eeprom.paramData, kList);
        EXPECT_EQ(backup(), kList) << "the backup holds the same bytes";
        // Masked with all permission bits to leave out special bits such as set-user-id; what
        // remains must be read and write for the owner alone.
        EXPECT_EQ(fs::status(data / CParameterEEPromArchive::kBackupFileName).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

        // And back: a second archive finds them in the EEPROM.
        CParameterEEPromArchive again;
        EXPECT_EQ(again.getValues().getSize(), 7);
        // A list read without trouble needs no mending, so the new archive starts in step with the
        // EEPROM.
        EXPECT_FALSE(again.isDirty());
        EXPECT_EQ(intOf(again, SRC_CALIBRATION_LOWSPEED_FACTOR), -2);
        CVariant* read = again.readValue(WIF_KNOWN_PWDS);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getStringVector(), (std::vector<std::string> { "pw1", "x" }));
        // Each readValue hands over a reference of its own, so this one has to go before the
        // pointer is used again.
        read->release();
        read = again.readValue(ZEL_WIRELESS_FOOT_CONTROL_UID);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->getByteArray().getLength(), 3u);
        EXPECT_EQ(read->getByteArray().getData()[2], 3);
        read->release();
        // Writing the values just read gives the same bytes, so nothing is lost or reordered on
        // the way. The cast is needed because getValues returns a const set and writeValueList
        // takes a mutable one.
        EXPECT_EQ(CParameterEEPromArchive::writeValueList(const_cast<CRwParamSet&>(again.getValues())), kList);
    }

    // The list announces two elements, but 2000 lies above the highest parameter id, 1092. Reading
    // ends there and 139 with its value 5 stays.
    TEST_F(EEPromArchiveTest, AnUnknownIdStopsTheListAndKeepsWhatCameBefore)
    {
        eeprom.paramData = kUnknownIdList;
        CParameterEEPromArchive archive;
        EXPECT_TRUE(traced("No valid ParamId: 2000. Stop!"));
        EXPECT_EQ(archive.getValues().getSize(), 1);
        EXPECT_EQ(intOf(archive, SRC_CALIBRATION_LOWSPEED_FACTOR), 5);
        EXPECT_FALSE(traced("Backupfile")) << "the EEPROM gave values";
        // Stopping early does not count as a change: the constructor leaves the EEPROM's bytes
        // alone, unread tail included.
        EXPECT_EQ(eeprom.paramWrites, 0);
    }

    TEST_F(EEPromArchiveTest, ContrastAndBrightnessLiveInHeaderWords)
    {
        eeprom.words[2] = 40;
        CParameterEEPromArchive archive;
        CVariant twelve(12);
        archive.writeValue(ZEL_DISPLAY_BRIGHTNESS, &twelve);
        // The word is there without a synchronize: writeValue goes straight to the header, so the
        // set stays empty and the archive is not dirty.
        EXPECT_EQ(eeprom.words[3], 12u);
        EXPECT_EQ(archive.getValues().getSize(), 0);
        EXPECT_FALSE(archive.isDirty());
        EXPECT_EQ(intOf(archive, ZEL_DISPLAY_CONTRAST), 40);
        EXPECT_EQ(intOf(archive, ZEL_DISPLAY_BRIGHTNESS), 12);

        // A header word that cannot be read: the archived value, if any.
        eeprom.words.clear();
        // With neither a header word nor an archived value left, readValue returns null, which
        // intOf turns into -1.
        EXPECT_EQ(intOf(archive, ZEL_DISPLAY_CONTRAST), -1);
    }

    // The fake's parameter area starts empty, so its read fails and the file is used. The file's
    // list ends in the unknown id 2000, so only 139 comes through.
    TEST_F(EEPromArchiveTest, AnEmptyEepromAreaFallsBackToTheBackupFileAndIsRewritten)
    {
        data.folder().write(CParameterEEPromArchive::kBackupFileName, kUnknownIdList);
        CParameterEEPromArchive archive;
        EXPECT_TRUE(traced("CParameterEEPromArchive read EEPromParams from Backupfile: ParamEEPromBackup.bin"));
        EXPECT_EQ(intOf(archive, SRC_CALIBRATION_LOWSPEED_FACTOR), 5);
        // The constructor itself writes the recovered values, once, and ends up clean; the test
        // never calls synchronize.
        EXPECT_EQ(eeprom.paramWrites, 1);
        EXPECT_FALSE(archive.isDirty());
        // The list as written anew: the count falls from two to one and the unknown id is gone
        // from both the EEPROM and the file.
        const std::string expected = fromHex("010000008b00020005000000");
        EXPECT_EQ(eeprom.paramData, expected);
        EXPECT_EQ(backup(), expected);
    }

    TEST_F(EEPromArchiveTest, AnIdNoLongerMirroredIsDropped)
    {
        // {1 int 9, 139 int 5}: 1 lacks the flag 0x40.
        eeprom.paramData = fromHex("020000000100020009000000"
                                   "8b00020005000000");
        CParameterEEPromArchive archive;
        EXPECT_TRUE(traced("CParameterEEPromArchive param:1 not supported in EEPROM anymore"));
        EXPECT_FALSE(archive.getValues().contains(SEW_MAX_SPEED));
        // Dropping an id is mended at once: the constructor writes the shorter list without
        // waiting for a synchronize.
        EXPECT_EQ(eeprom.paramData, fromHex("010000008b00020005000000"));
    }

    TEST_F(EEPromArchiveTest, AFailedEepromWriteKeepsTheFlagAndStillWritesTheBackup)
    {
        CParameterEEPromArchive archive;
        eeprom.failWrites = true;
        CVariant five(5);
        archive.writeValue(SRC_CALIBRATION_LOWSPEED_FACTOR, &five);
        archive.synchronize();
        EXPECT_TRUE(traced("CParameterEEPromArchive::synchronizeEEProm failed!"));
        EXPECT_TRUE(archive.isDirty());
        // The file already holds the new value although the EEPROM refused it, so the two copies
        // differ until a later write succeeds.
        EXPECT_EQ(backup(), fromHex("010000008b00020005000000"));

        eeprom.failWrites = false;
        // No value changed in between; the dirty flag that survived the failure is enough to make
        // this call write again.
        archive.synchronize();
        EXPECT_FALSE(archive.isDirty());
        EXPECT_EQ(eeprom.paramData, fromHex("010000008b00020005000000"));
    }

    // The parts of one save come from parameter sets on threads of their
    // own: none is written before the last is in.
    TEST_F(EEPromArchiveTest, WritesWaitWhileASaveHoldsThemAndGoOutTogether)
    {
        // releaseWrites writes through the process's archive, so a local one would not show the
        // write that follows the last release.
        CParameterEEPromArchive& archive = CParameterEEPromArchive::getInstance();
        // Brings out anything still pending first, so that the count taken next moves only through
        // this test's values.
        archive.synchronize();
        const int before = eeprom.paramWrites;
        // Holds are counted: two are taken, as by two parameter sets, and it takes two releases to
        // let the write through.
        CParameterEEPromArchive::holdWrites();
        CParameterEEPromArchive::holdWrites();
        CVariant limit(812);
        archive.writeValue(SEW_SPEED_LIMIT, &limit);
        // Returns without writing while a hold is left, and the archive stays dirty so that the
        // value is not forgotten.
        archive.synchronize();
        CVariant balance(3);
        archive.writeValue(SEW_FEED_DOG_BALANCE_ADJUSTMENT, &balance);
        archive.synchronize();
        CParameterEEPromArchive::releaseWrites();
        EXPECT_EQ(eeprom.paramWrites, before) << "a hold is left";
        EXPECT_TRUE(archive.isDirty());

        CParameterEEPromArchive::releaseWrites();
        // One write carries both values, though each was followed by a synchronize of its own.
        EXPECT_EQ(eeprom.paramWrites, before + 1);
        EXPECT_FALSE(archive.isDirty());
        CRwParamSet written;
        // Decodes the EEPROM's bytes into a fresh set, so the checks see what was really stored
        // and not what the archive holds in memory.
        ASSERT_TRUE(CParameterEEPromArchive::readValueList(eeprom.paramData, written));
        ASSERT_NE(written.find(SEW_SPEED_LIMIT), nullptr);
        ASSERT_NE(written.find(SEW_FEED_DOG_BALANCE_ADJUSTMENT), nullptr);
        EXPECT_EQ(written.find(SEW_SPEED_LIMIT)->getValue(LAYER_TEMP, true)->getInt(), 812);
        EXPECT_EQ(written.find(SEW_FEED_DOG_BALANCE_ADJUSTMENT)->getValue(LAYER_TEMP, true)->getInt(), 3);
        // The process's archive outlives the test.
        archive.clearValue(SEW_SPEED_LIMIT);
        archive.clearValue(SEW_FEED_DOG_BALANCE_ADJUSTMENT);
        // Leaves the archive clean, so that no change from this test is still waiting when a later
        // one registers its own EEPROM.
        archive.synchronize();
    }

    TEST_F(EEPromArchiveTest, OnlyChangesMakeTheArchiveDirty)
    {
        eeprom.paramData = fromHex("010000008b00020005000000");
        CParameterEEPromArchive archive;
        ASSERT_FALSE(archive.isDirty());

        CVariant five(5);
        // The EEPROM already gave 5 for this id, so writing 5 changes nothing, and the synchronize
        // below has nothing to write.
        archive.writeValue(SRC_CALIBRATION_LOWSPEED_FACTOR, &five);
        archive.writeValue(SRC_CALIBRATION_LOWSPEED_FACTOR, &five);
        EXPECT_FALSE(archive.isDirty()) << "the same value";
        archive.synchronize();
        EXPECT_EQ(eeprom.paramWrites, 0);

        CVariant six(6);
        archive.writeValue(SRC_CALIBRATION_LOWSPEED_FACTOR, &six);
        EXPECT_TRUE(archive.isDirty());
        archive.synchronize();
        EXPECT_EQ(eeprom.paramWrites, 1);

        // Clearing an id that has no archived value is no change; clearing the one that holds 6
        // is, and sets the dirty state.
        archive.clearValue(SRC_CALIBRATION_SPEED_DONE);
        EXPECT_FALSE(archive.isDirty()) << "not archived";
        archive.clearValue(SRC_CALIBRATION_LOWSPEED_FACTOR);
        EXPECT_TRUE(traced("CParameterEEPromArchive cleared param: SRC_CALIBRATION_LOWSPEED_FACTOR"));
        EXPECT_TRUE(archive.isDirty());
        EXPECT_EQ(archive.readValue(SRC_CALIBRATION_LOWSPEED_FACTOR), nullptr);
    }

    // Lists that promise more than they hold: what came before stays.
    TEST_F(EEPromArchiveTest, CountsAndLengthsBeyondTheDataStopTheList)
    {
        // Every case starts with this sound element, so a fixed result can be expected of all: a
        // failed read with exactly this value kept.
        const std::string first = "8b00020005000000"; // 139 int 5
        struct CCase {
            const char* name;
            std::string list;
        };
        const CCase cases[] = {
            { "negative vector count", "02000000" + first + "c8030700ffffffff" },
            { "vector count beyond the data",
                "02000000" + first
                    + "c803070005000000"
                      "0100"
                      "61" },
            { "byte array beyond the data",
                "02000000" + first
                    + "85010800ffffaaaa00010000"
                      "0102" },
            { "list count beyond the data", "05000000" + first },
            { "unknown type", "02000000" + first + "c80309000000" },
            { "text beyond the data",
                "02000000" + first
                    + "8a0004000900"
                      "6465" },
        };
        for (const CCase& c : cases) {
            CRwParamSet values;
            EXPECT_FALSE(CParameterEEPromArchive::readValueList(fromHex(c.list), values)) << c.name;
            // Where a second element follows, its id is known and only its type or value is
            // broken. A size of one shows that such an element leaves no half-read parameter in
            // the set.
            EXPECT_EQ(values.getSize(), 1) << c.name;
            EXPECT_TRUE(values.contains(SRC_CALIBRATION_LOWSPEED_FACTOR)) << c.name;
        }
        // A negative list count reads nothing.
        CRwParamSet values;
        // The element behind the count is sound but is not looked at, and the read counts as
        // failed, not as an empty list.
        EXPECT_FALSE(CParameterEEPromArchive::readValueList(fromHex("ffffffff" + first), values));
        EXPECT_EQ(values.getSize(), 0);
    }

    // With no file factory registered there is no backup to turn to. The constructor has to cope
    // with that, and with nothing read there is nothing to mend or write.
    TEST_F(EEPromArchiveTest, AnEmptyAreaWithoutFileAccessLeavesTheArchiveEmpty)
    {
        FSAI::IAbstractFactory::unregisterInstance(&files);
        CParameterEEPromArchive archive;
        EXPECT_EQ(archive.getValues().getSize(), 0);
        EXPECT_FALSE(archive.isDirty());
        EXPECT_EQ(eeprom.paramWrites, 0);
        // Registered again because TearDown unregisters it.
        FSAI::IAbstractFactory::registerInstance(&files);
    }

} // namespace
} // namespace PARI::test
