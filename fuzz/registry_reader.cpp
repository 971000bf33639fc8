// The registry store's file, loaded as at start-up; the store then writes
// it back, and what it wrote must load again to the same text.

#include "fuzz/cfuzzenvironment.h"
#include "platform/os/Diagnostics.h"
#include "platform/os/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace reg = platform::os::reg;

// A folder of the process's own, removed at exit.
struct CFolder {
    CFolder()
    {
        // mkdtemp writes the folder's real name over the six X's, so the pattern has to be a
        // writable string and the path is taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "zel-fuzz-registry-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~CFolder()
    {
        // With an error code the removal reports failure without throwing, which would end the
        // process from inside a destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Loads the file, reads a few values and changes one, which rewrites the
// whole store; answers the text written.
std::string loadAndWrite(const fs::path& file)
{
    // Set on each call, even for the same path, as the second pass has to start from the text the
    // first one wrote.
    reg::setStoreFile(file);
    auto key = reg::Key::createOrOpen("Software\\Velmora\\Zel\\zelsim\\Fuzz");
    if (!key)
        return {};
    for (const char* name : { "Value", "", "Text" }) {
        reg::Type type {};
        std::uint32_t size = 0;
        // The first query passes no buffer and only learns the size; the second fills a buffer of
        // that size. Values above 4096 bytes are skipped, so a large size in the input does not
        // lead to a large allocation.
        if (key->query(name, type, nullptr, size) == reg::Status::Ok && size <= 4096) {
            std::vector<std::uint8_t> bytes(size);
            key->query(name, type, bytes.data(), size);
        }
    }
    // Both passes write the same value, so this change cannot itself make their texts differ.
    const std::uint32_t one = 1;
    key->set("Fuzz", reg::Type::Dword, &one, sizeof one);
    return readAll(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CFolder folder;
    // Static like the folder, because the sink is installed once and goes on adding to it for
    // every later input.
    static std::vector<std::string> diagnostics;
    static const bool quiet = [] {
        platform::os::setDiagnosticSink([](std::string_view text) { diagnostics.emplace_back(text); });
        return true;
    }();
    (void)quiet;

    const fs::path file = folder.path / "registry.txt";
    {
        // The inner block closes the stream, so the bytes are in the file before the store loads
        // it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string first = loadAndWrite(file);
    // The input may be malformed, so complaints from the first pass are expected and dropped.
    // After that the store reads its own text, and a single message counts as a failure.
    diagnostics.clear();
    const std::string second = loadAndWrite(file);
    if (!diagnostics.empty() || second != first) {
        std::fprintf(stderr, "fuzz: the store does not load what it wrote\n--- written\n%s\n--- then\n%s\n",
            first.c_str(), second.c_str());
        for (const std::string& line : diagnostics)
            std::fprintf(stderr, "%s\n", line.c_str());
        std::abort();
    }
    diagnostics.clear();
    std::error_code ignored;
    // Empties the folder of whatever was left there, so the next input does not meet files from
    // this one.
    for (const auto& entry : fs::directory_iterator(folder.path, ignored))
        fs::remove(entry.path(), ignored);
    return 0;
}
