/*
 * Drives the flash file archive through its public calls and checks the result twice: once through
 * the archive, and once through Python snippets that read the raw bytes, so a mistake shared by
 * reading and writing code still shows. Input files that the archive would not produce itself,
 * such as damaged ones, are also built in Python. A second archive object opened on the same name
 * stands for a restart, as it has to rebuild its index from the file alone. For runs that end
 * midway, a replacement file factory with a byte budget is registered in place of the fixture's
 * while the archive writes.
 */
#include "persistence/pla/cflashfilearchive.h"

#include "persistence/testing/cdatafoldertest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PLA {
namespace {

    // The file layer of a run that ends once a number of bytes reached the
    // disk: the write that crosses the mark lands its first part, and
    // nothing after it (writes, renames, deletes) reaches the files.
    class CEndingRun : public test::CSpaceFactory {
    public:
        // The budget is shared by all writers of the run, so a test picks the point of ending by
        // one number, however the archive splits its output into writes.
        CEndingRun(const std::filesystem::path& folder, std::int64_t bytes)
            : test::CSpaceFactory(folder)
            , left(bytes)
        {
        }

        std::unique_ptr<FSAI::IWriter> createWriter(void* reserved, const std::string& path, bool truncate) override
        {
            // A replacement is committed only as a whole when it closes.
            EXPECT_FALSE(truncate) << path;
            return std::make_unique<CWriter>(*this, test::CSpaceFactory::createWriter(reserved, path, truncate));
        }
        bool moveFile(const std::string& from, const std::string& to) override
        {
            // The test is strict: at exactly 0 the mark is reached, so a rename fails although
            // each byte written before it landed.
            return left > 0 && test::CSpaceFactory::moveFile(from, to);
        }
        bool deleteFile(const std::string& path) override { return left > 0 && test::CSpaceFactory::deleteFile(path); }

        // Bytes that may still land. It goes negative once a write asked for more than was left,
        // so a value of 0 or above after the run means that no byte was lost.
        std::int64_t left;

    private:
        // Passes everything but write through to the real file. It keeps a reference to the run,
        // so it must be gone before the run is destroyed.
        class CWriter : public FSAI::IWriter {
        public:
            CWriter(CEndingRun& run, std::unique_ptr<FSAI::IWriter> file)
                : mRun(run)
                , mFile(std::move(file))
            {
            }
            std::int32_t tell() override { return mFile->tell(); }
            bool isGood() const override { return mFile->isGood(); }
            bool seek(std::int32_t offset, int origin) override { return mFile->seek(offset, origin); }
            std::int32_t write(const void* data, std::int32_t count) override
            {
                // With 5 bytes left, a write of 8 lands its first 5 and takes the budget to -3;
                // the clamp then gives 0 for later writes, which leave the file alone.
                const auto landed = static_cast<std::int32_t>(std::clamp<std::int64_t>(mRun.left, 0, count));
                if (landed > 0)
                    mFile->write(data, landed);
                mRun.left -= count;
                // The full count is reported even when less landed, so the archive carries on as
                // in an ordinary run instead of taking an error path.
                return count;
            }

        private:
            CEndingRun& mRun;
            std::unique_ptr<FSAI::IWriter> mFile;
        };
    };

