#include "platform/os/Registry.h"

#include "platform/os/Diagnostics.h"
#include "platform/os/Files.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::os::reg {
namespace {

    constexpr std::string_view kHeader = "# registry store 1";

    struct Value {
        std::string name; // first spelling
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
    };

    struct KeyData {
        std::string name; // first spelling
        std::map<std::string, Value> values; // by lower-case name
    };

    using Keys = std::map<std::string, KeyData>; // by lower-case path

    // What identifies one version of the file: a rewrite is a new inode.
    struct Stamp {
        bool exists = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        std::int64_t mtimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };

    struct Store {
        std::mutex mutex;
        std::filesystem::path explicitFile;
        std::filesystem::path loadedFile;
        bool loaded = false;
        bool unwritable = false; // the file could not be read
        Stamp stamp;
        Keys keys;
    };

    Store& store()
    {
        static Store s;
        return s;
    }

    std::string lower(std::string_view text)
    {
        std::string out(text);
        for (char& c : out) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return out;
    }

    bool hasLineBreakOrNul(std::string_view text)
    {
        return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
    }

    // "A\\B\" → "A\B"; nothing for an empty or unstorable path.
    std::optional<std::string> normaliseKeyPath(std::string_view path)
    {
        if (hasLineBreakOrNul(path)) {
            return std::nullopt;
        }
        std::string out;
        std::size_t pos = 0;
        while (pos <= path.size()) {
            std::size_t end = path.find('\\', pos);
            if (end == std::string_view::npos) {
                end = path.size();
            }
            if (end > pos) {
                if (!out.empty()) {
                    out += '\\';
                }
                out.append(path.substr(pos, end - pos));
            }
            pos = end + 1;
        }
        if (out.empty()) {
            return std::nullopt;
        }
        return out;
    }

    Stamp stampOf(const std::filesystem::path& file)
    {
        struct stat st;
        if (stat(file.c_str(), &st) != 0) {
            return Stamp {};
        }
        return Stamp { true, st.st_dev, st.st_ino, st.st_size,
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec };
    }

