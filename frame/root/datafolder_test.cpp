/*
 * Runs the data-folder functions against throwaway folders: the choice of the named folder, the
 * list of missing boot files, and the claim with its lock and its reading of those files. The
 * claim tests lay a generated catalogue and network with layBootFiles, then damage, remove or add
 * something and compare the refusal text as a whole. A file access is registered only while a test
 * lays files and is released before the claim, because the claim's reading works only while none
 * is registered. Claims that are not kept in a variable give up their lock at the end of their
 * statement, so claims can follow one another on one folder.
 */
#include "frame/root/datafolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "frame/ossi/ossiassert.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/pla/cclasscatalog.h"
#include "persistence/pla/cdeflatebufferwriter.h"
#include "persistence/pla/cflashfilearchive.h"
#include "platform/os/PathMap.h"
#include "platform/testing/TempFolder.h"

namespace ROOT {
namespace {

    namespace fs = std::filesystem;
    using FSAWin32::CFileAccessFactory;
    using platform::testing::TempFolder;

    // Nothing is created here: the paths are only named, and each test decides which of them
    // exist. With the base name, the fallback candidate becomes "common/zelsim" below the root.
    CFileAccessFactory::CFolders foldersOf(const TempFolder& root)
    {
        CFileAccessFactory::CFolders folders;
        folders.appData = root / "AppData";
        folders.baseName = "zelsim";
        // The callbacks capture a finished path by value, not the TempFolder, so they do not
        // depend on how long root lives.
        folders.commonData = [path = root / "common"]() -> std::optional<fs::path> { return path; };
        folders.temporary = [path = root / "tmp"]() -> std::optional<fs::path> { return path; };
        return folders;
    }

    std::string catalogueImport() { return PLA::CClassCatalog::makeImportPrefix() + "1.xml"; }

    // The class catalogue, moved from its import file into its archive as
    // the first boot does, and the network, as the build lays them.
    void generateCatalogue(const fs::path& file)
    {
        // The path stands in single quotes because a shell runs the command and would split it at
        // a space. A failed ASSERT leaves only this helper: the failure is recorded, but the
        // caller runs on.
        ASSERT_EQ(std::system((std::string(ZEL_PYTHON) + " " + ZEL_CLASS_GENERATOR + " " + ZEL_CLASS_TABLE + " '"
                      + file.string() + "'")
                                  .c_str()),
            0);
    }

    // Order matters here: the import file must be in place before the catalogue object is made,
    // and a file access on the folder must be registered by then. Afterwards the file access is
    // released again, as the claim needs it.
    void layBootFiles(const fs::path& data)
    {
        fs::create_directories(data / "PFE");
        generateCatalogue(data / catalogueImport());
        ASSERT_EQ(std::system((std::string(ZEL_PYTHON) + " " + ZEL_PFE_GENERATOR + " " + ZEL_PFE_CLASSES + " "
                      + ZEL_PFE_SOURCE + " '" + (data / "PFE" / "ExpressionNamespace1.xml").string() + "'")
                                  .c_str()),
            0);
        FSAI::IAbstractFactory::registerInstance(new CFileAccessFactory(data));
        {
            // Making the object is enough to move the import file into the archive. The inner
            // scope ends it before the file access it worked through is released.
            const PLA::CClassCatalog catalogue;
        }
        FSAI::IAbstractFactory::releaseInstance();
        // The root of a drive letter is process-wide state that no object here owns, so it is
        // emptied by hand after the release.
        platform::os::setDriveRoot('V', fs::path());
        // The import file being gone is the proof that the archive took it in. Tests that want an
        // import file beside the archive have to put one back.
        ASSERT_FALSE(fs::exists(data / catalogueImport()));
    }

