/*
 * Drives the file layer with Windows-form names inside a temporary data folder and checks the
 * outcome on the real file system. Many names are spelled in another case or with the V: drive, so
 * the path mapping is exercised along with the operation itself. The tests without the fixture
 * cover wildcards, folder locks, generated names and the program's folders, the last with
 * environment variables replaced for the length of a scope.
 */
#include "platform/os/Files.h"

#include "platform/os/PathMap.h"
#include "platform/testing/Isolation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace os = platform::os;
using platform::testing::ScopedEnv;
using platform::testing::TempDataFolder;
using platform::testing::TempFolder;

std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> list(std::string_view pattern)
{
    std::vector<std::string> names;
    os::FindData data;
    auto handle = os::FindHandle::findFirst(pattern, data);
    if (!handle) {
        return names;
    }
    // findFirst has already filled in the first entry, so it is stored before findNext is asked
    // for more.
    do {
        names.push_back(data.name);
    } while (handle->findNext(data));
    return names;
}

// GoogleTest builds a new fixture object for each test, so no test sees the files of another.
class FilesTest : public ::testing::Test {
protected:
    TempDataFolder mData;
};

TEST_F(FilesTest, AttributesFollowTheWin32Word)
{
    mData.folder().write("plain.txt", "12345");
    const auto ro = mData.folder().write("readonly.txt", "x");
    // 0444 clears all three write bits, so the file is read-only whichever class the current user
    // falls into.
    ASSERT_EQ(chmod(ro.c_str(), 0444), 0);
    std::filesystem::create_directory(mData / "Folder");

    EXPECT_EQ(os::getAttributes("plain.txt"), os::kAttributeNormal);
    EXPECT_EQ(os::getAttributes("V:\\READONLY.TXT"), os::kAttributeReadOnly); // whatever the user's privilege
    EXPECT_EQ(os::getAttributes("folder"), os::kAttributeDirectory);
    EXPECT_EQ(os::getAttributes("missing"), os::kInvalidAttributes);
    // A path that climbs out of the data folder gets the same answer as a missing file.
    EXPECT_EQ(os::getAttributes("..\\outside"), os::kInvalidAttributes);
}

TEST_F(FilesTest, EnumerationIsSortedWithDotEntriesFirst)
{
    std::filesystem::create_directory(mData / "Empty");
    EXPECT_EQ(list("Empty\\*"), (std::vector<std::string> { ".", ".." }));

    mData.folder().write("Dir/b.xml", "12345");
    mData.folder().write("Dir/A.txt", "");
    mData.folder().write("Dir/c.XML", "");
    std::filesystem::create_directory(mData / "Dir/Sub");
    // The order ignores case: by plain bytes, "Sub" would come before "b.xml".
    EXPECT_EQ(list("dir\\*"), (std::vector<std::string> { ".", "..", "A.txt", "b.xml", "c.XML", "Sub" }));
    // "Sub" has no dot, so the lists are equal only if "*.*" is treated as "*".
    EXPECT_EQ(list("V:\\Dir\\*.*"), list("Dir\\*"));
    // The dot entries have to match the pattern too, so they are absent here.
    EXPECT_EQ(list("Dir\\*.xml"), (std::vector<std::string> { "b.xml", "c.XML" }));
    EXPECT_EQ(list("Dir\\?.TXT"), (std::vector<std::string> { "A.txt" }));
    EXPECT_EQ(list("Dir\\sub"), (std::vector<std::string> { "Sub" }));
    EXPECT_TRUE(list("Dir\\*.png").empty());
    EXPECT_TRUE(list("Missing\\*").empty());

    os::FindData data;
    auto handle = os::FindHandle::findFirst("Dir\\B.XML", data);
    ASSERT_TRUE(handle);
    EXPECT_EQ(data.size, 5u);
    EXPECT_EQ(data.attributes, os::kAttributeNormal);
    // A pattern without wildcards names a single entry, so the search is already at its end.
    EXPECT_FALSE(handle->findNext(data));

    EXPECT_TRUE(os::exists("Dir\\*.xml"));
    EXPECT_FALSE(os::exists("Dir\\*.png"));
    EXPECT_TRUE(os::exists("DIR"));
}

