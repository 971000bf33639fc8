#include "platform/testing/Isolation.h"

#include "platform/os/PathMap.h"
#include "platform/os/Registry.h"

#include <filesystem>

namespace platform::testing {

TempRegistry::TempRegistry()
    : file_(folder_ / "registry.txt"), env_("ZEL_REGISTRY_FILE", file_.string()) {
  os::reg::setStoreFile(file_);
}

TempRegistry::~TempRegistry() { os::reg::setStoreFile({}); }

TempDataFolder::TempDataFolder() { os::setDriveRoot('V', folder_.path()); }

TempDataFolder::~TempDataFolder() { os::setDriveRoot('V', {}); }

EphemeralServicePort::EphemeralServicePort()
    : port_("ZEL_SERVICE_PORT", "0"), address_("ZEL_SERVICE_BIND_ADDRESS", "127.0.0.1") {}

namespace {
std::string makeFolder(const TempFolder& base, const char* name) {
  const auto p = base / name;
  std::filesystem::create_directories(p);
  std::filesystem::permissions(p, std::filesystem::perms::owner_all);
  return p.string();
}
}  // namespace

Sandbox::Sandbox()
    : homeEnv_("HOME", home_.path().string()),
      config_("XDG_CONFIG_HOME", makeFolder(home_, "config")),
      dataHome_("XDG_DATA_HOME", makeFolder(home_, "data")),
      runtime_("XDG_RUNTIME_DIR", makeFolder(home_, "runtime")),
      tmp_("TMPDIR", makeFolder(home_, "tmp")),
      browser_("ZEL_FILE_BROWSER", ""),
      appData_("ZEL_APPDATA", makeFolder(home_, "AppData")) {}

}  // namespace platform::testing
