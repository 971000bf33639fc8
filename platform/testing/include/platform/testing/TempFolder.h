#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::testing {

// A fresh folder under $TMPDIR (default /tmp), removed with everything in it
// when the object goes.
class TempFolder {
public:
  explicit TempFolder(std::string_view prefix = "zel");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& rest) const { return path_ / rest; }

  // Writes a file below the folder (folders made as needed); returns its path.
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view content) const;

private:
  std::filesystem::path path_;
};

// Sets (or, with nothing, unsets) an environment variable for the object's
// lifetime and puts the previous state back afterwards.
class ScopedEnv {
public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace platform::testing
