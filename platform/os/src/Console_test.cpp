/*
 * Tests the console flag against a temporary registry, and the file browser launch against a small
 * shell script that takes the browser's place. The script records how many arguments it got and
 * the first of them, and the test reads that record back. Waits on the child process poll with an
 * upper bound, so a failure ends the test instead of hanging it.
 */
#include "platform/os/Console.h"
#include "platform/os/Registry.h"
#include "platform/os/Shell.h"

#include "platform/os/Diagnostics.h"
#include "platform/testing/Isolation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace os = platform::os;
namespace reg = platform::os::reg;
using platform::testing::ScopedEnv;
using platform::testing::TempFolder;
using platform::testing::TempRegistry;

constexpr const char* kKey = "Software\\Velmora\\Zel\\PFGWin32";

TEST(ConsoleFlag, AMissingValueIsCreatedAsZero)
{
    TempRegistry registry;
    EXPECT_FALSE(os::readConsoleDisplayFlag());
    auto key = reg::Key::createOrOpen(kKey);
    ASSERT_TRUE(key);
    // Starting at 99 shows that the zero checked below was really read from the registry.
    std::uint32_t value = 99, size = 4;
    reg::Type type {};
    ASSERT_EQ(key->query("DisplayItems", type, &value, size), reg::Status::Ok);
    EXPECT_EQ(type, reg::Type::Dword);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(value, 0u);
}

TEST(ConsoleFlag, NonZeroKeepsTheConsole)
{
    TempRegistry registry;
    auto key = reg::Key::createOrOpen(kKey);
    ASSERT_TRUE(key);
    const std::uint32_t one = 1;
    ASSERT_EQ(key->set("DisplayItems", reg::Type::Dword, &one, 4), reg::Status::Ok);
    EXPECT_TRUE(os::readConsoleDisplayFlag());
}

TEST(ConsoleFlag, AKeyThatCannotBeCreatedCountsAsZero)
{
    TempRegistry registry;
    // A plain file stands where the store's folder would have to be, so nothing can be created
    // beneath it.
    const auto blocker = registry.file().parent_path() / "plainfile";
    std::ofstream(blocker) << "x";
    reg::setStoreFile(blocker / "registry.txt");
    EXPECT_FALSE(os::readConsoleDisplayFlag());
}

// Polls for at most about ten seconds (1000 rounds of 10 ms). If the file never appears the result
// is an empty string, which then fails the caller's comparison.
std::string waitForFile(const std::filesystem::path& p)
{
    // A guard against a hang while the child runs, not a timing goal.
    for (int i = 0; i < 1000 && !std::filesystem::exists(p); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Processes whose parent is this process, zombies included.
int childCount()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        // Entries of /proc that are not processes, and processes that have just ended, give no
        // line and are skipped.
        if (!std::getline(in, stat)) {
            continue;
        }
        // pid (comm) state ppid ...; comm may hold blanks and parentheses.
        const auto close = stat.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        // Skips the parenthesis and the blank after it. For "42 (a) b) S 7" the last ")" is the
        // one found, so the state reads S and the parent 7.
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        count += ppid == getpid() ? 1 : 0;
    }
    return count;
}

TEST(FileBrowser, GetsTheFolderAsOneArgumentWithoutAShell)
{
    TempFolder folder;
    // The script writes to args.tmp and then renames it, so that args is complete from the moment
    // it exists and the polling never reads half a record.
    const auto script = folder.write("browser.sh",
        "#!/bin/sh\n"
        "printf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/args.tmp\"\n"
        "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args\"\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    ScopedEnv browser("ZEL_FILE_BROWSER", script.string());
    // Blanks, a semicolon and a command substitution would split the name or run commands if a
    // shell parsed it. The count of 1 and the missing "pwned" files show that none did.
    const std::string target = (folder / "My Designs; touch pwned $(touch pwned2)").string() + "/";
    EXPECT_TRUE(os::openInFileBrowser(target));
    EXPECT_EQ(waitForFile(folder / "args"), "1\n" + target + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned2"));

    // A folder name is never taken for an option.
    std::filesystem::remove(folder / "args");
    // The record of the first launch has been removed, so the wait below can only see what this
    // launch wrote.
    EXPECT_TRUE(os::openInFileBrowser("--help"));
    EXPECT_EQ(waitForFile(folder / "args"), "1\n./--help\n");

    // Both children are reaped: no zombie stays behind.
    for (int i = 0; i < 1000 && childCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(childCount(), 0);
}

TEST(FileBrowser, DisabledOrMissingStartsNothing)
{
    {
        ScopedEnv browser("ZEL_FILE_BROWSER", "");
        EXPECT_FALSE(os::openInFileBrowser("/tmp"));
    }
    std::vector<std::string> reports;
    auto previous = os::setDiagnosticSink([&](std::string_view t) { reports.emplace_back(t); });
    ScopedEnv browser("ZEL_FILE_BROWSER", "zel-no-such-browser");
    EXPECT_FALSE(os::openInFileBrowser("/tmp"));
    // The sink refers to the local vector, so the previous one goes back before the vector is
    // destroyed.
    os::setDiagnosticSink(std::move(previous));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], ::testing::HasSubstr("zel-no-such-browser"));
}

} // namespace
