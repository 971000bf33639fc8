#include "frame/root/datafolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/pla/cclasscatalog.h"
#include "platform/testing/TempFolder.h"

namespace ROOT {
namespace {

    namespace fs = std::filesystem;
    using FSAWin32::CFileAccessFactory;
    using platform::testing::TempFolder;

    CFileAccessFactory::CFolders foldersOf(const TempFolder& root)
    {
        CFileAccessFactory::CFolders folders;
        folders.appData = root / "AppData";
        folders.baseName = "zelsim";
        folders.commonData = [path = root / "common"]() -> std::optional<fs::path> { return path; };
        folders.temporary = [path = root / "tmp"]() -> std::optional<fs::path> { return path; };
        return folders;
    }

    std::string catalogueImport() { return PLA::CClassCatalog::makeImportPrefix() + "1.xml"; }

    TEST(DataFolderTest, TheNamedFolderIsAppDataOrTheCommonOneWhenThatIsMissing)
    {
        struct Case {
            const char* what;
            std::vector<fs::path> files; // below the root; a folder is made by its file "x"
            std::optional<fs::path> named;
            std::string why;
        };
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
                EXPECT_EQ(why, "the data folder " + (root / "AppData").string() + c.why);
            }
        }
    }

    TEST(DataFolderTest, TheCatalogueInEitherFormAndTheNetworkAreWhatTheBootNeeds)
    {
        const std::string catalogue = "the class catalogue (\"ClassCatalog.oba\" or its import file \""
            + catalogueImport() + "\")";
        const std::string network = "the machine's network \"PFE/ExpressionNamespace1.xml\"";
        struct Case {
            const char* what;
            std::vector<std::string> files;
            std::vector<std::string> missing;
        };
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
        root.write("AppData/PFE/other.xml", "");
        std::string why;
        EXPECT_FALSE(claimDataFolder(foldersOf(root), why));
        EXPECT_EQ(why,
            "the data folder " + (root / "AppData").string()
                + " lacks what the start cannot do without: the class catalogue (\"ClassCatalog.oba\" or its import "
                  "file \""
                + catalogueImport() + "\") and the machine's network \"PFE/ExpressionNamespace1.xml\"");

        root.write("AppData/ClassCatalog.oba", "");
        root.write("AppData/PFE/ExpressionNamespace1.xml", "");
        std::optional<CDataFolderClaim> claim = claimDataFolder(foldersOf(root), why);
        ASSERT_TRUE(claim);
        EXPECT_EQ(claim->workingDirectory, root / "AppData");
        EXPECT_FALSE(claimDataFolder(foldersOf(root), why)) << "held by the first claim";
        EXPECT_EQ(why, "the data folder " + (root / "AppData").string() + " is in use by another run");
        claim.reset();
        EXPECT_TRUE(claimDataFolder(foldersOf(root), why)) << why;
    }

} // namespace
} // namespace ROOT
