// The libFuzzer driver of every target, in one binary as the replay is (each
// target links the whole system):
//   zel_fuzzer -target=<name> [libFuzzer flags] [corpus folder]...
// The target is taken out of the arguments before libFuzzer reads them and
// kept in ZEL_FUZZ_TARGET, which the processes libFuzzer starts inherit; the
// variable alone names it too.

#include "fuzz/replayentries.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const ReplayEntry* gEntry = nullptr;

const ReplayEntry* findEntry(const char* name)
{
    for (std::size_t i = 0; i < kReplayEntryCount; ++i)
        if (std::strcmp(kReplayEntries[i].name, name) == 0)
            return &kReplayEntries[i];
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    constexpr const char* kFlag = "-target=";
    const std::size_t flagLength = std::strlen(kFlag);
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const char* argument = (*argv)[i];
        if (std::strncmp(argument, kFlag, flagLength) == 0)
            setenv("ZEL_FUZZ_TARGET", argument + flagLength, 1);
        else
            (*argv)[kept++] = (*argv)[i];
    }
    *argc = kept;
    const char* name = std::getenv("ZEL_FUZZ_TARGET");
    gEntry = name != nullptr ? findEntry(name) : nullptr;
    if (gEntry == nullptr) {
        std::fprintf(stderr, "zel_fuzzer: name a target with -target=:");
        for (std::size_t i = 0; i < kReplayEntryCount; ++i)
            std::fprintf(stderr, " %s", kReplayEntries[i].name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return gEntry->run(data, size); }
