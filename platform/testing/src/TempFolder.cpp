/*
 * Ties a temporary folder and an environment variable's value to object lifetimes. Both act on
 * state shared by the whole process, so overlapping ScopedEnv objects for one name must end in
 * reverse order to restore the first value.
 */
#include "platform/testing/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace platform::testing {

TempFolder::TempFolder(std::string_view prefix)
{
    const char* tmp = std::getenv("TMPDIR");
    // A relative TMPDIR is ignored, so the folder's path is absolute and survives a change of
    // working directory.
    std::filesystem::path base = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder in " + base.string());
    }
    mPath = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // Tests may leave read-only entries behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(mPath, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Changing permissions through a symlink would alter its target, which may lie outside
        // this folder.
        if (!it->is_symlink()) {
            std::filesystem::permissions(
                it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        }
    }
    std::filesystem::remove_all(mPath, ec);
}

std::filesystem::path TempFolder::write(const std::filesystem::path& relative, std::string_view content) const
{
    const auto file = mPath / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value)
    : mName(std::move(name))
{
    // Copied before setenv, which may invalidate getenv's pointer; a variable set to empty stays
    // distinct from an unset one.
    if (const char* old = std::getenv(mName.c_str())) {
        mPrevious = old;
    }
    if (value) {
        setenv(mName.c_str(), value->c_str(), 1);
    } else {
        unsetenv(mName.c_str());
    }
}

ScopedEnv::~ScopedEnv()
{
    if (mPrevious) {
        setenv(mName.c_str(), mPrevious->c_str(), 1);
    } else {
        unsetenv(mName.c_str());
    }
}

} // namespace platform::testing
