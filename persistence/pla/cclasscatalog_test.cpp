/*
 * Tests the class catalogue from the import file through the archive to the look-ups. Most tests
 * let the external generator turn table rows into an import file, then build a catalogue and check
 * its names, the files left on disk and the traces and assertions raised. Objects that open the
 * archive sit in blocks of their own, so that one is gone before the next step uses the file.
 */
#include "persistence/pla/cclasscatalog.h"

#include "persistence/pla/ccatalogloader.h"
#include "persistence/pla/cclassclass.h"
#include "persistence/pla/czipclassclass.h"
#include "persistence/testing/cdatafoldertest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PLA {
namespace {

    // The import prefix, the catalogue's object id 1 and the extension ".xml", joined as
    // importFromFile spells them.
    constexpr const char* kImportFile = "Zel_V39.09.14_1.xml";

    std::vector<std::string> namesOf(const IClassClass::TClassList& list)
    {
        std::vector<std::string> names;
        for (const IClassClass* record : list)
            names.push_back(record->getName());
        return names;
    }

    class CClassCatalogTest : public test::CDataFolderTest {
    protected:
        // The import file the generator makes of the table rows.
        void generate(const std::string& rows)
        {
            // The header row names the eight tab-separated columns that each row passed in has to
            // fill.
            write("classes.tsv",
                "name\tkind\tclass id\tarchive\timport name\timport ext\tdirectory\tcompressed\n" + rows);
            const std::string command
                = std::string(ZEL_PYTHON) + " " + ZEL_CLASS_GENERATOR + " classes.tsv " + kImportFile;
            // ASSERT_TRUE may stand only in a function returning void, so generate cannot return
            // its result.
            ASSERT_TRUE(shell(command));
        }
    };

    // The rows come in the order B2, A, B, so the expected A, B, B2 also shows that reading sorts
    // by name.
    TEST_F(CClassCatalogTest, TheImportFileMovesIntoTheArchiveAndTheNextBuildReadsIt)
    {
        generate("B2\tCClassClass\t12\tMyCombination.oba\tB2\t.xml\t-\ttrue\n"
                 "A\tCClassClass\t10\tEeprom\tA_\t.bin\t-\tfalse\n"
                 "B\tCZIPClassClass\t-\tdesigns.zip\t\t.xml\tdesigns\t-\n");
        {
            // The first build takes the import file in: the file has to be gone and the archive
            // present before the second build below.
            CClassCatalog catalogue;
            EXPECT_EQ(CClassCatalog::getImportPrefix(), "Zel_V39.09.14_");
            EXPECT_EQ(namesOf(catalogue.getClassList()), (std::vector<std::string> { "A", "B", "B2" }));
            EXPECT_FALSE(exists(kImportFile));
            EXPECT_TRUE(exists("ClassCatalog.oba"));

            const auto* a = dynamic_cast<CClassClass*>(catalogue.findClass("a"));
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->getClassId(), 10);
            EXPECT_EQ(a->getArchiveName(), "Eeprom");
            EXPECT_EQ(a->getImportFileName(), "A_");
            EXPECT_EQ(a->getImportFileExt(), ".bin");
            EXPECT_FALSE(a->isStoreCompressed());
            const auto* b = dynamic_cast<CZIPClassClass*>(catalogue.findClass("B"));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->getDirectory(), "designs");
            EXPECT_EQ(b->getArchiveName(), "designs.zip");

