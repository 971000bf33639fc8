// A ".dst" design file read by its reader and walked; then loaded into a
// document by its name, written back as EXP and SVG, and read again.

#include "embroidery/uepexp/cdstdesign.h"
#include "fuzz/cfuzzenvironment.h"
#include "fuzz/designfilefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    FUZZ::readDesignFile<UEPExp::CDSTDesign>(data, size, "DESIGN.DST");
    return 0;
}