TEST(Wildcards, MatchLikeWin32)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // Brackets are ordinary characters here, unlike in shell patterns. "ac" fails because "?"
    // needs a character, and "abcabd" passes only if the star gives up its first attempt and tries
    // further on.
    const Case cases[] = {
        { "design.EXP", "*.exp", true },
        { "design.exp", "*.inf", false },
        { "noext", "*.*", true },
        { "a[1].txt", "a[1].*", true },
        { "abc", "a?c", true },
        { "ac", "a?c", false },
        { "abcabd", "*abd", true },
        { "", "*", true },
        { "x", "", false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::matchesWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
    }
}

TEST_F(FilesTest, MoveRefusesAnExistingTarget)
{
    mData.folder().write("a.txt", "A");
    mData.folder().write("b.txt", "B");
    EXPECT_FALSE(os::moveFile("a.txt", "b.txt"));
    EXPECT_EQ(readAll(mData / "a.txt"), "A");
    EXPECT_EQ(readAll(mData / "b.txt"), "B");

    // The source is found despite its different case, while a target that does not exist yet keeps
    // the spelling it is given.
    EXPECT_TRUE(os::moveFile("A.TXT", "PC_CARD_c.txt"));
    EXPECT_FALSE(std::filesystem::exists(mData / "a.txt"));
    EXPECT_EQ(readAll(mData / "PC_CARD_c.txt"), "A");
    EXPECT_FALSE(os::moveFile("missing", "d.txt"));
    EXPECT_FALSE(os::moveFile("b.txt", "..\\escaped.txt"));
}

TEST_F(FilesTest, CopyHonoursFailIfExistsAndMakesTheCopyWritable)
{
    const auto src = mData.folder().write("src.txt", "source");
    ASSERT_EQ(chmod(src.c_str(), 0444), 0);
    mData.folder().write("dst.txt", "old");

    EXPECT_FALSE(os::copyFile("src.txt", "dst.txt", true));
    EXPECT_EQ(readAll(mData / "dst.txt"), "old");
    EXPECT_TRUE(os::copyFile("src.txt", "dst.txt", false));
    EXPECT_EQ(readAll(mData / "dst.txt"), "source");
    EXPECT_TRUE(os::copyFile("src.txt", "new.txt", true));
    // The source still has mode 0444, so a normal attribute shows that the copy gained a write
    // bit.
    EXPECT_EQ(os::getAttributes("new.txt"), os::kAttributeNormal);

    // A copy onto itself must not truncate the source.
    EXPECT_FALSE(os::copyFile("src.txt", "SRC.TXT", false));
    EXPECT_EQ(readAll(src), "source");
}

TEST_F(FilesTest, FoldersAndDeletion)
{
    EXPECT_TRUE(os::createDirectory("V:\\PC_CARD"));
    // The lower-case name resolves to the folder just made, so no second one appears beside it.
    EXPECT_FALSE(os::createDirectory("pc_card")); // exists already
    EXPECT_TRUE(os::createDirectory("pc_card\\Backup"));
    EXPECT_TRUE(std::filesystem::is_directory(mData / "PC_CARD/Backup"));
    mData.folder().write("PC_CARD/Backup/f", "x");
    EXPECT_FALSE(os::removeDirectory("PC_CARD\\Backup")); // not empty
    EXPECT_FALSE(os::deleteFile("PC_CARD\\Backup")); // not a file
    // The folder can go only once it is empty, so the file is deleted first, here under a name in
    // different case.
    EXPECT_TRUE(os::deleteFile("pc_card\\backup\\F"));
    EXPECT_TRUE(os::removeDirectory("PC_CARD\\Backup"));
    EXPECT_FALSE(os::deleteFile("PC_CARD\\Backup\\f"));
}