            // Reading again replaces the records.
            catalogue.reload();
            EXPECT_EQ(namesOf(catalogue.getClassList()), (std::vector<std::string> { "A", "B", "B2" }));
        }
        // With the import file gone, these records can come only from the archive.
        CClassCatalog next;
        EXPECT_EQ(namesOf(next.getClassList()), (std::vector<std::string> { "A", "B", "B2" }));
        auto* b2 = dynamic_cast<CClassClass*>(next.findClass("B2"));
        ASSERT_NE(b2, nullptr);
        // The table has no column for ids; a class without objects starts with 1 as its next id.
        EXPECT_EQ(b2->getNextObjectIds(), std::deque<std::uint16_t> { 1 });
        EXPECT_EQ(assertions(), 0u);
    }

    // Stored names are upper-cased when a record is read, requests when they are looked up, so
    // "personal" finds "PERSONAL" while the shorter "PERSON" finds nothing.
    TEST_F(CClassCatalogTest, LookUpsUpperCaseOnlyTheRequest)
    {
        generate("PERSONAL\tCClassClass\t5\tPersonal.oba\tPersonal\t.xml\t-\ttrue\n");
        CClassCatalog catalogue;
        ASSERT_NE(catalogue.findClass("personal"), nullptr);
        EXPECT_EQ(catalogue.findClass("personal")->getName(), "PERSONAL");
        EXPECT_EQ(catalogue.findClass("PERSON"), nullptr);

        // A name given to the constructor keeps its case. Both requests become "PERSONAL", which
        // does not equal "Personal", so even the exact spelling finds nothing.
        CClassClass mixed(6, "Personal", "x.oba");
        EXPECT_EQ(IClassClass::findIn({ &mixed }, "personal"), nullptr);
        EXPECT_EQ(IClassClass::findIn({ &mixed }, "Personal"), nullptr);
    }

    TEST_F(CClassCatalogTest, AnElementOfAnotherClassIsSkipped)
    {
        generate("A\tCClassClass\t10\ta.oba\tA\t.xml\t-\ttrue\n"
                 "C\tCClassClass\t11\tc.oba\tC\t.xml\t-\ttrue\n");
        std::string text = contents(kImportFile);
        // Searching from ten characters past the first element's tag finds the second element, so
        // the foreign one lands between A and C and shows that reading goes on after it.
        const std::size_t second = text.find("      <Element v=\"CClassClass\">", 10 + text.find("<Element"));
        text.insert(second, "      <Element v=\"COther\">\r\n        <Name>X</Name>\r\n      </Element>\r\n");
        write(kImportFile, text);

        CClassCatalog catalogue;
        EXPECT_TRUE(traced("Failed to read a ComplexCollection-Item of CLASS_CATALOG"));
        EXPECT_EQ(namesOf(catalogue.getClassList()), (std::vector<std::string> { "A", "C" }));
        EXPECT_EQ(assertions(), 0u);
    }

    // Goes through three states: no catalogue at all, a good import that fills the archive, and an
    // archive whose catalogue is cut short.
    TEST_F(CClassCatalogTest, AMissingOrDamagedCatalogueLeavesTheListEmpty)
    {
        {
            CClassCatalog none;
            EXPECT_TRUE(none.getClassList().empty());
            EXPECT_EQ(none.findClass("A"), nullptr);
        }
        generate("A\tCClassClass\t10\ta.oba\tA\t.xml\t-\ttrue\n");
        {
            CClassCatalog imported;
        }
        std::string record;
        {
            CFlashFileArchive archive(CClassCatalog::kArchiveName);
            // Class id 1 and object id 1 are the catalogue's own place in its archive.
            ASSERT_TRUE(archive.readObject(1, 1, record));
        }
        std::filesystem::remove(data / CClassCatalog::kArchiveName);
        {
            CFlashFileArchive archive(CClassCatalog::kArchiveName);
            // The object is found in the new archive, but holds just the first third of its bytes,
            // so it is the reading of its content that has to fail.
            ASSERT_TRUE(archive.writeObject(1, 1, record.substr(0, record.size() / 3)));
        }
        CClassCatalog truncated;
        EXPECT_TRUE(truncated.getClassList().empty());
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(CClassCatalogTest, TheRunFolderTableReadsBack)
    {
        const std::string command
            = std::string(ZEL_PYTHON) + " " + ZEL_CLASS_GENERATOR + " " + ZEL_CLASS_TABLE + " " + kImportFile;
        ASSERT_TRUE(shell(command));
        // Read before the catalogue is built, since a successful import deletes the file; the text
        // is shown when a check fails.
        const std::string text = contents(kImportFile);
        CClassCatalog catalogue;
        EXPECT_FALSE(exists(kImportFile)) << text;
        EXPECT_EQ(trace.records.size(), 0u) << text;
        EXPECT_EQ(assertions(), 0u);
    }

} // namespace
} // namespace PLA
