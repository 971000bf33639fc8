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

    const std::filesystem::path& path() const { return mPath; }
    std::filesystem::path operator/(const std::filesystem::path& rest) const { return mPath / rest; }

    // Writes a file below the folder (folders made as needed); returns its path.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view content) const;

private:
    std::filesystem::path mPath;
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
    std::string mName;
    std::optional<std::string> mPrevious;
};

} // namespace platform::testing