    // Binary mode keeps the bytes as they are, so results can be compared with what was written. A
    // file that cannot be opened gives an empty string, just as an empty file does.
    std::string contentsOf(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void writeFile(const fs::path& file, const std::string& bytes)
    {
        // Truncation keeps no tail of a longer former content. The stream is a temporary, so it is
        // flushed and closed when this statement ends and the file can be read or claimed straight
        // away.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    TEST(DataFolderTest, TheNamedFolderIsAppDataOrTheCommonOneWhenThatIsMissing)
    {
        struct Case {
            const char* what;
            std::vector<fs::path> files; // below the root; a folder is made by its file "x"
            std::optional<fs::path> named;
            std::string why;
        };
        // The common folder is taken only when "AppData" is missing. In the last case "AppData"
        // exists as a plain file, so the choice is refused although "common/zelsim" is there.
        const std::vector<Case> cases = {
            { "AppData", { "AppData/x", "common/zelsim/x" }, fs::path("AppData"), "" },
            { "the common folder's", { "common/zelsim/x" }, fs::path("common/zelsim"), "" },
            { "none", { "common/other/x" }, std::nullopt, " does not exist" },
            { "a plain file", { "AppData", "common/zelsim/x" }, std::nullopt, " is not a folder" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const TempFolder root("zel-datafolder");
            for (const fs::path& file : c.files)
                root.write(file, "");
            std::string why;
            const std::optional<fs::path> named = namedDataFolder(foldersOf(root), why);
            if (c.named) {
                EXPECT_EQ(named, root / *c.named);
                EXPECT_EQ(why, "");
            } else {
                EXPECT_FALSE(named);
                // The text names "AppData" even where the common folder was looked for too: in the
                // case "none" it ends in "AppData does not exist".
                EXPECT_EQ(why, "the data folder " + (root / "AppData").string() + c.why);
            }
        }
    }

    TEST(DataFolderTest, TheCatalogueInEitherFormAndTheNetworkAreWhatTheBootNeeds)
    {
        const std::string catalogue
            = "the class catalogue (\"ClassCatalog.oba\" or its import file \"" + catalogueImport() + "\")";
        const std::string network = "the machine's network \"PFE/ExpressionNamespace1.xml\"";
        struct Case {
            const char* what;
            std::vector<std::string> files;
            std::vector<std::string> missing;
        };
        // Only presence counts here: every file holds "<x/>", which is enough to be found. The
        // texts come with the catalogue before the network, "Configuration.oba" is not asked for,
        // and the file "x" in the last case turns the network's name into a folder, which does not
        // count as the file.
        const std::vector<Case> cases = {
            { "empty", {}, { catalogue, network } },
            { "the archive and the network", { "ClassCatalog.oba", "PFE/ExpressionNamespace1.xml" }, {} },
            // Found as the path map finds names: without regard to case.
            { "the import file, other letter case", { catalogueImport(), "pfe/EXPRESSIONNAMESPACE1.xml" }, {} },
            { "the network only", { "PFE/ExpressionNamespace1.xml", "Configuration.oba" }, { catalogue } },
            { "a folder where the network should be", { "ClassCatalog.oba", "PFE/ExpressionNamespace1.xml/x" },
                { network } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const TempFolder root("zel-bootfiles");
            for (const std::string& file : c.files)
                root.write(file, "<x/>");
            EXPECT_EQ(missingBootFiles(root.path()), c.missing);
        }
    }

    TEST(DataFolderTest, AClaimNamesTheFolderAndEverythingItLacksInOneLine)
    {
        const TempFolder root("zel-claim");
        // An unrelated file makes "AppData" and its "PFE" folder exist, so the refusal is about
        // the missing files and not about a missing folder.
        root.write("AppData/PFE/other.xml", "");
        std::string why;
        EXPECT_FALSE(claimDataFolder(foldersOf(root), why));
        EXPECT_EQ(why,
            "the data folder " + (root / "AppData").string()
                + " lacks what the start cannot do without: the class catalogue (\"ClassCatalog.oba\" or its import "
                  "file \""
                + catalogueImport() + "\") and the machine's network \"PFE/ExpressionNamespace1.xml\"");

        layBootFiles(root / "AppData");
        std::optional<CDataFolderClaim> claim = claimDataFolder(foldersOf(root), why);
        ASSERT_TRUE(claim);
        EXPECT_EQ(claim->workingDirectory, root / "AppData");
        // The first claim still holds the lock, and a second one is refused even within the same
        // process. This expects the temporary folder to be on a file system that keeps locks.
        EXPECT_FALSE(claimDataFolder(foldersOf(root), why)) << "held by the first claim";
        EXPECT_EQ(why, "the data folder " + (root / "AppData").string() + " is in use by another run");
        // Destroying the claim gives the lock back, which the next claim shows by succeeding.
        claim.reset();
        EXPECT_TRUE(claimDataFolder(foldersOf(root), why)) << why;
    }

    // What the user stored (the settings in "Configuration.oba") is not
    // read as nothing: a byte changed in it refuses the start, the file kept.
    TEST(DataFolderTest, AStoredObjectThatDoesNotReadRefusesTheClaim)
    {
        const TempFolder root("zel-stored");
        const fs::path data = root / "AppData";
        layBootFiles(data);
        FSAI::IAbstractFactory::registerInstance(new CFileAccessFactory(data));
        {
            std::string deflated;
            {
                PLA::CDeflateBufferWriter writer(deflated, true);
                writer.writeString(std::string(300, 's'));
                // The writer is finished and destroyed before the string it fills is handed to the
                // archive.
                writer.finish();
            }
            PLA::CFlashFileArchive archive("Configuration.oba");
            ASSERT_TRUE(archive.writeObject(101, 1, deflated));
        }
        FSAI::IAbstractFactory::releaseInstance();
        platform::os::setDriveRoot('V', fs::path());
        std::string why;
        // The intact object is claimed first, so the refusal further down can only come from the
        // changed byte. This claim is a temporary and has let go of the folder before the file is
        // altered.
        EXPECT_TRUE(claimDataFolder(foldersOf(root), why)) << why;

        std::string bytes = contentsOf(data / "Configuration.oba");
        // One bit is flipped just past the archive's header: the header and the file's length stay
        // as they were, and the damage lies in what follows.
        bytes[PLA::CFlashFileArchive::kHeaderSize + 6] ^= 0x01;
        writeFile(data / "Configuration.oba", bytes);
        EXPECT_FALSE(claimDataFolder(foldersOf(root), why));
        EXPECT_EQ(why,
            "the data folder " + data.string()
                + " holds what the start cannot do without, but it does not read: the stored objects "
                  "\"Configuration.oba\"");
        // The refusal must neither repair, shorten nor delete the file, so it is compared with the
        // damaged bytes, not with the original ones.
        EXPECT_EQ(contentsOf(data / "Configuration.oba"), bytes);
    }

    // A cut write, a tool or a broken disk: a catalogue the boot would read
    // as no catalogue, or a network it would read as none or could not link,
    // leaves every component without its classes or points.
    std::vector<std::string> gAssertions;

    // A free function carries no state of its own, so the records go into a list at namespace
    // scope. Each becomes one text of the form "file:line".
    void recordAssertion(std::uint32_t, const char* file, std::int32_t line)
    {
        gAssertions.push_back(std::string(file) + ":" + std::to_string(line));
    }

    // The claim reads the network before the framework's threads exist:
    // its points are made there without a report of a receiver on a thread
    // the framework does not know.
    TEST(DataFolderTest, TheClaimsCheckOfTheNetworkRaisesNoAssertion)
    {
        const TempFolder root("zel-claim-asserts");
        layBootFiles(root / "AppData");
        const OSSI::AssertionReporter kept = OSSI::getAssertionReporter();
        // The list outlives a single test, so it is emptied before the reporter is put in place.
        gAssertions.clear();
        OSSI::setAssertionReporter(&recordAssertion);
        std::string why;
        // Only the yes or no is kept. The claim itself ends with this statement, so giving it up
        // is still watched by the recording reporter.
        const bool claimed = claimDataFolder(foldersOf(root), why).has_value();
        // The former reporter goes back before anything is checked, and no early return stands
        // between the swap and this line.
        OSSI::setAssertionReporter(kept);
        EXPECT_TRUE(claimed) << why;
        // Comparing with an empty list, rather than checking the size, makes a failure print the
        // places that asserted.
        EXPECT_EQ(gAssertions, std::vector<std::string> {});
    }

    TEST(DataFolderTest, ACatalogueArchiveOrNetworkThatDoesNotReadRefusesTheClaimInOneLine)
    {
        const TempFolder root("zel-damaged");
        const fs::path data = root / "AppData";
        layBootFiles(data);
        const fs::path catalogue = data / "ClassCatalog.oba";
        const fs::path network = data / "PFE" / "ExpressionNamespace1.xml";
        const std::string catalogueBytes = contentsOf(catalogue);
        const std::string networkBytes = contentsOf(network);
        const fs::path import = data / catalogueImport();
        // layBootFiles has used up its import file, so a fresh one is generated beside the data
        // folder, where no claim looks at it.
        generateCatalogue(root / "import.xml");
        const std::string importBytes = contentsOf(root / "import.xml");
        // Changes up to four bytes from the middle on and keeps the length: of 10 bytes, those at
        // 5 to 8 are changed. The second bound covers short input, and an empty string comes back
        // empty.
        const auto flipped = [](std::string bytes) {
            for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 4 && i < bytes.size(); ++i)
                bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
            return bytes;
        };
        const std::string unreadableCatalogue
            = "the class catalogue (\"ClassCatalog.oba\" or its import file \"" + catalogueImport() + "\")";
        const std::string unreadableNetwork = "the machine's network \"PFE/ExpressionNamespace1.xml\"";
        struct Case {
            const char* what;
            std::string catalogue;
            std::optional<std::string> import; // none: no import file
            std::string network;
            std::string unreadable;
        };
        // The network as a tool leaves it that takes out a top-level point.
        const auto without = [&](const std::string& key) {
            // The search text relies on the generator's layout, with exactly these spaces between
            // the element and its key.
            const std::size_t start = networkBytes.find("<e>      <Key>" + key + "</Key>");
            // An ASSERT would need a function that returns nothing, so inside this lambda only an
            // EXPECT is possible.
            EXPECT_NE(start, std::string::npos) << key;
            std::size_t at = start;
            // Entries nest, so the matching end is found by counting. In "<e>a<e>b</e></e>" the
            // depth goes 1, 2, 1, 0, and the search stops at 16, just behind the last end tag.
            // When no further "<e>" follows, open is npos, which is larger than any position, so
            // the end tag is taken.
            for (int depth = 0;;) {
                const std::size_t open = networkBytes.find("<e>", at);
                const std::size_t close = networkBytes.find("</e>", at);
                if (open < close) {
                    ++depth;
                    at = open + 3;
                } else {
                    at = close + 4;
                    if (--depth == 0)
                        break;
                }
            }
            return networkBytes.substr(0, start) + networkBytes.substr(at);
        };
        const std::string cutImport = importBytes.substr(0, importBytes.size() / 2);
        // Each case names the texts expected behind the common opening. Two bad files are joined
        // by " and ", the catalogue first. In the last case the network still parses but lacks one
        // entry that others refer to, so the refusal adds the number of faults and the first of
        // them.
        const std::vector<Case> cases = {
            { "the archive empty", "", std::nullopt, networkBytes, unreadableCatalogue },
            { "the archive cut", catalogueBytes.substr(0, catalogueBytes.size() / 2), std::nullopt, networkBytes,
                unreadableCatalogue },
            { "the archive's bytes flipped", flipped(catalogueBytes), std::nullopt, networkBytes, unreadableCatalogue },
            { "the import file cut, the archive empty", "", cutImport, networkBytes, unreadableCatalogue },
            { "the network cut", catalogueBytes, std::nullopt, networkBytes.substr(0, networkBytes.size() / 2),
                unreadableNetwork },
            { "both empty", "", std::nullopt, "", unreadableCatalogue + " and " + unreadableNetwork },
            { "the network without a point its panel names", catalogueBytes, std::nullopt, without("stFabricFeedY"),
                unreadableNetwork
                    + ", which holds 2 fault(s), the first: unknown expression 'stFabricFeedY' requested!" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            writeFile(catalogue, c.catalogue);
            // An import file left by the case before would be taken ahead of the archive, so it
            // goes first. Removing a file that does not exist is no error.
            fs::remove(import);
            if (c.import)
                writeFile(import, *c.import);
            writeFile(network, c.network);
            std::string why;
            EXPECT_FALSE(claimDataFolder(foldersOf(root), why));
            EXPECT_EQ(why,
                "the data folder " + data.string()
                    + " holds what the start cannot do without, but it does not read: " + c.unreadable);
            // A refusal must also release the file access it read through: one left registered
            // would make the next claim's check report nothing.
            EXPECT_EQ(FSAI::IAbstractFactory::getInstance(), nullptr);
        }
        // The boot falls back to the archive when the import file does not
        // read, and takes a whole import file in itself: either is claimed,
        // the refusals kept no lock, and nothing was taken in or written.
        writeFile(catalogue, catalogueBytes);
        writeFile(network, networkBytes);
        for (const std::string* bytes : { &cutImport, &importBytes }) {
            writeFile(import, *bytes);
            std::string why;
            EXPECT_TRUE(claimDataFolder(foldersOf(root), why)) << why;
            EXPECT_EQ(contentsOf(import), *bytes);
            EXPECT_EQ(contentsOf(catalogue), catalogueBytes);
        }
        // A point that only a component looks up is that component's to
        // report: the claim goes ahead.
        writeFile(network, without("diLtoAbSignal"));
        // The whole import file from the loop above is still in place, so the catalogue reads and
        // the network is the only thing that differs from an intact folder.
        std::string why;
        EXPECT_TRUE(claimDataFolder(foldersOf(root), why)) << why;
    }

} // namespace
} // namespace ROOT