TEST_F(FilesTest, OpenFileGoesThroughThePathMap)
{
    std::filesystem::create_directory(mData / "Sub");
    std::FILE* f = os::openFile("v:\\SUB\\out.bin", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("data", f);
    std::fclose(f);
    EXPECT_EQ(readAll(mData / "Sub/out.bin"), "data");
    // Mode "wb" would create a missing file, so a null result shows that the path itself was
    // refused.
    EXPECT_EQ(os::openFile("..\\out.bin", "wb"), nullptr);
}

TEST_F(FilesTest, DiskSpaceOfTheWorkingDirectory)
{
    const auto free = os::freeSpace();
    const auto total = os::totalSpace();
    EXPECT_GT(total, 0u);
    // The figures depend on the machine, so only their relation is checked.
    EXPECT_LE(free, total);
}

TEST(FolderLocks, ASecondHolderIsRefusedUntilTheFirstGoes)
{
    const TempFolder root("zel-lock");
    // Starting with true shows that a successful take sets the flag back to false.
    bool heldElsewhere = true;
    std::optional<os::FolderLock> first = os::FolderLock::take(root.path(), heldElsewhere);
    ASSERT_TRUE(first);
    EXPECT_FALSE(heldElsewhere);
    // The lock belongs to the open folder, not to the process: a second
    // take in the same process is refused as well.
    EXPECT_FALSE(os::FolderLock::take(root.path(), heldElsewhere));
    EXPECT_TRUE(heldElsewhere);
    std::optional<os::FolderLock> moved(std::move(*first));
    // Destroys the object that was moved from. If it still owned the descriptor, the lock would be
    // released here and the next take would succeed.
    first.reset();
    EXPECT_FALSE(os::FolderLock::take(root.path(), heldElsewhere)) << "the moved lock still holds";
    moved.reset();
    EXPECT_TRUE(os::FolderLock::take(root.path(), heldElsewhere));
    // A folder that is not there is not held by anyone.
    EXPECT_FALSE(os::FolderLock::take(root / "missing", heldElsewhere));
    EXPECT_FALSE(heldElsewhere);
}

TEST(TempNames, EightCharactersOfLowerCaseAndDigits)
{
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        const std::string name = os::makeTempName();
        ASSERT_EQ(name.size(), 8u);
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos) << name;
        names.insert(name);
    }
    // There are 36 to the power of 8, about 2.8 trillion, possible names, so a repeat among 50
    // would point to a broken generator rather than bad luck.
    EXPECT_EQ(names.size(), 50u);
}

TEST(ProgramFolders, NamesAndFolders)
{
    EXPECT_EQ(os::programFileName(), "platform_os_tests");
    EXPECT_EQ(os::programBaseName(), "platform_os_tests");
    EXPECT_EQ(os::programFolder() / os::programFileName(), os::programPath());
    {
        // This override ends with its block, before the same variable is set again below.
        ScopedEnv env("ZEL_APPDATA", std::nullopt);
        EXPECT_EQ(os::appDataCandidate(), os::programFolder() / "AppData");
    }
    ScopedEnv env("ZEL_APPDATA", "/somewhere/AppData");
    EXPECT_EQ(os::appDataCandidate(), "/somewhere/AppData");
}

TEST(ProgramFolders, CommonAppDataIsCreated)
{
    TempFolder home;
    // Neither "a" nor "b" exists yet, so the whole chain has to be created.
    ScopedEnv env("XDG_DATA_HOME", (home / "a/b").string());
    const auto folder = os::commonAppDataFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, home / "a/b");
    EXPECT_TRUE(std::filesystem::is_directory(*folder));
}

TEST(ProgramFolders, PrivateTempFolderIsOursAndClosed)
{
    TempFolder base;
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmp("TMPDIR", base.path().string());
    const auto expected = base / ("platform_os_tests-" + std::to_string(geteuid()));

    const auto folder = os::privateTempFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, expected);
    struct stat st;
    ASSERT_EQ(stat(folder->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A name planted in a shared folder is refused.
    std::filesystem::remove(expected);
    std::filesystem::create_directory(base / "elsewhere");
    // The link leads to a real folder of the same user, so a check that followed it would find
    // nothing to object to.
    std::filesystem::create_directory_symlink(base / "elsewhere", expected);
    EXPECT_FALSE(os::privateTempFolder());

    // The runtime folder is preferred although TMPDIR is still set, and the name has no user id
    // there. The refused link under TMPDIR therefore no longer matters.
    ScopedEnv xdg("XDG_RUNTIME_DIR", (base / "elsewhere").string());
    EXPECT_EQ(os::privateTempFolder(), base / "elsewhere/platform_os_tests");
}

} // namespace
