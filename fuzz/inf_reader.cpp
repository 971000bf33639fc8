// The INF thread data of a design, applied to a design of four colour
// layers; the layers' data is then written back as an INF block and read
// again.

#include "embroidery/uepexp/cdesign.h"
#include "fuzz/cfuzzenvironment.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    UEPExp::CDesign design;
    for (int i = 0; i < 4; ++i)
        design.appendLayer(new UEPExp::CStopLayer);
    // A copy of exactly the input's size, so that a read past it is seen.
    const std::vector<std::uint8_t> block(data, data + size);
    design.setupThreadDataFromINFData(block.data(), block.size());
    const std::vector<std::uint8_t> written = UEPExp::CDesign::createINFData(design.getFirstStopLayer());
    design.setupThreadDataFromINFData(written.data(), written.size());
    return 0;
}