    std::filesystem::path chooseFile(const Store& s)
    {
        if (!s.explicitFile.empty()) {
            return s.explicitFile;
        }
        if (const char* file = std::getenv("ZEL_REGISTRY_FILE"); file != nullptr && *file != '\0') {
            return file;
        }
        std::filesystem::path config;
        if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
            config = xdg;
        } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
            config = std::filesystem::path(home) / ".config";
        } else {
            // Never a shared folder such as /tmp: the account's own home.
            struct passwd pw;
            struct passwd* found = nullptr;
            char buffer[4096];
            if (getpwuid_r(geteuid(), &pw, buffer, sizeof buffer, &found) != 0 || found == nullptr) {
                return {};
            }
            config = std::filesystem::path(found->pw_dir) / ".config";
        }
        return config / "velmora-zel" / "registry.txt";
    }

    // --- Text form ------------------------------------------------------------

    void appendQuoted(std::string& out, std::string_view text)
    {
        out += '"';
        for (char c : text) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        out += '"';
    }

    // Reads a quoted text at `pos`; advances past it.
    bool readQuoted(std::string_view line, std::size_t& pos, std::string& out)
    {
        if (pos >= line.size() || line[pos] != '"') {
            return false;
        }
        for (++pos; pos < line.size(); ++pos) {
            char c = line[pos];
            if (c == '"') {
                ++pos;
                return true;
            }
            if (c == '\\') {
                if (++pos >= line.size() || (line[pos] != '"' && line[pos] != '\\')) {
                    return false;
                }
                c = line[pos];
            }
            out += c;
        }
        return false;
    }

    bool isPlainText(const Value& v)
    {
        if (v.type != static_cast<std::uint32_t>(Type::Sz) || v.data.empty() || v.data.back() != 0) {
            return false;
        }
        const std::string_view text(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1);
        return !hasLineBreakOrNul(text);
    }

    std::string render(const Keys& keys)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string out(kHeader);
        out += '\n';
        for (const auto& [id, key] : keys) {
            out += '[';
            out += key.name;
            out += "]\n";
            for (const auto& [valueId, v] : key.values) {
                appendQuoted(out, v.name);
                out += '=';
                if (v.type == static_cast<std::uint32_t>(Type::Dword) && v.data.size() == 4) {
                    char text[16];
                    const std::uint32_t n = std::uint32_t { v.data[0] } | std::uint32_t { v.data[1] } << 8
                        | std::uint32_t { v.data[2] } << 16 | std::uint32_t { v.data[3] } << 24;
                    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(n));
                    out += "dword:";
                    out += text;
                } else if (isPlainText(v)) {
                    out += "sz:";
                    appendQuoted(
                        out, std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1));
                } else {
                    out += "hex(" + std::to_string(v.type) + "):";
                    for (std::size_t i = 0; i < v.data.size(); ++i) {
                        if (i != 0) {
                            out += ',';
                        }
                        out += kHex[v.data[i] >> 4];
                        out += kHex[v.data[i] & 15];
                    }
                }
                out += '\n';
            }
        }
        return out;
    }

    int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool parseData(std::string_view text, Value& v)
    {
        if (text.starts_with("dword:")) {
            text.remove_prefix(6);
            if (text.size() != 8) {
                return false;
            }
            std::uint32_t n = 0;
            for (char c : text) {
                const int d = hexDigit(c);
                if (d < 0) {
                    return false;
                }
                n = n << 4 | static_cast<std::uint32_t>(d);
            }
            v.type = static_cast<std::uint32_t>(Type::Dword);
            v.data = { static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24) };
            return true;
        }
        if (text.starts_with("sz:")) {
            std::size_t pos = 3;
            std::string s;
            if (!readQuoted(text, pos, s) || pos != text.size()) {
                return false;
            }
            v.type = static_cast<std::uint32_t>(Type::Sz);
            v.data.assign(s.begin(), s.end());
            v.data.push_back(0);
            return true;
        }
        if (text.starts_with("hex(")) {
            const std::size_t close = text.find("):");
            if (close == std::string_view::npos || close == 4 || close > 14) {
                return false;
            }
            std::uint64_t type = 0;
            for (char c : text.substr(4, close - 4)) {
                if (c < '0' || c > '9') {
                    return false;
                }
                type = type * 10 + static_cast<std::uint64_t>(c - '0');
            }
            if (type > 0xFFFFFFFFu) {
                return false;
            }
            v.type = static_cast<std::uint32_t>(type);
            text.remove_prefix(close + 2);
            v.data.clear();
            if (!text.empty() && (text.size() + 1) % 3 != 0) {
                return false; // "aa,bb,..." without a trailing comma
            }
            for (std::size_t pos = 0; pos < text.size(); pos += 3) {
                const int hi = hexDigit(text[pos]), lo = hexDigit(text[pos + 1]);
                if (hi < 0 || lo < 0 || (pos + 2 < text.size() && text[pos + 2] != ',')) {
                    return false;
                }
                v.data.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
            }
            return true;
        }
        return false;
    }

    // Parses the text form: every line that reads is taken, the numbers of
    // those that do not are answered. Values after a key line that does not
    // read have no key and go with it.
    std::vector<std::size_t> parse(const std::string& text, Keys& keys)
    {
        std::vector<std::size_t> bad;
        std::istringstream in(text);
        std::string line;
        std::size_t number = 0;
        KeyData* current = nullptr;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.find('\0') != std::string::npos) {
                bad.push_back(number);
                if (!line.empty() && line[0] == '[') {
                    current = nullptr;
                }
                continue;
            }
            if (number == 1 && line == kHeader) {
                continue;
            }
            if (number == 1 && (line.empty() || (line[0] != '[' && line[0] != '"'))) {
                bad.push_back(number); // no header
                continue;
            }
            if (line.empty() || line[0] == '#') {
                continue;
            }
            if (line[0] == '[') {
                auto path = line.back() == ']' ? normaliseKeyPath(std::string_view(line).substr(1, line.size() - 2))
                                               : std::nullopt;
                if (!path) {
                    bad.push_back(number);
                    current = nullptr;
                    continue;
                }
                auto [it, added] = keys.try_emplace(lower(*path));
                if (added) {
                    it->second.name = *path;
                }
                current = &it->second;
                continue;
            }
            Value v;
            std::size_t pos = 0;
            if (current == nullptr || !readQuoted(line, pos, v.name) || pos >= line.size() || line[pos] != '='
                || !parseData(std::string_view(line).substr(pos + 1), v)) {
                bad.push_back(number);
                continue;
            }
            std::string id = lower(v.name);
            current->values[id] = std::move(v);
        }
        return bad;
    }

    // A line for each of the first few lines that do not read.
    constexpr std::size_t kReportedLines = 10;

    // Reads the whole file; false when it is not a plain file or cannot be
    // read. Never waits on a pipe or a device put in its place.
    bool readFile(const std::filesystem::path& file, std::string& text)
    {
        const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        struct stat st;
        bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        char buffer[8192];
        while (ok) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) {
                text.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0) {
                break;
            } else {
                ok = errno == EINTR;
            }
        }
        close(fd);
        return ok;
    }

    // Loads the file into the store. Lines that do not read are dropped,
    // each said; what reads is kept.
    void load(Store& s, const std::filesystem::path& file)
    {
        s.loadedFile = file;
        s.loaded = true;
        s.unwritable = false;
        s.keys.clear();
        s.stamp = stampOf(file);
        if (!s.stamp.exists) {
            return;
        }
        std::string text;
        if (!readFile(file, text)) {
            s.unwritable = true;
            reportDiagnostic("registry store " + file.string() + " cannot be read; changes are refused");
            return;
        }
        const std::vector<std::size_t> bad = parse(text, s.keys);
        for (std::size_t i = 0; i < bad.size() && i < kReportedLines; ++i) {
            reportDiagnostic("registry store " + file.string() + ": line " + std::to_string(bad[i])
                + " does not parse and is dropped");
        }
        if (bad.size() > kReportedLines) {
            reportDiagnostic("registry store " + file.string() + ": " + std::to_string(bad.size() - kReportedLines)
                + " more lines do not parse and are dropped");
        }
    }

    void ensureCurrent(Store& s)
    {
        const auto file = chooseFile(s);
        if (!s.loaded || s.loadedFile != file || !(stampOf(file) == s.stamp)) {
            load(s, file);
        }
    }

    bool makeParentFolder(const std::filesystem::path& file)
    {
        const auto folder = file.parent_path();
        if (folder.empty()) {
            return true;
        }
        std::filesystem::path partial;
        for (const auto& part : folder) {
            partial /= part;
            if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
                return false;
            }
        }
        return true;
    }

    bool writeAtomically(const std::filesystem::path& file, const std::string& text)
    {
        const std::string temp = file.string() + ".tmp." + std::to_string(getpid());
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            return false;
        }
        bool ok = true;
        for (std::size_t done = 0; ok && done < text.size();) {
            const ssize_t n = write(fd, text.data() + done, text.size() - done);
            if (n < 0) {
                ok = errno == EINTR;
            } else {
                done += static_cast<std::size_t>(n);
            }
        }
        ok = close(fd) == 0 && ok;
        ok = ok && rename(temp.c_str(), file.c_str()) == 0;
        if (!ok) {
            unlink(temp.c_str());
        }
        return ok;
    }

    // Serialises load-modify-write with other processes.
    class FileLock {
    public:
        explicit FileLock(const std::filesystem::path& file)
        {
            if (!makeParentFolder(file)) {
                return;
            }
            const std::string name = file.string() + ".lock";
            mFd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (mFd < 0) {
                return;
            }
            while (flock(mFd, LOCK_EX) != 0) {
                if (errno != EINTR) {
                    close(mFd);
                    mFd = -1;
                    return;
                }
            }
        }
        ~FileLock()
        {
            if (mFd >= 0) {
                close(mFd); // releases the lock
            }
        }
        bool held() const { return mFd >= 0; }

    private:
        int mFd = -1;
    };

    // Runs `change` on the current contents and writes them back when it changed
    // something; a failed write restores the contents and answers Error.
    template <typename Change> Status mutate(Change change)
    {
        Store& s = store();
        std::lock_guard lock(s.mutex);
        const auto file = chooseFile(s);
        if (file.empty()) {
            return Status::Error;
        }
        FileLock fileLock(file);
        if (!fileLock.held()) {
            return Status::Error;
        }
        ensureCurrent(s);
        if (s.unwritable) {
            return Status::Error;
        }
        Keys before = s.keys;
        bool changed = false;
        const Status status = change(s.keys, changed);
        if (!changed) {
            return status;
        }
        if (!writeAtomically(file, render(s.keys))) {
            s.keys = std::move(before);
            return Status::Error;
        }
        s.stamp = stampOf(file);
        return status;
    }

    bool validName(std::string_view name) { return !hasLineBreakOrNul(name); }

} // namespace

