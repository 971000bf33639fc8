// The EXP stitch stream of a design file, read as the object reader does
// (one design, then each design the stream goes on with); each design is
// then prepared, walked as deltas and given back. The same stream is then
// loaded into a document, written back as an EXP stream and read again.

#include "embroidery/uepexp/ccombineddesign.h"
#include "embroidery/uepexp/cdesign.h"
#include "embroidery/uepexp/cstitchiterator.h"
#include "fuzz/cfuzzenvironment.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"

#include <string>
#include <vector>

namespace {

// A design that could not be read whole is handed back, not taken.
void load(UEPExp::CCombinedDesign& document, const std::uint8_t* data, std::size_t size)
{
    SERI::CBinaryBufferReader reader(data, static_cast<std::int32_t>(size));
    SERI::CByteStream2Obj stream(&reader);
    UEPI::IDesign* design = document.loadDesignFromStream(stream, nullptr, 0);
    if (design != nullptr && design->getMissingStitchCount() > 0)
        design->release();
}

} // namespace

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
        while (it.getNextDelta(dx, dy, kind) && kind != 3) {}
        it.removeInsertedStitches();
        design->refreshAutomaticTrims();
    }
    for (UEPExp::CDesign* design : designs)
        delete design;

    UEPExp::CCombinedDesign document;
    load(document, data, size);
    std::string written;
    {
        SERI::CBinaryBufferWriter writer(written);
        SERI::CObj2ByteStream out(&writer);
        document.write(out);
        out.flush();
    }
    UEPExp::CCombinedDesign again;
    load(again, reinterpret_cast<const std::uint8_t*>(written.data()), written.size());
    return 0;
}
