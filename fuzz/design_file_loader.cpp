// A design file loaded into a document by its name: the first byte chooses
// the name's extension (every reader's, an unknown one and a doubled one),
// the rest is the file.

#include "fuzz/cfuzzenvironment.h"
#include "fuzz/designfilefuzz.h"

#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    static const char* const kNames[]
        = { "a.dst", "a.PES", "a.pec", "a.jef", "a.pcs", "a.sew", "a.xxx", "a.exp", "a.txt", "a.dst.dst" };
    if (size == 0)
        return 0;
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    FUZZ::loadByName(bytes, kNames[data[0] % std::size(kNames)]);
    return 0;
}
