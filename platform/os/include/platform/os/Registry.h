#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The registry of the current user, kept in one text file. The file is
// $ZEL_REGISTRY_FILE when set, else ${XDG_CONFIG_HOME:-~/.config}/velmora-zel/
// registry.txt. Every change rewrites the whole file atomically (temporary
// file, rename) under an advisory lock on "<file>.lock", after reloading a
// file another process changed. A file that does not parse is kept as
// "<file>.corrupt-<time stamp>" and the store starts empty.
namespace platform::os::reg {

enum class Type : std::uint32_t { None = 0, Sz = 1, Binary = 3, Dword = 4, Qword = 11 };
enum class Status { Ok, NotFound, MoreData, Error };

class Key {
public:
    // Opens the key, creating it when missing. Key paths and value names
    // compare without regard to letter case and keep their first spelling.
    // Nothing when the path is not a key path or the store cannot be written.
    static std::optional<Key> createOrOpen(std::string_view pathUnderCurrentUser);

    // The key for reading only: the store is not changed, and a key that is
    // missing answers NotFound to every query. Nothing when the path is not a
    // key path.
    static std::optional<Key> openForReading(std::string_view pathUnderCurrentUser);

    // Copies the value's bytes into buffer and answers its type and size. A
    // buffer smaller than the value answers MoreData with the size needed and
    // writes nothing; a null buffer only answers type and size.
    Status query(std::string_view name, Type& type, void* buffer, std::uint32_t& size) const;

    // Stores the bytes under the type tag as given, whatever their length.
    Status set(std::string_view name, Type type, const void* data, std::uint32_t size);

    Status remove(std::string_view name);

    const std::string& path() const { return mPath; }

private:
    explicit Key(std::string path)
        : mPath(std::move(path))
    {
    }
    std::string mPath;
};

// Uses `file` from now on (an empty path goes back to the environment's
// choice); the next access loads it.
void setStoreFile(std::filesystem::path file);

// The file the store uses now.
std::filesystem::path storeFile();

// Why the store cannot be used, for the start to refuse it: its file is
// there but is no plain file or cannot be read, or its folder cannot be made
// or written. Empty when it can be used (a missing file is made on the first
// change).
std::string unusableStoreFile();

// Makes the last write durable (fsync of the file and its folder).
void flush();

} // namespace platform::os::reg
