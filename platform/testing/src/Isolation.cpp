/*
 * Redirects process-wide state (environment variables, the registry store and drive V) into
 * temporary folders while an object lives. Sandbox's members are built in declaration order, so
 * TMPDIR already points below its home when the registry and data folders are made, and teardown
 * runs in reverse.
 */
#include "platform/testing/Isolation.h"

#include "platform/os/PathMap.h"
#include "platform/os/Registry.h"

#include <filesystem>

namespace platform::testing {

TempRegistry::TempRegistry()
    : mFile(mFolder / "registry.txt")
    , mEnv("ZEL_REGISTRY_FILE", mFile.string())
{
    os::reg::setStoreFile(mFile);
}

TempRegistry::~TempRegistry() { os::reg::setStoreFile({}); }

TempDataFolder::TempDataFolder() { os::setDriveRoot('V', mFolder.path()); }

// The body runs before mFolder is destroyed, so the drive root is reset before its folder is
// removed.
TempDataFolder::~TempDataFolder() { os::setDriveRoot('V', {}); }

EphemeralServicePort::EphemeralServicePort()
    : mPort("ZEL_SERVICE_PORT", "0")
    , mAddress("ZEL_SERVICE_BIND_ADDRESS", "127.0.0.1")
{
}

namespace {
    std::string makeFolder(const TempFolder& base, const char* name)
    {
        const auto p = base / name;
        std::filesystem::create_directories(p);
        // Replaces the mode with 0700 whatever the umask; the XDG specification asks that of the
        // runtime folder.
        std::filesystem::permissions(p, std::filesystem::perms::owner_all);
        return p.string();
    }
} // namespace

Sandbox::Sandbox()
    : mHomeEnv("HOME", mHome.path().string())
    , mConfig("XDG_CONFIG_HOME", makeFolder(mHome, "config"))
    , mDataHome("XDG_DATA_HOME", makeFolder(mHome, "data"))
    , mRuntime("XDG_RUNTIME_DIR", makeFolder(mHome, "runtime"))
    , mTmp("TMPDIR", makeFolder(mHome, "tmp"))
    , mBrowser("ZEL_FILE_BROWSER", "")
    , mAppData("ZEL_APPDATA", makeFolder(mHome, "AppData"))
{
}

} // namespace platform::testing