    class CFlashFileArchiveTest : public test::CDataFolderTest {
    protected:
        // The records of the file as "class,object,size" separated by blanks.
        std::string records(const std::string& name = "a.oba") const
        {
            // Walks the headers without the archive's help, so dead records appear too, as
            // "0,0,size". A size of zero or less advances by the 8 header bytes, which keeps the
            // loop moving forward.
            return python("d = open('" + name
                + "', 'rb').read()\n"
                  "o, out = 0, []\n"
                  "while o + 8 <= len(d):\n"
                  "    c, i, s = struct.unpack_from('<hhi', d, o)\n"
                  "    out.append('%d,%d,%d' % (c, i, s))\n"
                  "    o += s if s > 0 else 8\n"
                  "print(' '.join(out), end='')");
        }
        // Writes the records given as (class, object, size) with zero payloads.
        void makeFile(const std::string& name, const std::string& tuples) const
        {
            // Sizes go in unchecked and need not be multiples of 16. One below 8, such as 0,
            // yields a bare header, because the payload length is held at zero or more.
            python("open('" + name
                + "', 'wb').write(b''.join(struct.pack('<hhi', c, i, s) + bytes(max(s - 8, 0))"
                  " for c, i, s in ["
                + tuples + "]))");
        }
        std::string read(CFlashFileArchive& archive, std::int16_t classId, std::uint16_t objectId)
        {
            std::string data;
            return archive.readObject(classId, objectId, data) ? data : "<none>";
        }
        std::vector<std::pair<int, int>> ids(CFlashFileArchive& archive)
        {
            // Pairs are (class, object), but they come in the order of the index key, which has
            // the object id in its upper half: all classes of object 1 precede object 2.
            std::vector<std::pair<int, int>> found;
            std::uint16_t objectId = 0;
            std::int16_t classId = 0;
            for (bool more = archive.getFirstObjectId(objectId, classId); more;
                 more = archive.getNextObjectId(objectId, classId))
                found.emplace_back(classId, objectId);
            return found;
        }

        // Built before the test body runs. The index is loaded on first use, so a body can still
        // lay down a file of this name, provided it does so before its first call on the archive.
        CFlashFileArchive archive { "a.oba" };
    };