std::optional<Key> Key::createOrOpen(std::string_view pathUnderCurrentUser)
{
    auto path = normaliseKeyPath(pathUnderCurrentUser);
    if (!path) {
        return std::nullopt;
    }
    const Status status = mutate([&](Keys& keys, bool& changed) {
        auto [it, added] = keys.try_emplace(lower(*path));
        if (added) {
            it->second.name = *path;
            changed = true;
        }
        return Status::Ok;
    });
    if (status != Status::Ok) {
        return std::nullopt;
    }
    return Key(*path);
}

std::optional<Key> Key::openForReading(std::string_view pathUnderCurrentUser)
{
    auto path = normaliseKeyPath(pathUnderCurrentUser);
    if (!path) {
        return std::nullopt;
    }
    return Key(*path);
}

Status Key::query(std::string_view name, Type& type, void* buffer, std::uint32_t& size) const
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    ensureCurrent(s);
    auto key = s.keys.find(lower(mPath));
    if (key == s.keys.end()) {
        return Status::NotFound;
    }
    auto value = key->second.values.find(lower(name));
    if (value == key->second.values.end()) {
        return Status::NotFound;
    }
    const auto& data = value->second.data;
    type = static_cast<Type>(value->second.type);
    const auto needed = static_cast<std::uint32_t>(data.size());
    if (buffer == nullptr) {
        size = needed;
        return Status::Ok;
    }
    if (size < needed) {
        size = needed;
        return Status::MoreData;
    }
    if (!data.empty()) {
        std::memcpy(buffer, data.data(), data.size());
    }
    size = needed;
    return Status::Ok;
}

