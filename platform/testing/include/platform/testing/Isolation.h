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
  const std::filesystem::path& file() const { return file_; }

private:
  TempFolder folder_{"zel-registry"};
  std::filesystem::path file_;
  ScopedEnv env_;
};

// Drive "V:" (the data folder the path map resolves against) on a fresh
// folder, without changing the process's current directory.
class TempDataFolder {
public:
  TempDataFolder();
  ~TempDataFolder();
  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path operator/(const std::filesystem::path& rest) const { return folder_ / rest; }
  const TempFolder& folder() const { return folder_; }

private:
  TempFolder folder_{"zel-data"};
};

// The service listens on an ephemeral loopback port ($ZEL_SERVICE_PORT=0,
// $ZEL_SERVICE_BIND_ADDRESS=127.0.0.1); the listener's boundPort tells which.
class EphemeralServicePort {
public:
  EphemeralServicePort();

private:
  ScopedEnv port_;
  ScopedEnv address_;
};

// All of it at once, plus the user's folders ($HOME, $XDG_CONFIG_HOME,
// $XDG_DATA_HOME, $XDG_RUNTIME_DIR, $TMPDIR) below one temporary folder and
// the file browser disabled.
class Sandbox {
public:
  Sandbox();
  const TempFolder& home() const { return home_; }
  const TempRegistry& registry() const { return registry_; }
  const TempDataFolder& data() const { return data_; }

private:
  TempFolder home_{"zel-home"};
  ScopedEnv homeEnv_, config_, dataHome_, runtime_, tmp_, browser_, appData_;
  TempRegistry registry_;
  TempDataFolder data_;
  EphemeralServicePort port_;
};

}  // namespace platform::testing
