// The EXP stitch stream of a design file, read as the object reader does
// (one design, then each design the stream goes on with); each design is
// then prepared, walked as deltas and given back.

#include "embroidery/uepexp/cdesign.h"
#include "embroidery/uepexp/cstitchiterator.h"
#include "fuzz/cfuzzenvironment.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbytestream2obj.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    SERI::CBinaryBufferReader reader(data, static_cast<std::int32_t>(size));
    SERI::CByteStream2Obj stream(&reader);
    auto* first = new UEPExp::CDesign;
    first->readFrom(stream);
    std::vector<UEPExp::CDesign*> designs;
    for (UEPExp::CDesignContainer* c = first; c != nullptr; c = c->getNextElement())
        designs.push_back(c->asDesign());
    for (UEPExp::CDesign* design : designs) {
        UEPI::CBoundingBox box;
        design->getBoundingBox(box, true);
        design->prepareStitches();
        UEPExp::CStitchIterator it(design->getFirstStopLayer());
        std::int8_t dx = 0;
        std::int8_t dy = 0;
        std::int32_t kind = 0;
        while (it.getNextDelta(dx, dy, kind) && kind != 3) {
        }
        it.removeInsertedStitches();
        design->refreshAutomaticTrims();
    }
    for (UEPExp::CDesign* design : designs)
        delete design;
    return 0;
}
