/*
 * Checks that a sandbox object redirects the registry store, the application data and temporary
 * folders, drive V and the service settings while it lives, and that its end brings the earlier
 * values back. The test records the state first, looks at it inside an inner block, and compares
 * again once that block has destroyed the sandbox.
 */
#include "platform/testing/Isolation.h"

#include "platform/os/Files.h"
#include "platform/os/Net.h"
#include "platform/os/PathMap.h"
#include "platform/os/Registry.h"
#include "platform/os/Shell.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace os = platform::os;

std::optional<std::string> env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

bool inside(const std::filesystem::path& p, const std::filesystem::path& folder)
{
    // A purely textual comparison, so neither path has to exist. "/a/b" in "/a" gives "b"; "/c"
    // gives "../c", whose first element shows that it lies outside.
    const auto rel = p.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}

TEST(Sandbox, KeepsEveryUserSettingInsideAndRestoresIt)
{
    const auto homeBefore = env("HOME");
    const auto registryBefore = env("ZEL_REGISTRY_FILE");
    const auto vBefore = os::driveRoot('V');
    {
        platform::testing::Sandbox sandbox;
        const auto& home = sandbox.home().path();
        EXPECT_TRUE(inside(os::reg::storeFile(), home.parent_path()));
        EXPECT_TRUE(inside(*os::commonAppDataFolder(), home));
        EXPECT_TRUE(inside(*os::privateTempFolder(), home));
        EXPECT_TRUE(inside(os::appDataCandidate(), home));
        EXPECT_EQ(os::toNativePath("V:\\x"), sandbox.data() / "x");
        EXPECT_EQ(os::net::servicePort(), 0);
        EXPECT_EQ(os::net::serviceBindAddress(), "127.0.0.1");
        EXPECT_FALSE(os::openInFileBrowser(home.string()));
        ASSERT_TRUE(os::reg::Key::createOrOpen("Software\\Sandboxed"));
        EXPECT_TRUE(std::filesystem::exists(sandbox.registry().file()));
    }
    EXPECT_EQ(env("HOME"), homeBefore);
    EXPECT_EQ(env("ZEL_REGISTRY_FILE"), registryBefore);
    EXPECT_EQ(os::driveRoot('V'), vBefore);
}

} // namespace