Status Key::set(std::string_view name, Type type, const void* data, std::uint32_t size)
{
    if (!validName(name) || (data == nullptr && size != 0)) {
        return Status::Error;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return mutate([&](Keys& keys, bool& changed) {
        auto [it, added] = keys.try_emplace(lower(mPath));
        if (added) {
            it->second.name = mPath; // the key was removed by another process meanwhile
        }
        auto [slot, fresh] = it->second.values.try_emplace(lower(name));
        Value& v = slot->second;
        if (fresh) {
            v.name = std::string(name);
        }
        v.type = static_cast<std::uint32_t>(type);
        v.data.assign(bytes, bytes + size);
        changed = true;
        return Status::Ok;
    });
}

Status Key::remove(std::string_view name)
{
    return mutate([&](Keys& keys, bool& changed) {
        auto key = keys.find(lower(mPath));
        if (key == keys.end() || key->second.values.erase(lower(name)) == 0) {
            return Status::NotFound;
        }
        changed = true;
        return Status::Ok;
    });
}

void setStoreFile(std::filesystem::path file)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.explicitFile = std::move(file);
    s.loaded = false;
    s.keys.clear();
}

std::filesystem::path storeFile()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return chooseFile(s);
}

std::string unusableStoreFile()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    const auto file = chooseFile(s);
    if (file.empty()) {
        return "no registry store can be chosen: the account has no home folder";
    }
    const std::string name = "the registry store " + file.string();
    struct stat st;
    if (stat(file.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            return name + " is not a file";
        }
        if (std::string text; !readFile(file, text)) {
            return name + " cannot be read";
        }
    }
    if (!makeParentFolder(file)) {
        return name + " has no folder that can be made";
    }
    // Each change is written beside the file and renamed over it.
    const std::string probe = file.string() + ".tmp." + std::to_string(getpid());
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return name + " is in a folder that cannot be written";
    }
    close(fd);
    unlink(probe.c_str());
    return {};
}

void flush()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    const auto file = chooseFile(s);
    if (const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        fsync(fd);
        close(fd);
    }
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace platform::os::reg
