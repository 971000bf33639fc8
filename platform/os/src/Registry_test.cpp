#include "platform/os/Registry.h"

#include "platform/os/Diagnostics.h"
#include "platform/testing/Isolation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace reg = platform::os::reg;
using platform::testing::TempRegistry;

std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::filesystem::path& p, std::string_view text)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string named(const char* prefix, std::uint32_t i)
{
    std::string name = prefix;
    name += std::to_string(i);
    return name;
}

std::uint32_t dword(const reg::Key& key, std::string_view name)
{
    std::uint32_t value = 0, size = sizeof value;
    reg::Type type {};
    EXPECT_EQ(key.query(name, type, &value, size), reg::Status::Ok) << name;
    EXPECT_EQ(type, reg::Type::Dword);
    return value;
}

class RegistryTest : public ::testing::Test {
protected:
    // Forgets what was loaded, so that the next access reads the file.
    void reload() { reg::setStoreFile(mRegistry.file()); }

    TempRegistry mRegistry;
};

TEST_F(RegistryTest, WritesTheTextFormSorted)
{
    auto window = reg::Key::createOrOpen("Software\\Velmora\\Zel\\UUIWin32\\MainWindow");
    auto eeprom = reg::Key::createOrOpen("Software\\Velmora\\Zel\\zelsim\\EEPROM");
    auto pfe = reg::Key::createOrOpen("Software\\Velmora\\Zel\\zelsim\\PFE\\Expressions\\diFootControl");
    ASSERT_TRUE(window && eeprom && pfe);
    const std::uint32_t y = 200, x = 400;
    EXPECT_EQ(window->set("yTopLeft", reg::Type::Dword, &y, 4), reg::Status::Ok);
    EXPECT_EQ(window->set("xTopLeft", reg::Type::Dword, &x, 4), reg::Status::Ok);
    const std::uint8_t bytes[] = { 0x0a, 0x0b };
    EXPECT_EQ(eeprom->set("256", reg::Type::Dword, bytes, 2), reg::Status::Ok);
    const double one = 1.0;
    EXPECT_EQ(pfe->set("Value", reg::Type::Binary, &one, 8), reg::Status::Ok);
    const char text[] = "a \"quoted\" \\ text";
    EXPECT_EQ(pfe->set("Name", reg::Type::Sz, text, sizeof text), reg::Status::Ok);
    EXPECT_EQ(pfe->set("Empty", reg::Type::Binary, nullptr, 0), reg::Status::Ok);

    EXPECT_EQ(readAll(mRegistry.file()),
        "# registry store 1\n"
        "[Software\\Velmora\\Zel\\UUIWin32\\MainWindow]\n"
        "\"xTopLeft\"=dword:00000190\n"
        "\"yTopLeft\"=dword:000000c8\n"
        "[Software\\Velmora\\Zel\\zelsim\\EEPROM]\n"
        "\"256\"=hex(4):0a,0b\n"
        "[Software\\Velmora\\Zel\\zelsim\\PFE\\Expressions\\diFootControl]\n"
        "\"Empty\"=hex(3):\n"
        "\"Name\"=sz:\"a \\\"quoted\\\" \\\\ text\"\n"
        "\"Value\"=hex(3):00,00,00,00,00,00,f0,3f\n");

    // What was written reads back the same from the file alone.
    reload();
    auto again = reg::Key::createOrOpen("Software\\Velmora\\Zel\\zelsim\\PFE\\Expressions\\diFootControl");
    ASSERT_TRUE(again);
    char back[64] = {};
    std::uint32_t size = sizeof back;
    reg::Type type {};
    ASSERT_EQ(again->query("Name", type, back, size), reg::Status::Ok);
    EXPECT_EQ(type, reg::Type::Sz);
    EXPECT_EQ(size, sizeof text);
    EXPECT_STREQ(back, text);
    size = sizeof back;
    EXPECT_EQ(again->query("Empty", type, back, size), reg::Status::Ok);
    EXPECT_EQ(size, 0u);
}

TEST_F(RegistryTest, A256ByteDwordValueRoundTripsWithItsType)
{
    std::array<std::uint8_t, 256> image {};
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(255 - i);
    }
    auto key = reg::Key::createOrOpen("Software\\Velmora\\Zel\\platform_os_tests\\EEPROM");
    ASSERT_TRUE(key);
    ASSERT_EQ(key->set("0", reg::Type::Dword, image.data(), 256), reg::Status::Ok);
    reload();
    std::array<std::uint8_t, 256> back {};
    std::uint32_t size = back.size();
    reg::Type type {};
    ASSERT_EQ(key->query("0", type, back.data(), size), reg::Status::Ok);
    EXPECT_EQ(type, reg::Type::Dword);
    EXPECT_EQ(size, 256u);
    EXPECT_EQ(back, image);
}

