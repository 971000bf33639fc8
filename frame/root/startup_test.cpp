#include "frame/root/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "frame/ossi/iosservicemgr.h"
#include "frame/sym/csystemmgr.h"
#include "frame/thm/cthreadmgr.h"
#include "io/iopi/iiopointmgr.h"
#include "messaging/ucswin32/cucswin32mgr.h"
#include "oxf/OXFTest.h"
#include "persistence/fsai/iabstractfactory.h"
#include "platform/os/Registry.h"
#include "platform/testing/Isolation.h"

namespace ROOT {
namespace {

namespace reg = platform::os::reg;

constexpr const char* kConsoleKey = "Software\\Velmora\\Zel\\PFGWin32";

int gHideCalls = 0;
void recordHide()
{
    ++gHideCalls;
}

class ConsoleFlagTest : public ::testing::Test {
protected:
    void SetUp() override { gHideCalls = 0; }
    platform::testing::TempRegistry mRegistry;
};

TEST_F(ConsoleFlagTest, AMissingValueHidesTheConsoleAndIsCreatedAsZero)
{
    EXPECT_FALSE(applyConsoleDisplayFlag(&recordHide));
    EXPECT_EQ(gHideCalls, 1);
    auto key = reg::Key::createOrOpen(kConsoleKey);
    ASSERT_TRUE(key);
    std::uint32_t value = 99;
    std::uint32_t size = sizeof value;
    reg::Type type = reg::Type::None;
    ASSERT_EQ(key->query("DisplayItems", type, &value, size), reg::Status::Ok);
    EXPECT_EQ(type, reg::Type::Dword);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(value, 0u);
}

TEST_F(ConsoleFlagTest, ASetFlagKeepsTheConsole)
{
    auto key = reg::Key::createOrOpen(kConsoleKey);
    ASSERT_TRUE(key);
    const std::uint32_t one = 1;
    ASSERT_EQ(key->set("DisplayItems", reg::Type::Dword, &one, sizeof one), reg::Status::Ok);
    EXPECT_TRUE(applyConsoleDisplayFlag(&recordHide));
    EXPECT_EQ(gHideCalls, 0);
}

TEST_F(ConsoleFlagTest, AKeyThatCannotBeCreatedHidesTheConsole)
{
    // The store's folder is a plain file: nothing can be written.
    const auto blocker = mRegistry.file().parent_path() / "plainfile";
    std::ofstream(blocker) << "x";
    reg::setStoreFile(blocker / "registry.txt");
    EXPECT_FALSE(applyConsoleDisplayFlag(&recordHide));
    EXPECT_EQ(gHideCalls, 1);
}

TEST(ProgramPath, EntryZeroOrTheBuiltInDefault)
{
    char first[] = "/opt/zel/zelsim";
    char second[] = "--ignored";
    char* argv[] = {first, second, nullptr};
    EXPECT_EQ(selectProgramPath(2, argv), "/opt/zel/zelsim");
    EXPECT_EQ(selectProgramPath(1, argv), "/opt/zel/zelsim");
    EXPECT_EQ(selectProgramPath(0, argv), getDefaultProgramPath());
    EXPECT_EQ(selectProgramPath(3, nullptr), getDefaultProgramPath());
    EXPECT_NE(std::string(getDefaultProgramPath()).find("AppData"), std::string::npos);
}

// A framework that is already initialised refuses a second initialisation.
class RefusedFrameworkTest : public oxf::test::Fixture {};

TEST_F(RefusedFrameworkTest, GivesExitCodeOneWithNothingCreated)
{
    ASSERT_FALSE(OSSI::hasInstance());
    const std::string pathBefore = getProgramPath();
    char name[] = "zelsim";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(runStartUp(1, argv), 1);
    EXPECT_FALSE(OSSI::hasInstance());
    EXPECT_EQ(IOPI::IIOPointMGR::getInstance(), nullptr);
    EXPECT_EQ(FSAI::IAbstractFactory::getInstance(), nullptr);
    EXPECT_FALSE(THM::CThreadMGR::hasInstance());
    EXPECT_EQ(CUCSWin32MGR::getChannel(), nullptr);
    EXPECT_FALSE(SYM::CSystemMGR::hasInstance());
    EXPECT_EQ(getProgramPath(), pathBefore);
}

// The system's manager table, in creation (and initial boot) order.
const std::vector<std::string> kSystemOrder = {
    "VCP", "CSI", "DSS", "EXM", "IDM", "MGC", "MSB", "PAC", "PFE", "TCS", "SPD", "BTIT", "ADX",
    "CCV", "EBY", "ESP", "MAC", "SWC", "PLA", "ASL", "EMM", "UMS", "LMS", "LTO", "PFP", "TTA",
    "FFY", "MSS", "NPX", "PDO", "USS", "KIC", "MIE", "PFROstra2", "UIC", "CUICSimKorvinPlusMGR", "UUI",
};

TEST(ManagerTable, FollowsTheSystemOrder)
{
    ASSERT_EQ(kSystemOrder.size(), 37u);
    auto next = kSystemOrder.begin();
    for (const CManagerEntry& entry : getManagerTable()) {
        SCOPED_TRACE(entry.name);
        next = std::find(next, kSystemOrder.end(), std::string(entry.name));
        ASSERT_NE(next, kSystemOrder.end()) << "out of order or not a manager of the system";
        ++next;
        EXPECT_NE(entry.create, nullptr);
    }
    // What is built of the system's managers is in the table.
    for (const char* name : {"EXM", "MGC", "MSB", "TCS", "SPD"}) {
        const auto table = getManagerTable();
        EXPECT_TRUE(std::any_of(table.begin(), table.end(),
                                [&](const CManagerEntry& e) { return std::string(e.name) == name; }))
            << name;
    }
}

} // namespace
} // namespace ROOT
