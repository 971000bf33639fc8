/*
 * Maps Windows-style paths against temporary folders used as drives V and D and compares the
 * results with the expected native paths, refusals included. A small tree written before each test
 * serves the checks on letter case. The drive table belongs to the whole process, so what a test
 * sets there has to be taken back.
 */
#include "platform/os/PathMap.h"

#include "platform/testing/Isolation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::os::toNativePath;

class PathMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mData.folder().write("PC_CARD/Backup/File.TXT", "x");
        // Two files whose names differ only in case: this needs a case-sensitive file system, or
        // the second write would land in the first file.
        mData.folder().write("Mixed/ab", "lower");
        mData.folder().write("Mixed/AB", "upper");
        platform::os::setDriveRoot('D', mOther.path());
    }
    // Runs before the members are destroyed, so drive D is unset before its folder goes.
    void TearDown() override { platform::os::setDriveRoot('D', {}); }

    platform::testing::TempDataFolder mData;
    platform::testing::TempFolder mOther { "zel-drive-d" };
};

struct MapCase {
    const char* winPath;
    std::optional<std::string> expected; // relative to V:, "D|..." relative to D:, nothing: refused
};

TEST_F(PathMapTest, MapsWindowsFormsIntoTheDriveRoots)
{
    // Apart from PC_CARD and Backup these names are not on disk, so they come back as spelled
    // here.
    const MapCase cases[] = {
        { "V:\\x.xml", "x.xml" },
        { "v:x.xml", "x.xml" },
        { "V:", "" },
        { "", "" },
        { "x.xml", "x.xml" },
        { "PC_CARD\\\\Backup\\\\\\x", "PC_CARD/Backup/x" },
        { "PC_CARD//Backup/x", "PC_CARD/Backup/x" },
        { "\\name", "name" },
        { "\\\\server\\share", "server/share" },
        { ".\\a\\.\\b", "a/b" },
        { "a\\..\\b", "b" },
        { "a\\b\\..\\..", "" },
        { "/etc/passwd", "etc/passwd" }, // a Linux root path stays in the sandbox
        { "D:\\y\\z", "D|y/z" },
        { "d:\\", "D|" },
        // refused: out of the root, unknown drive
        { "..", std::nullopt },
        { "..\\x", std::nullopt },
        { "V:\\a\\..\\..\\x", std::nullopt },
        { "\\..\\etc\\passwd", std::nullopt },
        { "PC_CARD\\..\\..\\x", std::nullopt },
        { "D:\\..\\x", std::nullopt },
        { "C:\\Windows\\win.ini", std::nullopt },
        { "Q:x", std::nullopt },
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.winPath);
        const auto mapped = toNativePath(c.winPath);
        if (!c.expected) {
            // The streamed value is evaluated only when the expectation fails, and then `mapped`
            // does hold a path.
            EXPECT_FALSE(mapped.has_value()) << *mapped;
            continue;
        }
        ASSERT_TRUE(mapped.has_value());
        std::string rel = *c.expected;
        std::filesystem::path root = mData.path();
        // "D|y/z" becomes the root of drive D and "y/z"; "D|" alone leaves an empty rest.
        if (rel.starts_with("D|")) {
            root = mOther.path();
            rel = rel.substr(2);
        }
        // Appending an empty path would add a trailing separator and the comparison would fail, so
        // the bare root is used.
        EXPECT_EQ(*mapped, rel.empty() ? root : root / rel);
    }
}

// The length of 3 is given because a view made from the bare literal would end at the NUL.
TEST_F(PathMapTest, RefusesAnEmbeddedNul) { EXPECT_FALSE(toNativePath(std::string_view("a\0b", 3)).has_value()); }

TEST_F(PathMapTest, FindsNamesThatDifferOnlyInCase)
{
    const auto root = mData.path();
    EXPECT_EQ(toNativePath("pc_card\\backup\\file.txt"), root / "PC_CARD/Backup/File.TXT");
    // A new file keeps the spelling given; so do the components below a missing one.
    EXPECT_EQ(toNativePath("pc_card\\BACKUP\\New.usd"), root / "PC_CARD/Backup/New.usd");
    EXPECT_EQ(toNativePath("pc_card\\NewDir\\Sub\\x"), root / "PC_CARD/NewDir/Sub/x");
    // The exact name wins; otherwise the first match in sorted order.
    EXPECT_EQ(toNativePath("Mixed\\ab"), root / "Mixed/ab");
    // "mixed" finds Mixed; "aB" has no exact entry, and "AB" sorts before "ab".
    EXPECT_EQ(toNativePath("mixed\\aB"), root / "Mixed/AB");
}

TEST_F(PathMapTest, DriveVFollowsTheCurrentDirectoryUnlessSet)
{
    // The table goes before the variable and the current directory, so it has to be emptied for
    // either to show.
    platform::os::setDriveRoot('V', {});
    EXPECT_EQ(platform::os::workingDirectory(), std::filesystem::current_path());
    {
        platform::testing::ScopedEnv env("ZEL_DRIVE_V", mOther.path().string());
        EXPECT_EQ(toNativePath("V:\\x"), mOther.path() / "x");
    }
    // Points V at the fixture's folder again, now with the table deciding.
    platform::os::setDriveRoot('V', mData.path());
    EXPECT_EQ(toNativePath("x"), mData.path() / "x");
}

} // namespace
