// Feeds every file of the folders (and files) named on the command line to
// the entry point of the target named first, in name order, so that the saved
// corpus and reproducers run under the normal build's sanitizers without
// libFuzzer:  fuzz_replay <target> <folder or file>...

#include "fuzz/replayentries.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const ReplayEntry* entry = nullptr;
    if (argc > 1)
        entry = std::find_if(kReplayEntries, kReplayEntries + kReplayEntryCount,
            [argv](const ReplayEntry& e) { return std::string(e.name) == argv[1]; });
    if (entry == nullptr || entry == kReplayEntries + kReplayEntryCount) {
        std::fprintf(stderr, "replay: name a target first:");
        for (std::size_t i = 0; i < kReplayEntryCount; ++i)
            std::fprintf(stderr, " %s", kReplayEntries[i].name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const fs::path given(argv[i]);
        std::error_code error;
        if (fs::is_directory(given, error)) {
            for (const auto& entry : fs::recursive_directory_iterator(given))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        } else if (fs::is_regular_file(given, error)) {
            inputs.push_back(given);
        } else {
            std::fprintf(stderr, "replay: no such file or folder: %s\n", argv[i]);
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file && !file.eof()) {
            std::fprintf(stderr, "replay: cannot read %s\n", input.c_str());
            return 2;
        }
        std::fprintf(stderr, "replay: %s\n", input.c_str());
        entry->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
