#include "persistence/pla/cclassclass.h"
#include "persistence/pla/czipclassclass.h"
#include "persistence/pla/czipfilehandler.h"

#include "persistence/pla/cflashfilearchive.h"
#include "persistence/pla/cinflatebufferreader.h"
#include "persistence/testing/cdatafoldertest.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/isercontext.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace PLA {
namespace {

    // A stored object: a number and a text.
    class CFoo : public SERI::test::CFormTestBase {
    public:
        const char* getClassName() const override { return "CFoo"; }
        void describe(SERI::ISerContext& sink) override
        {
            SERI::CSimpleAttribute<std::int32_t> n("N", &number);
            sink.addSimpleAttribute(n);
            SERI::CSimpleAttribute<std::string> t("Text", &text);
            sink.addSimpleAttribute(t);
        }
        std::int32_t number = 0;
        std::string text;
    };

    class CBar : public CFoo {
    public:
        const char* getClassName() const override { return "CBar"; }
    };

    CFoo foo(std::uint16_t id, std::int32_t number, const std::string& text = "t")
    {
        CFoo object;
        object.setObjectId(id);
        object.number = number;
        object.text = text;
        return object;
    }

    // Keeps what is written, by class and object id.
    class CMemoryArchive : public FSAI::IArchiveAccess {
    public:
        bool collectGarbage(std::int16_t) override { return true; }
        bool getFirstObjectId(std::uint16_t&, std::int16_t&) override { return false; }
        bool getNextObjectId(std::uint16_t&, std::int16_t&) override { return false; }
        bool deleteObject(std::int16_t, std::uint16_t) override { return false; }
        bool readObject(std::int16_t c, std::uint16_t o, std::string& data) override
        {
            const auto found = objects.find({ c, o });
            if (found == objects.end())
                return false;
            data = found->second;
            return true;
        }
        bool writeObject(std::int16_t c, std::uint16_t o, const std::string& data) override
        {
            objects[{ c, o }] = data;
            return true;
        }
        std::map<std::pair<int, int>, std::string> objects;
    };

    class CClassClassTest : public test::CDataFolderTest {
    protected:
        CClassClass record(std::uint16_t classId, std::deque<std::uint16_t> ids = { 1 })
        {
            CClassClass made(classId, "CFOO", "objects.oba");
            made.getNextObjectIds() = std::move(ids);
            made.setArchive(&archive);
            return made;
        }
        // The object as compact XML in the data folder.
        void writeXml(const std::string& name, CFoo object)
        {
            std::filesystem::create_directories((data / name).parent_path());
            SERI::CTextFileOutput output(name, SERI::CTextFileOutput::eCompactXml);
            output.streamObject(object);
            ASSERT_EQ(output.getState(), SERI::IStreamer::eGood);
        }

        CFlashFileArchive archive { "objects.oba" };
    };