    TEST_F(CFlashFileArchiveTest, AMissingFileIsEmptyAndTheFirstWriteCreatesOneAlignedRecord)
    {
        std::uint16_t objectId = 0;
        std::int16_t classId = 0;
        // Looking things up in an absent archive must not create the file; only a write does.
        EXPECT_FALSE(archive.getFirstObjectId(objectId, classId));
        EXPECT_EQ(read(archive, 3, 7), "<none>");
        EXPECT_FALSE(exists("a.oba"));

        ASSERT_TRUE(archive.writeObject(3, 7, "x"));
        EXPECT_EQ(records(), "3,7,16");
        // Little-endian class, object and size, then the payload filled up with zeros: 8 + 1 bytes
        // become a record of 16.
        EXPECT_EQ(contents("a.oba"), SERI::test::bytes({ 3, 0, 7, 0, 16, 0, 0, 0, 'x', 0, 0, 0, 0, 0, 0, 0 }));
        EXPECT_EQ(assertions(), 0u);

        // A zero id is the caller's fault, reported under the archive's own source name.
        EXPECT_FALSE(archive.writeObject(3, 0, "y"));
        const auto reported = trace.takeAssertions();
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported.front().first, "cflashfilearchive");
        EXPECT_EQ(records(), "3,7,16");
    }

    TEST_F(CFlashFileArchiveTest, RecordsAreRoundedToSixteenBytesAndReadBackWhole)
    {
        // The lengths sit on both sides of a step: 8 gives (8 + 23) & ~15 = 16, an exact fit with
        // the header, while 9 gives 32. The file keeps no payload length, so 9 bytes read back as
        // 24, the rest zeros, and a caller has to know the true length itself.
        for (const auto& [length, size] :
            { std::pair { 1, 16 }, std::pair { 8, 16 }, std::pair { 9, 32 }, std::pair { 24, 32 } }) {
            const std::string name = "r" + std::to_string(length) + ".oba";
            CFlashFileArchive sized(name);
            ASSERT_TRUE(sized.writeObject(1, 1, std::string(static_cast<std::size_t>(length), 'd')));
            EXPECT_EQ(records(name), "1,1," + std::to_string(size)) << length;
            std::string data;
            ASSERT_TRUE(sized.readObject(1, 1, data));
            EXPECT_EQ(data,
                std::string(static_cast<std::size_t>(length), 'd')
                    + std::string(static_cast<std::size_t>(size - 8 - length), '\0'));
        }
    }

    TEST_F(CFlashFileArchiveTest, AShorterRewriteKeepsTheRecordAndTheOldTail)
    {
        ASSERT_TRUE(archive.writeObject(1, 1, "abcdefgh"));
        ASSERT_TRUE(archive.writeObject(1, 1, "XY"));
        EXPECT_EQ(records(), "1,1,16");
        // Only the two new bytes are written over the old payload. The remaining six stay and are
        // read back, so a shorter object must carry its own end.
        EXPECT_EQ(read(archive, 1, 1), "XYcdefgh");
        EXPECT_EQ(archive.getDeadBytes(), 0u);
    }

    TEST_F(CFlashFileArchiveTest, ALongerRewriteLeavesADeadRecordAndAppends)
    {
        ASSERT_TRUE(archive.writeObject(1, 1, "abcdefgh"));
        ASSERT_TRUE(archive.writeObject(1, 1, std::string(20, 'L')));
        // Twenty bytes need (20 + 23) & ~15 = 32, more than the 16 in place. The dead record keeps
        // its size, since a walk through the file needs it to reach the next header.
        EXPECT_EQ(records(), "0,0,16 1,1,32");
        EXPECT_EQ(archive.getDeadBytes(), 16u);
        // Both counts cover whole records, header included: 32 live bytes for a payload of 20.
        EXPECT_EQ(archive.getLiveBytes(), 32);
        EXPECT_EQ(read(archive, 1, 1), std::string(20, 'L') + std::string(4, '\0'));
        // A second archive object reads the same index from the file.
        CFlashFileArchive again("a.oba");
        EXPECT_EQ(again.getDeadBytes(), 16u);
        EXPECT_EQ(read(again, 1, 1).substr(0, 20), std::string(20, 'L'));
    }

    TEST_F(CFlashFileArchiveTest, DeletingMarksTheRecordDead)
    {
        ASSERT_TRUE(archive.writeObject(1, 1, "one"));
        ASSERT_TRUE(archive.writeObject(1, 2, "two"));
        EXPECT_TRUE(archive.deleteObject(1, 1));
        // The object is gone from the index as well as the file, so a second delete finds nothing
        // and says so.
        EXPECT_FALSE(archive.deleteObject(1, 1));
        EXPECT_EQ(records(), "0,0,16 1,2,16");
        EXPECT_EQ(read(archive, 1, 1), "<none>");
        EXPECT_EQ(ids(archive), (std::vector<std::pair<int, int>> { { 1, 2 } }));
    }

    TEST_F(CFlashFileArchiveTest, AnOrdinaryCollectionRunsOnlyWhenEnoughIsDead)
    {
        struct CCase {
            const char* file;
            bool collected;
        };
        // One dead record and one live one of the sizes.
        for (const CCase& c :
            { CCase { "(0, 0, 4000), (1, 1, 16000)", false }, CCase { "(0, 0, 4000), (1, 1, 16)", false },
                CCase { "(0, 0, 5000), (1, 1, 20000)", true }, CCase { "(0, 0, 5000), (1, 1, 20001)", false } }) {
            makeFile("a.oba", c.file);
            // A new object for each case, because an index once loaded would still describe the
            // file of the previous case.
            CFlashFileArchive fresh("a.oba");
            // Success is returned whether or not the collection ran; only the file and the dead
            // count tell the two apart.
            EXPECT_TRUE(fresh.collectGarbage(0));
            EXPECT_EQ(records().starts_with("0,0,"), !c.collected) << c.file;
            EXPECT_EQ(fresh.getDeadBytes() == 0, c.collected) << c.file;
        }
    }

    TEST_F(CFlashFileArchiveTest, ACollectionWaitsForFreeSpace)
    {
        makeFile("a.oba", "(0, 0, 5000), (1, 1, 20000)");
        // One byte short of what is needed: the 20000 live bytes to be copied plus the spare
        // 1000000. The old file stays until the copy is complete, so both must fit at once.
        files.freeSpace = 20000 + 999999;
        EXPECT_TRUE(archive.collectGarbage(0));
        EXPECT_TRUE(traced("CFlashFileArchive::collectGarbage: not enough space on flash to make garbage file!"));
        EXPECT_EQ(records(), "0,0,5000 1,1,20000");
        // Dropping a class that could not be dropped is no success.
        EXPECT_FALSE(archive.collectGarbage(1));
        EXPECT_EQ(records(), "0,0,5000 1,1,20000");

        files.freeSpace = 20000 + 1000000;
        EXPECT_TRUE(archive.collectGarbage(0));
        EXPECT_EQ(records(), "1,1,20000");
    }

    TEST_F(CFlashFileArchiveTest, AClassCollectionDropsTheClassAndKeepsTheOthersInOrder)
    {
        ASSERT_TRUE(archive.writeObject(2, 5, "a"));
        ASSERT_TRUE(archive.writeObject(1, 1, "b"));
        ASSERT_TRUE(archive.writeObject(2, 1, "c"));
        ASSERT_TRUE(archive.writeObject(3, 9, "d"));
        // Nothing is dead here and the file is tiny, yet the collection runs: naming a class
        // bypasses the threshold of an ordinary one.
        EXPECT_TRUE(archive.collectGarbage(2));
        EXPECT_EQ(records(), "1,1,16 3,9,16");
        EXPECT_FALSE(exists("xxa.oba"));
        EXPECT_FALSE(exists("yya.oba"));
        EXPECT_EQ(read(archive, 3, 9).front(), 'd');
        EXPECT_EQ(read(archive, 2, 5), "<none>");

        // Nothing left: one dead placeholder keeps the file.
        EXPECT_TRUE(archive.collectGarbage(1));
        EXPECT_TRUE(archive.collectGarbage(3));
        // The placeholder is a bare header with zero ids and size 8, the smallest size that still
        // counts as valid.
        EXPECT_EQ(contents("a.oba"), SERI::test::bytes({ 0, 0, 0, 0, 8, 0, 0, 0 }));
        EXPECT_EQ(ids(archive).size(), 0u);
    }

    TEST_F(CFlashFileArchiveTest, TheBackupOfAnInterruptedCollectionIsRestored)
    {
        // The state between the two renames of a swap: the archive has already moved to its backup
        // name and the new copy has not yet taken its place. The first read puts the backup back.
        makeFile("yya.oba", "(4, 2, 16)");
        EXPECT_EQ(read(archive, 4, 2), std::string(8, '\0'));
        EXPECT_TRUE(exists("a.oba"));
        EXPECT_FALSE(exists("yya.oba"));

        // With both files the archive wins and the backup stays.
        makeFile("yyb.oba", "(4, 2, 16)");
        makeFile("b.oba", "(5, 3, 16)");
        CFlashFileArchive both("b.oba");
        EXPECT_EQ(ids(both), (std::vector<std::pair<int, int>> { { 5, 3 } }));
        EXPECT_TRUE(exists("yyb.oba"));
    }

    TEST_F(CFlashFileArchiveTest, PatchingExchangedIdsSwapsTheObjects)
    {
        ASSERT_TRUE(archive.writeObject(5, 1, "one"));
        ASSERT_TRUE(archive.writeObject(5, 2, "two"));
        ASSERT_TRUE(archive.writeObject(6, 1, "other"));
        // Renaming 1 to 2 first leaves two records with id 2 for a moment, so the second pair must
        // still mean the object that had 2 before the call. The last pair matches nothing, as
        // 0x10007 exceeds 16 bits and class 5 has no object 7 either; it is traced, and the call
        // still succeeds.
        EXPECT_TRUE(archive.patchObjectIds(5, { { 1, 2 }, { 2, 1 }, { 0x10007, 8 } }));
        EXPECT_TRUE(traced("CFlashFileArchive::patchObjectIds object id not found"));
        EXPECT_EQ(read(archive, 5, 1).substr(0, 3), "two");
        EXPECT_EQ(read(archive, 5, 2).substr(0, 3), "one");
        EXPECT_EQ(read(archive, 6, 1).substr(0, 5), "other");
        // Keys 0x10005, 0x10006 and 0x20005: the class only decides between equal object ids.
        EXPECT_EQ(ids(archive), (std::vector<std::pair<int, int>> { { 5, 1 }, { 6, 1 }, { 5, 2 } }));
        EXPECT_FALSE(archive.patchObjectIds(5, {}));
    }

    TEST_F(CFlashFileArchiveTest, ASizeZeroHeaderIsSteppedOverAndEndsASearch)
    {
        // The zero-size header at offset 16 is 8 bytes long, so the next record starts at 24.
        // Without the step of one header the walk would stay at 16 for good.
        makeFile("a.oba", "(1, 1, 16), (2, 2, 0), (3, 3, 16)");
        EXPECT_EQ(ids(archive), (std::vector<std::pair<int, int>> { { 1, 1 }, { 3, 3 } }));
        EXPECT_EQ(read(archive, 3, 3), std::string(8, '\0'));
        EXPECT_EQ(read(archive, 9, 9), "<none>");
        EXPECT_TRUE(traced("CFlashFileArchive::findObject clsId:9 objId:9 failed"));
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(CFlashFileArchiveTest, ADamagedRecordEndsTheIndexAndIsNeverWrittenOverNorBuriedBehind)
    {
        // Sizes that walk backwards, split a header, pass the end or the limit.
        for (const char* damaged : { "(2, 2, -64)", "(2, 2, 4)", "(2, 2, 4096)", "(2, 2, 0x400000)" }) {
            // The good record fills bytes 0 to 15 and the damaged header starts at 16, with 28
            // bytes in the file altogether. A size of 4096 therefore passes the end, 4 is less
            // than a header, and 0x400000 equals the limit, which is exclusive. The substr drops
            // the parentheses, leaving bare arguments for pack.
            python("open('a.oba', 'wb').write(struct.pack('<hhi', 1, 1, 16) + b'A' * 8 + struct.pack('<hhi', "
                + std::string(damaged).substr(1, std::string(damaged).size() - 2) + ") + b'tail')");
            std::string expected = contents("a.oba");
            CFlashFileArchive fresh("a.oba");
            EXPECT_EQ(ids(fresh), (std::vector<std::pair<int, int>> { { 1, 1 } })) << damaged;
            EXPECT_TRUE(traced("CFlashFileArchive::loadIndex damaged record at 16")) << damaged;
            EXPECT_EQ(read(fresh, 2, 2), "<none>") << damaged;
            // A record behind the damage would be lost at the next load: a
            // new object, or one that outgrows its record, is refused.
            EXPECT_FALSE(fresh.writeObject(2, 2, "new")) << damaged;
            EXPECT_TRUE(traced("CFlashFileArchive::writeObject clsId:2 objId:2 refused")) << damaged;
            // Nine bytes need a record of 32, so this rewrite would have to be appended behind the
            // damage.
            EXPECT_FALSE(fresh.writeObject(1, 1, std::string(9, 'L'))) << damaged;
            // One that fits is rewritten in place, before the damage.
            EXPECT_TRUE(fresh.writeObject(1, 1, "B")) << damaged;
            // Offset 8 is the first payload byte of the good record. Comparing the whole file
            // shows that neither the refused writes nor this one touched anything else.
            expected[8] = 'B';
            EXPECT_EQ(contents("a.oba"), expected) << damaged;

            CFlashFileArchive reopened("a.oba");
            EXPECT_EQ(read(reopened, 1, 1), "BAAAAAAA") << damaged;
            EXPECT_EQ(read(reopened, 2, 2), "<none>") << damaged;
        }
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(CFlashFileArchiveTest, ACollectionLeavesTheDamagedTailBehindAndWritesAreKeptAgain)
    {
        python("open('a.oba', 'wb').write(struct.pack('<hhi', 1, 1, 16) + b'A' * 8 + struct.pack('<hhi', 2, 2, 4096))");
        // Class 9 has no objects, so this drops none and serves to force a collection. Only
        // indexed records are copied, which lifts the bar on appending.
        ASSERT_TRUE(archive.collectGarbage(9));
        EXPECT_EQ(records(), "1,1,16");
        ASSERT_TRUE(archive.writeObject(2, 2, "new"));
        ASSERT_TRUE(archive.writeObject(1, 1, std::string(9, 'L')));

        CFlashFileArchive reopened("a.oba");
        EXPECT_EQ(ids(reopened), (std::vector<std::pair<int, int>> { { 1, 1 }, { 2, 2 } }));
        EXPECT_EQ(read(reopened, 2, 2).substr(0, 3), "new");
        EXPECT_EQ(read(reopened, 1, 1).substr(0, 9), std::string(9, 'L'));
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(CFlashFileArchiveTest, ARunEndedAtAnyByteOfAWriteLeavesTheOldOrTheNewRecordWhole)
    {
        // The old payload fills its 16-byte record exactly, and the longer one needs 32, which
        // forces the path of append first, then mark dead.
        const std::string old = "abcdefgh";
        const std::string longer(20, 'L');
        struct CCase {
            const char* what;
            std::function<void(CFlashFileArchive&)> before;
            std::string wrote;
            std::string stored;
        };
        for (const CCase& c : {
                 CCase { "a rewrite that outgrows its record",
                     [&](CFlashFileArchive& a) {
                         a.writeObject(3, 7, old);
                         a.writeObject(3, 8, "other");
                     },
                     longer, old },
                 CCase { "a new object", [](CFlashFileArchive& a) { a.writeObject(3, 8, "other"); }, "new", "" },
             }) {
            // Each run ends one byte later, until the write goes through.
            for (std::int64_t bytes = 0;; ++bytes) {
                std::filesystem::remove(data / "a.oba");
                {
                    CFlashFileArchive first("a.oba");
                    c.before(first);
                }
                // The archive gets its files from the registered factory, so the budgeted one
                // replaces the fixture's just for the write under test. The setup before it and
                // the checks after it run on the ordinary one.
                FSAI::IAbstractFactory::unregisterInstance(&files);
                CEndingRun run(data.path(), bytes);
                FSAI::IAbstractFactory::registerInstance(&run);
                {
                    // The inner scope destroys this archive while the run is still registered and
                    // alive.
                    CFlashFileArchive ending("a.oba");
                    ending.writeObject(3, 7, c.wrote);
                }
                FSAI::IAbstractFactory::unregisterInstance(&run);
                FSAI::IAbstractFactory::registerInstance(&files);

                CFlashFileArchive next("a.oba");
                const std::string read7 = read(next, 3, 7);
                const std::string shown = c.what + std::string(", ended after ") + std::to_string(bytes) + " bytes";
                // Prefixes are compared because payloads read back padded with zeros. An empty
                // stored value means the object did not exist before, so the old state is its
                // absence.
                const bool before = c.stored.empty() ? read7 == "<none>" : read7.starts_with(c.stored);
                EXPECT_TRUE(before || read7.starts_with(c.wrote)) << shown << ": " << read7;
                EXPECT_EQ(read(next, 3, 8).substr(0, 5), "other") << shown;
                // A deleted object stays deleted: no earlier copy comes back.
                if (read7 != "<none>") {
                    EXPECT_TRUE(next.deleteObject(3, 7)) << shown;
                }
                // A run ended between the append and the marking leaves two live copies of object
                // 7. If the delete reached only the later one, the earlier would return in this
                // freshly loaded index.
                CFlashFileArchive after("a.oba");
                EXPECT_EQ(ids(after), (std::vector<std::pair<int, int>> { { 3, 8 } })) << shown;
                // The whole write landed, so the old state is no longer acceptable. This is also
                // the loop's only way out, reached because each pass allows one byte more.
                if (run.left >= 0) {
                    EXPECT_TRUE(read7.starts_with(c.wrote)) << shown;
                    break;
                }
            }
        }
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(CFlashFileArchiveTest, IsArchiveTypeOne)
    {
        // Goes through the general factory function with the type number, which shows that the
        // number leads to this class and that the file name is handed on.
        const std::unique_ptr<FSAI::IArchiveAccess> created
            = FSAI::createArchive(CFlashFileArchive::ARCHIVE_TYPE, "t.oba");
        const auto* flash = dynamic_cast<CFlashFileArchive*>(created.get());
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(flash->getFileName(), "t.oba");
    }

} // namespace
} // namespace PLA