TEST_F(RegistryTest, KeysAndNamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    auto first = reg::Key::createOrOpen("Software\\Velmora\\Zel\\PFGWin32");
    ASSERT_TRUE(first);
    const std::uint32_t one = 1, two = 2;
    ASSERT_EQ(first->set("DisplayItems", reg::Type::Dword, &one, 4), reg::Status::Ok);
    auto second = reg::Key::createOrOpen("SOFTWARE\\velmora\\\\zel\\pfgwin32\\");
    ASSERT_TRUE(second);
    EXPECT_EQ(dword(*second, "displayitems"), 1u);
    ASSERT_EQ(second->set("DISPLAYITEMS", reg::Type::Dword, &two, 4), reg::Status::Ok);
    EXPECT_EQ(dword(*first, "DisplayItems"), 2u);
    EXPECT_THAT(readAll(mRegistry.file()),
        ::testing::HasSubstr("[Software\\Velmora\\Zel\\PFGWin32]\n\"DisplayItems\"=dword:00000002\n"));

    EXPECT_EQ(second->remove("displayITEMS"), reg::Status::Ok);
    EXPECT_EQ(first->remove("DisplayItems"), reg::Status::NotFound);
    std::uint32_t size = 4;
    reg::Type type {};
    EXPECT_EQ(first->query("DisplayItems", type, nullptr, size), reg::Status::NotFound);
}