    TEST_F(CClassClassTest, ObjectIdsComeFromTheQueue)
    {
        struct CCase {
            std::deque<std::uint16_t> queue;
            std::uint16_t id;
            std::deque<std::uint16_t> left;
        };
        for (const CCase& c :
            { CCase { { 1 }, 1, { 2 } }, CCase { { 5, 9 }, 5, { 9 } }, CCase { { 3, 9 }, 3, { 9 } } }) {
            CClassClass r = record(7, c.queue);
            EXPECT_EQ(r.allocateObjectId(), c.id);
            EXPECT_EQ(r.getNextObjectIds(), c.left);
        }
        CClassClass empty = record(7, {});
        EXPECT_EQ(empty.allocateObjectId(), 0);
        const auto reported = trace.takeAssertions();
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported.front().first, "cclassclass");
    }

    TEST_F(CClassClassTest, StoredObjectsLoadBackCompressedOrNot)
    {
        for (const bool compressed : { true, false }) {
            CClassClass r = record(compressed ? 7 : 8, { 4 });
            r.setStoreCompressed(compressed);
            CFoo stored = foo(0, 42, std::string(300, 'q'));
            ASSERT_TRUE(r.storeObject(stored));
            EXPECT_EQ(stored.getObjectId(), 4) << "a new object takes the next id";
            EXPECT_EQ(r.getNextObjectIds(), std::deque<std::uint16_t> { 5 });

            CFoo loaded;
            ASSERT_TRUE(r.loadObject(4, loaded)) << compressed;
            EXPECT_EQ(loaded.number, 42);
            EXPECT_EQ(loaded.text, std::string(300, 'q'));
            EXPECT_EQ(loaded.getObjectId(), 4);
            EXPECT_FALSE(r.loadObject(5, loaded));
        }
        std::string compressed;
        std::string plain;
        ASSERT_TRUE(archive.readObject(7, 4, compressed));
        ASSERT_TRUE(archive.readObject(8, 4, plain));
        EXPECT_LT(compressed.size(), plain.size());
    }

    TEST_F(CClassClassTest, AStreamOfAnotherClassLoadsAsFailure)
    {
        CClassClass r = record(7);
        CFoo stored = foo(1, 5);
        ASSERT_TRUE(r.storeObject(stored));
        CBar other;
        EXPECT_FALSE(r.loadObject(1, other));
        // A damaged record is no better.
        ASSERT_TRUE(archive.writeObject(7, 2, "garbage that is no zlib stream"));
        CFoo broken;
        EXPECT_FALSE(r.loadObject(2, broken));
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(CClassClassTest, TheEepromArchiveStreamsWithoutTheObjectHeader)
    {
        for (const char* name : { "Eeprom", "objects.oba" }) {
            CMemoryArchive memory;
            CClassClass r(1032, "CFOO", name);
            r.setArchive(&memory);
            CFoo stored = foo(101, 77);
            ASSERT_TRUE(r.storeObject(stored));
            const std::string& bytes = memory.objects.at({ 1032, 101 });
            CInflateBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
            std::string first;
            if (std::string(name) == "Eeprom") {
                std::int32_t number = 0;
                reader.readLong(number);
                EXPECT_EQ(number, 77);
            } else {
                reader.readString(first);
                EXPECT_EQ(first, "CFoo");
            }
            CFoo loaded;
            EXPECT_TRUE(r.loadObject(101, loaded)) << name;
            EXPECT_EQ(loaded.number, 77) << name;
        }
    }

    TEST_F(CClassClassTest, DeletingRecyclesTheIdOnceAndReachesTheDependentClass)
    {
        CClassClass r = record(7, { 9 });
        CClassClass dependent = record(8, { 20 });
        r.setDependentClass(&dependent);
        for (CClassClass* each : { &r, &dependent }) {
            CFoo object = foo(3, 1);
            ASSERT_TRUE(each->storeObject(object));
        }
        EXPECT_TRUE(r.deleteObject(3, true));
        EXPECT_EQ(r.getNextObjectIds(), (std::deque<std::uint16_t> { 3, 9 }));
        EXPECT_EQ(dependent.getNextObjectIds(), std::deque<std::uint16_t> { 20 });
        CFoo gone;
        EXPECT_FALSE(dependent.loadObject(3, gone));

        CFoo again = foo(3, 2);
        ASSERT_TRUE(r.storeObject(again));
        EXPECT_TRUE(r.deleteObject(3, true));
        EXPECT_EQ(r.getNextObjectIds(), (std::deque<std::uint16_t> { 3, 9 }));
        EXPECT_FALSE(r.deleteObject(3, true));
    }

    TEST_F(CClassClassTest, ObjectIdsOfTheClassComeAscending)
    {
        CClassClass r = record(7);
        CClassClass other = record(8);
        for (const std::uint16_t id : { 7, 2, 300 }) {
            CFoo object = foo(id, id);
            ASSERT_TRUE(r.storeObject(object));
            ASSERT_TRUE(other.storeObject(object));
        }
        std::vector<std::uint16_t> ids;
        EXPECT_TRUE(r.getObjectIds(ids));
        EXPECT_EQ(ids, (std::vector<std::uint16_t> { 2, 7, 300 }));

        EXPECT_TRUE(r.deleteAllObjects());
        ids.clear();
        r.getObjectIds(ids);
        EXPECT_TRUE(ids.empty());
        other.getObjectIds(ids);
        EXPECT_EQ(ids.size(), 3u);
        files.freeSpace = 0;
        EXPECT_FALSE(other.deleteAllObjects());
    }

    TEST_F(CClassClassTest, AnImportFileIsStoredAndDeletedAndLaterLoadsComeFromTheArchive)
    {
        CClassClass r = record(7);
        r.setImportFile("CFoo", ".xml");
        writeXml("CFoo7.xml", foo(7, 70, "imported"));

        SERI::IComplexType* object = nullptr;
        SERI::test::registerFormClasses();
        struct CFactory : SERI::IComplexTypeFactory {
            SERI::IComplexType* create(const char*) override { return new CFoo; }
        } factory;
        ASSERT_TRUE(r.importOrLoadObject(object, 7, &factory, ""));
        std::unique_ptr<SERI::IComplexType> owned(object);
        EXPECT_EQ(static_cast<CFoo*>(object)->text, "imported");
        EXPECT_FALSE(exists("CFoo7.xml"));

        CFoo loaded;
        SERI::IComplexType* into = &loaded;
        loaded.setObjectId(7);
        ASSERT_TRUE(r.importOrLoadObject(into, 7, nullptr, ""));
        EXPECT_EQ(loaded.number, 70);

        // A named file lies below the record's import folder.
        writeXml("sub/named.xml", foo(7, 71, "named"));
        CClassClass named = record(9);
        named.setImportFile("sub", ".xml");
        CFoo fromNamed;
        into = &fromNamed;
        ASSERT_TRUE(named.importOrLoadObject(into, 7, nullptr, "named.xml"));
        EXPECT_EQ(fromNamed.number, 71);
        EXPECT_FALSE(exists("sub/named.xml"));
    }

    TEST_F(CClassClassTest, ObjectsWaitingInImportFilesAreAmongTheObjectIds)
    {
        CClassClass r = record(7);
        r.setImportFile("CFoo", ".xml");
        for (const std::uint16_t id : { 9, 2 }) {
            CFoo object = foo(id, id);
            ASSERT_TRUE(r.storeObject(object));
        }
        // Only names importFromFile would open for an id count.
        for (const char* name : { "CFoo7.xml", "cfoo9.XML", "CFoo007.xml", "CFoox.xml", "CFoo.xml", "MegaCFoo3.xml",
                 "CFoo70000.xml", "CFoo8.txt" })
            writeXml(name, foo(7, 70));
        std::vector<std::uint16_t> ids { 1000 };
        EXPECT_TRUE(r.getObjectIds(ids));
        EXPECT_EQ(ids, (std::vector<std::uint16_t> { 1000, 2, 7, 9 }));

        // Taken in, the object is listed from the archive.
        CFoo loaded;
        SERI::IComplexType* into = &loaded;
        loaded.setObjectId(7);
        ASSERT_TRUE(r.importOrLoadObject(into, 7, nullptr, ""));
        EXPECT_FALSE(exists("CFoo7.xml"));
        ids.clear();
        r.getObjectIds(ids);
        EXPECT_EQ(ids, (std::vector<std::uint16_t> { 2, 7, 9 }));

        // An import name with a folder lists that folder.
        writeXml("PFE/Bar5.xml", foo(5, 5));
        CClassClass inFolder = record(8);
        inFolder.setImportFile("PFE\\Bar", ".xml");
        ids.clear();
        inFolder.getObjectIds(ids);
        EXPECT_EQ(ids, (std::vector<std::uint16_t> { 5 }));
    }

    TEST_F(CClassClassTest, ZipRecordsLoadFromTheirDirectoryElseFromTheirContainer)
    {
        CZIPClassClass r;
        r.set("CFOO", "designs", "objects.zip", ".xml");
        CFoo twelve = foo(12, 0);
        EXPECT_EQ(r.makeFileName(twelve), "CFoo12.xml");

        writeXml("designs/CFoo12.xml", foo(12, 1, "folder"));
        writeXml("member.xml", foo(12, 2, "member"));
        python("z = zipfile.ZipFile('objects.zip', 'w')\nz.write('member.xml', 'CFoo12.xml')\nz.close()");
        CZIPFileHandler zip;

        CFoo loaded = foo(12, 0);
        ASSERT_TRUE(r.loadFromFile(loaded, ""));
        EXPECT_EQ(loaded.text, "folder");

        std::filesystem::remove(data / "designs/CFoo12.xml");
        ASSERT_TRUE(r.loadFromFile(loaded, ""));
        EXPECT_EQ(loaded.text, "member");

        CFoo missing = foo(13, 0);
        EXPECT_FALSE(r.loadFromFile(missing, ""));
        EXPECT_TRUE(traced("Failed to load File: objects.zip|CFoo13.xml"));

        // Storing writes the XML file into the working directory.
        CFoo stored = foo(14, 5, "stored");
        ASSERT_TRUE(r.storeObject(stored));
        EXPECT_TRUE(exists("CFoo14.xml"));
        EXPECT_EQ(r.getObjectId(), 1);
        EXPECT_EQ(assertions(), 0u);
    }

} // namespace
} // namespace PLA
