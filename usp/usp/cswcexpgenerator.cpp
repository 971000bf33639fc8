#include "usp/usp/cswcexpgenerator.h"

#include "frame/mmu/crcptr.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/csynchronousstoragedevicecatalog.h"
#include "persistence/sddi/ilogicdevicerequest.h"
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
    const bool written = catalog.getRoot() && store(catalog, fileName);
    if (!written)
        traceText(
            TCSI::eTraceError, std::string("CSwcExpGenerator::save() ") + fileName + " not written to " + kDeviceName);
    return written;
}

namespace {

    PARI::CParameterPtr nodeName(const std::string& name)
    {
        return PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_NAME, new PARI::CVariant(name)));
    }

    bool writeImage(
        SDDI::CSynchronousStorageDeviceCatalog& catalog, const PCC::CCatalogNodePtr& entry, SERI::ISerializable& image)
    {
        const SDDI::CSynchronousStorageDeviceCatalog::TWriterPtr writer = catalog.openWriter(entry);
        return writer && writer->write(image);
    }

} // namespace

// The image is written whole under a temporary name and takes the file
// name over only then: a device that refuses the entry or the bytes leaves
// the earlier file as it was.
bool CSwcExpGenerator::store(SDDI::CSynchronousStorageDeviceCatalog& catalog, const std::string& fileName)
{
    // Neither name may become a path, nor be empty.
    if (!SDDI::isPlainName(fileName))
        return false;
    const PCC::CCatalogNodePtr root = catalog.getRoot();
    const std::string temporary = fileName + ".tmp";
    const MMU::CRcPtr<SDDI::CPropertySet> properties(new SDDI::CPropertySet());
    properties->addParameterRef(
        PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(true))));
    // Left by a save that was cut off.
    if (const PCC::CCatalogNodePtr stale = catalog.findNodeByProperty(root, nodeName(temporary)))
        catalog.deleteNode(stale);
    const PCC::CCatalogNodePtr entry = catalog.createEntry(root, temporary, properties.get());
    if (!entry)
        return false;
    if (!writeImage(catalog, entry, *this)) {
        catalog.deleteNode(entry);
        return false;
    }
    if (const PCC::CCatalogNodePtr earlier = catalog.findNodeByProperty(root, nodeName(fileName))) {
        if (!catalog.deleteNode(earlier)) {
            catalog.deleteNode(entry);
            return false;
        }
    }
    const MMU::CRcPtr<SDDI::CPropertySet> naming(new SDDI::CPropertySet());
    naming->addParameterRef(nodeName(fileName));
    if (catalog.changeEntry(entry, naming.get()))
        return true;
    // The device would not rename: the image goes under its name directly,
    // and stays under the temporary one should that fail too.
    properties->addParameterRef(nodeName(fileName));
    const PCC::CCatalogNodePtr named = catalog.createEntry(root, fileName, properties.get());
    if (!named || !writeImage(catalog, named, *this))
        return false;
    catalog.deleteNode(entry);
    return true;
}

} // namespace USP