TEST_F(RegistryTest, ShortBufferAnswersMoreDataAndWritesNothing)
{
    auto key = reg::Key::createOrOpen("Software\\Velmora\\Zel\\platform_os_tests\\PFE\\Expressions\\x");
    ASSERT_TRUE(key);
    const std::uint8_t nine[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    ASSERT_EQ(key->set("Value", reg::Type::Binary, nine, 9), reg::Status::Ok);

    double value = 2.5;
    std::uint32_t size = sizeof value;
    reg::Type type {};
    EXPECT_EQ(key->query("Value", type, &value, size), reg::Status::MoreData);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(value, 2.5);

    // A null buffer asks for the size only; a larger buffer gets exactly n bytes.
    size = 0;
    EXPECT_EQ(key->query("Value", type, nullptr, size), reg::Status::Ok);
    EXPECT_EQ(size, 9u);
    std::uint8_t big[12];
    std::memset(big, 0xEE, sizeof big);
    size = sizeof big;
    EXPECT_EQ(key->query("Value", type, big, size), reg::Status::Ok);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(big[8], 9);
    EXPECT_EQ(big[9], 0xEE);
}

TEST_F(RegistryTest, LinesThatDoNotReadAreDroppedEachSaidAndTheRestIsKept)
{
    const std::string good = "# registry store 1\n[Software\\X]\n\"a\"=dword:00000001\n\"b\"=dword:00000002\n";
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::size_t> lines; // said to be dropped
    };
    const Case cases[] = {
        { "one bad value", good + "\"c\"=dword:zz\n[Software\\Y]\n\"d\"=dword:00000004\n", { 5 } },
        { "cut short", good + "[Software\\Y]\n\"d\"=dword:00000004\n\"e\"=sz:\"13", { 7 } },
        { "binary bytes", good + std::string("\x01\xff\0\x7f\"z\n", 7) + "[Software\\Y]\n\"d\"=dword:00000004\n",
            { 5 } },
        // The values of a key line that does not read go with it.
        { "a bad key", good + "[Software\\Y\n\"x\"=dword:00000009\n[Software\\Y]\n\"d\"=dword:00000004\n", { 5, 6 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(mRegistry.file(), c.text);
        std::vector<std::string> reports;
        auto previous = platform::os::setDiagnosticSink([&](std::string_view t) { reports.emplace_back(t); });
        reload();
        auto x = reg::Key::openForReading("Software\\X");
        ASSERT_TRUE(x);
        EXPECT_EQ(dword(*x, "a"), 1u);
        EXPECT_EQ(dword(*x, "b"), 2u);
        EXPECT_EQ(dword(*reg::Key::openForReading("Software\\Y"), "d"), 4u);
        platform::os::setDiagnosticSink(std::move(previous));
        ASSERT_EQ(reports.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(reports[i],
                "registry store " + mRegistry.file().string() + ": line " + std::to_string(c.lines[i])
                    + " does not parse and is dropped");
        }
        // The next change writes what was kept, and nothing else is left beside it.
        const std::uint32_t v = 3;
        ASSERT_EQ(x->set("c", reg::Type::Dword, &v, 4), reg::Status::Ok);
        EXPECT_THAT(readAll(mRegistry.file()),
            ::testing::StartsWith(
                "# registry store 1\n[Software\\X]\n\"a\"=dword:00000001\n\"b\"=dword:00000002\n\"c\"=dword:00000003\n"
                "[Software\\Y]\n\"d\"=dword:00000004\n"));
    }

    // A file of garbage says a line for the first few and counts the rest.
    std::string garbage;
    for (int i = 0; i < 25; ++i) {
        garbage += "garbage\n";
    }
    writeAll(mRegistry.file(), garbage);
    std::vector<std::string> reports;
    auto previous = platform::os::setDiagnosticSink([&](std::string_view t) { reports.emplace_back(t); });
    reload();
    ASSERT_TRUE(reg::Key::createOrOpen("Software\\Z"));
    platform::os::setDiagnosticSink(std::move(previous));
    ASSERT_EQ(reports.size(), 11u);
    EXPECT_EQ(
        reports.back(), "registry store " + mRegistry.file().string() + ": 15 more lines do not parse and are dropped");
}

TEST_F(RegistryTest, AStoreThatCannotBeUsedIsSaidBeforeTheStart)
{
    const auto name = "the registry store " + mRegistry.file().string();
    EXPECT_EQ(reg::unusableStoreFile(), "") << "a missing file is made on the first change";
    writeAll(mRegistry.file(), "# registry store 1\n");
    EXPECT_EQ(reg::unusableStoreFile(), "");

    std::filesystem::remove(mRegistry.file());
    std::filesystem::create_directory(mRegistry.file());
    EXPECT_EQ(reg::unusableStoreFile(), name + " is not a file");
    std::filesystem::remove(mRegistry.file());

    // A pipe is never waited on, neither here nor by a read.
    ASSERT_EQ(mkfifo(mRegistry.file().c_str(), 0600), 0);
    EXPECT_EQ(reg::unusableStoreFile(), name + " is not a file");
    auto previous = platform::os::setDiagnosticSink([](std::string_view) {});
    reload();
    std::uint32_t size = 0;
    reg::Type type {};
    EXPECT_EQ(reg::Key::openForReading("A")->query("v", type, nullptr, size), reg::Status::NotFound);
    EXPECT_FALSE(reg::Key::createOrOpen("A"));
    platform::os::setDiagnosticSink(std::move(previous));
    std::filesystem::remove(mRegistry.file());

    const auto blocker = mRegistry.file().parent_path() / "plainfile";
    writeAll(blocker, "x");
    reg::setStoreFile(blocker / "registry.txt");
    EXPECT_EQ(reg::unusableStoreFile(),
        "the registry store " + (blocker / "registry.txt").string() + " is in a folder that cannot be written");
}

TEST_F(RegistryTest, RefusesMalformedLines)
{
    const char* bad[] = {
        "[Software\\X]\n\"v\"=dword:1\n", // no header
        "# registry store 1\n\"v\"=dword:00000001\n", // value outside a key
        "# registry store 1\n[A]\n\"v\"=hex(3):0a,\n", // trailing comma
        "# registry store 1\n[A]\n\"v\"=hex(3):0a0b\n", // missing comma
        "# registry store 1\n[A]\n\"v\"=sz:\"open\n", // unterminated text
        "# registry store 1\n[A]\n\"v\"=qword:1\n", // unknown form
        "# registry store 1\n[]\n", // empty key
    };
    auto previous = platform::os::setDiagnosticSink([](std::string_view) {});
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        writeAll(mRegistry.file(), text);
        reload();
        auto key = reg::Key::createOrOpen("A");
        ASSERT_TRUE(key);
        std::uint32_t size = 0;
        reg::Type type {};
        EXPECT_EQ(key->query("v", type, nullptr, size), reg::Status::NotFound);
    }
    platform::os::setDiagnosticSink(std::move(previous));
}

TEST_F(RegistryTest, AFileChangedBehindTheStoreIsReloadedBeforeAChange)
{
    auto key = reg::Key::createOrOpen("Software\\Shared");
    ASSERT_TRUE(key);
    const std::uint32_t mine = 7;
    ASSERT_EQ(key->set("mine", reg::Type::Dword, &mine, 4), reg::Status::Ok);
    // Another process replaces the file.
    const auto other = mRegistry.file().string() + ".other";
    writeAll(other, "# registry store 1\n[Software\\Shared]\n\"theirs\"=dword:00000009\n\"mine\"=dword:00000007\n");
    ASSERT_EQ(std::rename(other.c_str(), mRegistry.file().c_str()), 0);
    const std::uint32_t more = 8;
    ASSERT_EQ(key->set("more", reg::Type::Dword, &more, 4), reg::Status::Ok);
    reload();
    EXPECT_EQ(dword(*key, "theirs"), 9u);
    EXPECT_EQ(dword(*key, "mine"), 7u);
    EXPECT_EQ(dword(*key, "more"), 8u);
}

TEST_F(RegistryTest, TwoThreadsWritingLoseNothing)
{
    constexpr std::uint32_t kEach = 100;
    auto writer = [](const char* prefix) {
        auto key = reg::Key::createOrOpen("Software\\Velmora\\Zel\\platform_os_tests\\EEPROM");
        ASSERT_TRUE(key);
        for (std::uint32_t i = 0; i < kEach; ++i) {
            ASSERT_EQ(key->set(named(prefix, i), reg::Type::Dword, &i, 4), reg::Status::Ok);
        }
    };
    std::thread a(writer, "a");
    std::thread b(writer, "b");
    a.join();
    b.join();
    reload();
    auto key = reg::Key::createOrOpen("Software\\Velmora\\Zel\\platform_os_tests\\EEPROM");
    ASSERT_TRUE(key);
    for (std::uint32_t i = 0; i < kEach; ++i) {
        EXPECT_EQ(dword(*key, named("a", i)), i);
        EXPECT_EQ(dword(*key, named("b", i)), i);
    }
}

TEST_F(RegistryTest, TwoProcessesWritingLoseNothing)
{
    constexpr std::uint32_t kEach = 50;
    ASSERT_TRUE(reg::Key::createOrOpen("Software\\Both"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    const char* prefix = child == 0 ? "child" : "parent";
    auto key = reg::Key::createOrOpen("Software\\Both");
    bool ok = key.has_value();
    for (std::uint32_t i = 0; ok && i < kEach; ++i) {
        ok = key->set(named(prefix, i), reg::Type::Dword, &i, 4) == reg::Status::Ok;
    }
    if (child == 0) {
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    reload();
    for (std::uint32_t i = 0; i < kEach; ++i) {
        EXPECT_EQ(dword(*key, named("child", i)), i);
        EXPECT_EQ(dword(*key, named("parent", i)), i);
    }
}

TEST_F(RegistryTest, AStoreThatCannotBeWrittenRefusesTheKey)
{
    const auto blocker = mRegistry.file().parent_path() / "plainfile";
    writeAll(blocker, "x");
    reg::setStoreFile(blocker / "registry.txt");
    EXPECT_FALSE(reg::Key::createOrOpen("Software\\X"));
    EXPECT_FALSE(reg::Key::createOrOpen(""));
    reload();
    EXPECT_FALSE(reg::Key::createOrOpen("Bad\nKey"));
    auto key = reg::Key::createOrOpen("Software\\X");
    ASSERT_TRUE(key);
    const std::uint32_t v = 1;
    EXPECT_EQ(key->set("bad\nname", reg::Type::Dword, &v, 4), reg::Status::Error);
}

TEST_F(RegistryTest, AKeyOpenedForReadingChangesNothing)
{
    auto missing = reg::Key::openForReading("Software\\Velmora\\Zel\\Missing");
    ASSERT_TRUE(missing);
    reg::Type type {};
    std::uint32_t size = 0;
    EXPECT_EQ(missing->query("Value", type, nullptr, size), reg::Status::NotFound);
    EXPECT_FALSE(std::filesystem::exists(mRegistry.file())) << "no key is made";
    EXPECT_FALSE(reg::Key::openForReading("Bad\nKey"));

    auto key = reg::Key::createOrOpen("Software\\Velmora\\Zel\\Present");
    ASSERT_TRUE(key);
    const std::uint32_t v = 7;
    ASSERT_EQ(key->set("Value", reg::Type::Dword, &v, 4), reg::Status::Ok);
    const std::string before = readAll(mRegistry.file());
    EXPECT_EQ(dword(*reg::Key::openForReading("software\\velmora\\zel\\present"), "Value"), 7u);
    EXPECT_EQ(readAll(mRegistry.file()), before);
}

TEST(RegistryFile, FollowsTheEnvironment)
{
    platform::testing::TempFolder home;
    platform::testing::ScopedEnv file("ZEL_REGISTRY_FILE", std::nullopt);
    platform::testing::ScopedEnv config("XDG_CONFIG_HOME", (home / "config").string());
    reg::setStoreFile({});
    EXPECT_EQ(reg::storeFile(), home / "config/velmora-zel/registry.txt");
    ASSERT_TRUE(reg::Key::createOrOpen("Software\\X"));
    EXPECT_EQ(std::filesystem::status(home / "config/velmora-zel").permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_all);
    platform::testing::ScopedEnv chosen("ZEL_REGISTRY_FILE", (home / "r.txt").string());
    EXPECT_EQ(reg::storeFile(), home / "r.txt");
    reg::flush();
}

} // namespace
