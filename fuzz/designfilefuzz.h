#pragma once

// What every design file reader goes through with hostile bytes: read by its
// own class and walked as the embroidery side walks a design; then loaded
// into a document by a file name, written as an EXP stream and an SVG
// preview, and the EXP stream read again.

#include "embroidery/uepexp/ccombineddesign.h"
#include "embroidery/uepexp/cdesign.h"
#include "embroidery/uepexp/cstitchiterator.h"
#include "persistence/pcc/ccatalogentry.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace FUZZ {

// The buffer reader wants memory even for no bytes.
inline const std::uint8_t* bytesOf(const std::vector<std::uint8_t>& bytes)
{
    static const std::uint8_t kNone = 0;
    return bytes.empty() ? &kNone : bytes.data();
}

// Beyond this extent the preparation splits a single move into up to the
// pool's 600,000 points: bounded, but a second each under the sanitizers, so
// libFuzzer would spend its time there and walks only nearer designs; the
// replay walks every design of the corpus and the reproducers.
constexpr std::int32_t kWalkedExtent = 100000;
#ifdef ZEL_FUZZER
constexpr bool kWalksFarDesigns = false;
#else
constexpr bool kWalksFarDesigns = true;
#endif

inline bool isFar(const UEPI::CBoundingBox& box)
{
    return !box.isEmpty()
        && (box.minX < -kWalkedExtent || box.maxX > kWalkedExtent || box.minY < -kWalkedExtent
            || box.maxY > kWalkedExtent);
}

inline void walkDesign(UEPExp::CDesign& design)
{
    UEPI::CBoundingBox box;
    design.getBoundingBox(box, true);
    design.getBoundingBox(box, false);
    design.getStitchCount();
    design.prepareStitches();
    UEPExp::CStitchIterator it(design.getFirstStopLayer());
    std::int8_t dx = 0;
    std::int8_t dy = 0;
    std::int32_t kind = 0;
    while (it.getNextDelta(dx, dy, kind) && kind != 3) {}
    it.removeInsertedStitches();
    design.refreshAutomaticTrims();
}

inline std::string writtenExp(UEPExp::CCombinedDesign& document)
{
    std::string written;
    SERI::CBinaryBufferWriter writer(written);
    SERI::CObj2ByteStream out(&writer);
    document.write(out);
    out.flush();
    return written;
}

inline void writeSvg(UEPExp::CCombinedDesign& document)
{
    std::string written;
    SERI::CBinaryBufferWriter writer(written);
    SERI::CObj2ByteStream out(&writer);
    UEPI::CIteratorAccess<UEPI::IStitchIterator*> outline;
    document.writeSvg(out, outline);
    out.flush();
}

// Loads the bytes as the file name into a document and writes it back.
inline void loadByName(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    UEPExp::CCombinedDesign document;
    auto* node = new PCC::CCatalogEntry(name, nullptr);
    node->addRef();
    {
        SERI::CBinaryBufferReader reader(bytesOf(bytes), static_cast<std::int32_t>(bytes.size()));
        SERI::CByteStream2Obj stream(&reader);
        UEPI::IDesign* design = document.loadDesign(stream, node, 0);
        // A design that could not be read whole is handed back, not taken.
        if (design != nullptr && design->getMissingStitchCount() > 0)
            design->release();
    }
    node->release();
    UEPI::CBoundingBox box;
    document.getBoundingBox(box, false);
    if (isFar(box) && !kWalksFarDesigns)
        return;
    document.prepareStitches();
    writeSvg(document);
    const std::string exp = writtenExp(document);
    UEPExp::CCombinedDesign again;
    SERI::CBinaryBufferReader reader(exp.empty() ? "" : exp.data(), static_cast<std::int32_t>(exp.size()));
    SERI::CByteStream2Obj stream(&reader);
    UEPI::IDesign* design = again.loadDesignFromStream(stream, nullptr, 0);
    if (design != nullptr && design->getMissingStitchCount() > 0)
        design->release();
}

template <class TDesign> void readDesignFile(const std::uint8_t* data, std::size_t size, const char* name)
{
    // A copy of exactly the input's size, so that a read past it is seen.
    const std::vector<std::uint8_t> bytes(data, data + size);
    bool far = false;
    {
        SERI::CBinaryBufferReader reader(bytesOf(bytes), static_cast<std::int32_t>(bytes.size()));
        SERI::CByteStream2Obj stream(&reader);
        TDesign design;
        design.readFrom(stream);
        UEPI::CBoundingBox box;
        design.getBoundingBox(box, false);
        far = isFar(box);
        if (!far || kWalksFarDesigns)
            walkDesign(design);
    }
    if (!far || kWalksFarDesigns)
        loadByName(bytes, name);
}

} // namespace FUZZ
