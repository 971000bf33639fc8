/*
 * Holds a combination's property values as a byte string and moves them between an outer stream, a
 * packer and a list of parameter sets. A packer fills the image in refresh and takes it back in
 * handOver. To edit it, changeLayer and removeSetting unpack the image into a
 * CCombinationLayerStreamer, then pack that same object again. The image is replaced only once the
 * new one is written in good state.
 */
#include "usp/usp/cpropertystream.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/crwparamset.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/usp/ielementtreepacker.h"
#include "usp/usp/usptrace.h"

#include <algorithm>
#include <utility>

namespace USP {

namespace {
    constexpr const char* kStreamerSource = "ccombinationlayerstreamer";
} // namespace

// --- CCombinationLayerStreamer ---------------------------------------------------

CCombinationLayerStreamer::CCombinationLayerStreamer(std::int32_t layer)
    : SERI::ICollectionAttribute("Properties", 0)
    , mLayer(layer)
{
}

CCombinationLayerStreamer::~CCombinationLayerStreamer() = default;

void CCombinationLayerStreamer::readItems(SERI::IInputStreamer& streamer)
{
    mSets.clear();
    std::int32_t read = 0;
    for (; read < getSize() && canReadItem(streamer); ++read) {
        auto set = std::make_unique<PARI::CRwParamSet>();
        // A fresh set takes members only from the Default layer.
        PARI::CParameterSetValueStreamer values("dummy", *set, PARI::LAYER_DEFAULT);
        SERI::ISerContext& sink = streamer.beginAttributes();
        sink.addCollection(values);
        streamer.endAttributes();
        // A set whose attributes failed to read is dropped, not kept half filled. The break also
        // skips the increment, so checkItemsRead gets the number of whole sets.
        if (!streamer.isGood())
            break;
        mSets.push_back(std::move(set));
    }
    checkItemsRead(streamer, read);
}

void CCombinationLayerStreamer::writeItems(SERI::IOutputStreamer& streamer)
{
    // The loop below goes by mSets, not by getSize, so the two must agree. A full read leaves them
    // equal, with one set stored per counted item.
    if (static_cast<std::int32_t>(mSets.size()) != getSize())
        TCSI::assertFailed(kStreamerSource, __LINE__);
    for (const std::unique_ptr<PARI::CRwParamSet>& set : mSets) {
        // Sets that were read hold their values in Default, so for User or Temp each value is
        // first put on that layer, from which the streamer below then writes. Members without a
        // Default value are passed over.
        if (mLayer != PARI::LAYER_DEFAULT) {
            for (const auto& [key, member] : set->getMembers()) {
                PARI::CVariant* value = member->getValue(PARI::LAYER_DEFAULT, false);
                if (value == nullptr)
                    continue;
                if (mLayer == PARI::LAYER_USER)
                    member->setUserValue(value);
                else if (mLayer == PARI::LAYER_TEMP)
                    member->setTempValue(value);
            }
        }
        PARI::CParameterSetValueStreamer values("dummy", *set, mLayer);
        SERI::ISerContext& sink = streamer.beginAttributes();
        sink.addCollection(values);
        streamer.endAttributes();
    }
}

// --- CPropertyStream ------------------------------------------------------------------

void CPropertyStream::readFrom(SERI::IInputStreamer& streamer)
{
    std::uint32_t length = 0;
    streamer.readULong(&length);
    // The old content goes before the length is checked, so a failed read cannot leave the
    // previous image behind.
    mImage.clear();
    mLength = 0;
    if (!streamer.isGood())
        return;
    // The length is outside data: it is checked, never trusted.
    if (length == 0 || length > kMaxLength) {
        traceText(TCSI::eTraceError,
            "USP::CPropertyStream::readFrom()  stored length out of range: " + std::to_string(length));
        streamer.reportBadFormat(kClassName);
        return;
    }
    // Reading in blocks lets the image grow only with bytes that really arrive, whatever the
    // length claims. A length of 1300 is fetched as 512, 512 and 276.
    char block[kBlockSize];
    while (mImage.size() < length && streamer.isGood()) {
        const auto wanted = static_cast<std::int32_t>(std::min<std::size_t>(kBlockSize, length - mImage.size()));
        const std::int32_t got = streamer.readRaw(block, wanted);
        if (got <= 0)
            break;
        mImage.append(block, static_cast<std::size_t>(got));
        // A block shorter than asked for is taken as the end of the stream.
        if (got < wanted)
            break;
    }
    // From here mLength counts the bytes received, not the length that was stored.
    mLength = static_cast<std::uint32_t>(mImage.size());
    if (mLength < length) {
        traceText(TCSI::eTraceError,
            "USP::CPropertyStream::readFrom()  the stream ends after " + std::to_string(mLength) + " of "
                + std::to_string(length) + " bytes");
        // A stream that has already failed keeps its own error; only a plain shortfall is reported
        // here.
        if (streamer.isGood())
            streamer.reportBadFormat(kClassName);
    }
}

void CPropertyStream::writeTo(SERI::IOutputStreamer& streamer)
{
    mLength = static_cast<std::uint32_t>(mImage.size());
    streamer.writeULong(mLength);
    if (mLength > 0)
        streamer.writeRawText(mImage.data(), static_cast<std::int32_t>(mLength));
}

void CPropertyStream::setImage(std::string image)
{
    mImage = std::move(image);
    mLength = static_cast<std::uint32_t>(mImage.size());
}

void CPropertyStream::refresh(IElementTreePacker& packer, std::int32_t layer)
{
    mImage.clear();
    packer.writePropertyLayer(layer, mImage);
    mLength = static_cast<std::uint32_t>(mImage.size());
}

bool CPropertyStream::handOver(IElementTreePacker& packer, std::int32_t layer) const
{
    return packer.readPropertyLayer(layer, mImage);
}

bool CPropertyStream::readImage(CCombinationLayerStreamer& sets) const
{
    if (mImage.empty())
        return false;
    // The reader works directly on the bytes of mImage. It ends with this method, so the callers
    // can replace the image afterwards.
    SERI::CBinaryBufferReader reader(mImage.data(), static_cast<std::int32_t>(mImage.size()));
    SERI::CByteStream2Obj streamer(&reader);
    streamer.streamCollection(sets);
    return streamer.isGood();
}

bool CPropertyStream::writeImage(CCombinationLayerStreamer& sets)
{
    std::string image;
    {
        // The inner scope ends streamer and writer before the string they write into is moved
        // away.
        SERI::CBinaryBufferWriter writer(image);
        SERI::CObj2ByteStream streamer(&writer);
        streamer.streamCollection(sets);
        if (!streamer.isGood())
            return false;
    }
    setImage(std::move(image));
    return true;
}

bool CPropertyStream::changeLayer(std::int32_t layer)
{
    // The layer matters only for the second half: reading puts the values into Default whatever it
    // is, and writing lifts them to this layer.
    CCombinationLayerStreamer sets(layer);
    if (!readImage(sets))
        return false;
    return writeImage(sets);
}

bool CPropertyStream::removeSetting(std::int32_t id, std::int32_t layer)
{
    CCombinationLayerStreamer sets(layer);
    if (!readImage(sets))
        return false;
    // Only members are removed. The sets stay, even if emptied, because their number and order
    // must still match the element walk when the image is handed over.
    for (const std::unique_ptr<PARI::CRwParamSet>& set : sets.getSets())
        set->remove(static_cast<PARI::PARAM_ID>(id));
    return writeImage(sets);
}

} // namespace USP
