#include "usp/usp/cswcexpgenerator.h"

#include "frame/mmu/crcptr.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/csynchronousstoragedevicecatalog.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/usp/usptrace.h"

#include <algorithm>
#include <cstdlib>

namespace USP {

namespace {

    // Pieces a step of this size needs.
    std::int64_t piecesOf(std::int64_t value)
    {
        return (std::llabs(value) + CSwcExpGenerator::kMaxStep - 1) / CSwcExpGenerator::kMaxStep;
    }

} // namespace

void CSwcExpGenerator::append(std::int32_t x, std::int32_t y, bool move)
{
    const std::int64_t pieces = std::max<std::int64_t>({ 1, piecesOf(x), piecesOf(y) });
    const auto pieceX = static_cast<std::int32_t>(x / pieces);
    const auto pieceY = static_cast<std::int32_t>(y / pieces);
    for (std::int64_t piece = 0; piece < pieces; ++piece) {
        if (move) {
            mImage.push_back(0x80);
            mImage.push_back(0x02);
        }
        appendPiece(pieceX, pieceY);
    }
}

void CSwcExpGenerator::appendPiece(std::int32_t x, std::int32_t y)
{
    // |remainder| <= 99 and |piece| <= 12700: every byte lies within -127 ... 127.
    const std::int32_t sumX = mXRemainder + x;
    const std::int32_t byteX = sumX / 100;
    mXRemainder = sumX - 100 * byteX;
    const std::int32_t sumY = mYRemainder - y;
    const std::int32_t byteY = sumY / 100;
    mYRemainder = sumY - 100 * byteY;
    mImage.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(byteX)));
    mImage.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(byteY)));
}

void CSwcExpGenerator::addColorChange()
{
    for (std::uint8_t byte : { 0x80, 0x01, 0x00, 0x00, 0x00, 0x00 })
        mImage.push_back(byte);
}

void CSwcExpGenerator::addEnd()
{
    mImage.push_back(0x80);
    mImage.push_back(0x81);
}

void CSwcExpGenerator::writeTo(SERI::IOutputStreamer& streamer)
{
    for (std::uint8_t byte : mImage)
        streamer.writeUChar(byte);
}

bool CSwcExpGenerator::save(const std::string& fileName)
{
    SDDI::CSynchronousStorageDeviceCatalog catalog(kDeviceName);
    const PCC::CCatalogNodePtr root = catalog.getRoot();
    bool written = false;
    if (root) {
        const PARI::CParameterPtr name(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_NAME, new PARI::CVariant(fileName)));
        const MMU::CRcPtr<SDDI::CPropertySet> properties(new SDDI::CPropertySet());
        properties->addParameterRef(
            PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(true))));
        properties->addParameterRef(name);
        if (const PCC::CCatalogNodePtr earlier = catalog.findNodeByProperty(root, name))
            catalog.deleteNode(earlier);
        if (const PCC::CCatalogNodePtr entry = catalog.createEntry(root, fileName, properties.get())) {
            const SDDI::CSynchronousStorageDeviceCatalog::TWriterPtr writer = catalog.openWriter(entry);
            written = writer && writer->write(*this);
        }
    }
    if (!written)
        traceText(
            TCSI::eTraceError, std::string("CSwcExpGenerator::save() ") + fileName + " not written to " + kDeviceName);
    return written;
}

} // namespace USP
