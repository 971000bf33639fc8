#pragma once

#include "platform/testing/TempFolder.h"

#include <filesystem>

// What keeps a test away from the user's configuration, the network and the
// shared working directory.
namespace platform::testing {

// The registry store in a file of its own ($ZEL_REGISTRY_FILE and the store
// both point at it); the store goes back to the environment's choice after.
class TempRegistry {
public:
    TempRegistry();
    ~TempRegistry();
    const std::filesystem::path& file() const { return mFile; }

private:
    TempFolder mFolder { "zel-registry" };
    std::filesystem::path mFile;
    ScopedEnv mEnv;
};

// Drive "V:" (the data folder the path map resolves against) on a fresh
// folder, without changing the process's current directory.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    const std::filesystem::path& path() const { return mFolder.path(); }
    std::filesystem::path operator/(const std::filesystem::path& rest) const { return mFolder / rest; }
    const TempFolder& folder() const { return mFolder; }

private:
    TempFolder mFolder { "zel-data" };
};

// The service listens on an ephemeral loopback port ($ZEL_SERVICE_PORT=0,
// $ZEL_SERVICE_BIND_ADDRESS=127.0.0.1); the listener's boundPort tells which.
class EphemeralServicePort {
public:
    EphemeralServicePort();

private:
    ScopedEnv mPort;
    ScopedEnv mAddress;
};

// All of it at once, plus the user's folders ($HOME, $XDG_CONFIG_HOME,
// $XDG_DATA_HOME, $XDG_RUNTIME_DIR, $TMPDIR) below one temporary folder and
// the file browser disabled.
class Sandbox {
public:
    Sandbox();
    const TempFolder& home() const { return mHome; }
    const TempRegistry& registry() const { return mRegistry; }
    const TempDataFolder& data() const { return mData; }

private:
    TempFolder mHome { "zel-home" };
    ScopedEnv mHomeEnv, mConfig, mDataHome, mRuntime, mTmp, mBrowser, mAppData;
    TempRegistry mRegistry;
    TempDataFolder mData;
    EphemeralServicePort mPort;
};

} // namespace platform::testing
