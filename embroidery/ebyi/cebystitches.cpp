/*
 * Keeps a design as one array of stitches plus a list of layers it owns, and converts it to and
 * from a stream. Reading and writing use the same two attributes in the same order, the layers and
 * then all stitches packed into one byte array. Lookups tolerate a bad index by tracing or
 * asserting, and callers must handle the null or the layer count that stands for no result.
 */
#include "embroidery/ebyi/cebystitches.h"

#include "embroidery/ebyi/ebyitrace.h"
#include "frame/bti/cbytearray.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"

#include <cstring>
#include <new>
#include <string>

namespace EBYI {

namespace {

    void traceError(const std::string& text) { getTraceArea().traceText(TCSI::eTraceError, text); }

    // Writes six bytes, low byte first whatever the host's byte order. The cast to unsigned keeps
    // the bit pattern: x = -2 becomes 0xFFFE and is stored as FE FF.
    void putRecord(std::uint8_t* at, const CEBYStitches::SStitch& stitch)
    {
        const auto x = static_cast<std::uint16_t>(stitch.x);
        const auto y = static_cast<std::uint16_t>(stitch.y);
        at[0] = stitch.type;
        at[1] = stitch.layer;
        at[2] = static_cast<std::uint8_t>(x & 0xFF);
        at[3] = static_cast<std::uint8_t>(x >> 8);
        at[4] = static_cast<std::uint8_t>(y & 0xFF);
        at[5] = static_cast<std::uint8_t>(y >> 8);
    }

    // The reverse of putRecord(): FE FF is joined to 0xFFFE and cast back to -2. Six bytes must be
    // readable at the pointer.
    CEBYStitches::SStitch takeRecord(const std::uint8_t* at)
    {
        CEBYStitches::SStitch stitch;
        stitch.type = at[0];
        stitch.layer = at[1];
        stitch.x = static_cast<std::int16_t>(static_cast<std::uint16_t>(at[2] | (at[3] << 8)));
        stitch.y = static_cast<std::int16_t>(static_cast<std::uint16_t>(at[4] | (at[5] << 8)));
        return stitch;
    }

} // namespace

// The caller receives a new object; a null or unknown name gives null.
SERI::IComplexType* CEBYStitchFactory::create(const char* className)
{
    if (className == nullptr)
        return nullptr;
    if (std::strcmp(className, CEBYStitches::CLayer::kClassName) == 0)
        return new CEBYStitches::CLayer();
    if (std::strcmp(className, CEBYStitches::kClassName) == 0)
        return new CEBYStitches();
    return nullptr;
}

// The object id is not copied, so a copy starts with id 0.
CEBYStitches::CLayer::CLayer(const CLayer& other)
    : SERI::IComplexType()
    , mMode(other.mMode)
    , mStitchIdxFirst(other.mStitchIdxFirst)
    , mStitchIdxLast(other.mStitchIdxLast)
    , mDesignTimeS(other.mDesignTimeS)
    , mLayerTimeS(other.mLayerTimeS)
    , mParamSet(other.mParamSet)
{
}

// The attributes point at the members themselves, so one description serves for both reading and
// writing.
void CEBYStitches::CLayer::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> designTime("DesignTimeS", &mDesignTimeS);
    SERI::CSimpleAttribute<std::int32_t> layerTime("LayerTimeS", &mLayerTimeS);
    SERI::CSimpleAttribute<std::int32_t> mode("Mode", &mMode);
    SERI::CSimpleAttribute<std::int32_t> first("StitchIdxFirst", &mStitchIdxFirst);
    SERI::CSimpleAttribute<std::int32_t> last("StitchIdxLast", &mStitchIdxLast);
    SERI::CComplexAttribute paramSet("ParamSet", &mParamSet);
    sink.addSimpleAttribute(designTime);
    sink.addSimpleAttribute(layerTime);
    sink.addSimpleAttribute(mode);
    sink.addSimpleAttribute(first);
    sink.addSimpleAttribute(last);
    sink.addComplexAttribute(paramSet);
}

CEBYStitches::~CEBYStitches()
{
    for (CLayer* layer : mLayers)
        delete layer;
}

void CEBYStitches::release() const
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // The count starts at 0, so an owner must call addRef() before it may release.
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

std::uint32_t CEBYStitches::reserve(std::uint32_t count)
{
    if (mReserved)
        return 0;
    if (mStitches.capacity() < count) {
        try {
            mStitches.reserve(count);
        } catch (const std::bad_alloc&) {
            // A failed reservation leaves the array as it was: with room for 0, a request for 1000
            // returns 1000. mReserved stays false, so a later call may try again.
            return count - static_cast<std::uint32_t>(mStitches.capacity());
        }
    }
    mReserved = true;
    return 0;
}

// Growing past the reserved room moves the array and invalidates pointers handed out by
// getStitch().
void CEBYStitches::addStitch(const SStitch& stitch) { mStitches.push_back(stitch); }

void CEBYStitches::addLayer(const CLayer& layer) { mLayers.push_back(new CLayer(layer)); }

const CEBYStitches::SStitch* CEBYStitches::getStitch(std::uint32_t index) const
{
    if (mStitches.empty()) {
        traceError("CStitch::getStitch(): index " + std::to_string(index) + " asked of a design without stitches.");
        return nullptr;
    }
    if (index >= mStitches.size()) {
        traceError("CStitch::getStitch(): index " + std::to_string(index) + " exceeds stitch-count of "
            + std::to_string(mStitches.size()) + ". Taking last stitch.");
        return &mStitches.back();
    }
    return &mStitches[index];
}

const CEBYStitches::CLayer* CEBYStitches::getLayer(std::uint32_t index) const
{
    // Callers ask only for layers they know to be there.
    if (index >= mLayers.size()) {
        OSSI::assertFailed("ebyi\\defaultconfig\\cebystitches", 260);
        return nullptr;
    }
    return mLayers[index];
}

// The layer byte can name layers 0 to 254 directly; 255 stands for all later ones, which are told
// apart by their stitch ranges. With layer 280 covering 9000 to 9099, stitch 9050 carries 255 and
// the search returns 280.
std::uint32_t CEBYStitches::getLayerIndexOfStitch(std::uint32_t index) const
{
    const SStitch* stitch = getStitch(index);
    if (stitch == nullptr)
        return getLayerCount();
    if (stitch->layer < kSearchLayers)
        return stitch->layer;
    // 64 bits signed, so that a large index does not turn negative when compared with the layers'
    // signed bounds, both of which are inclusive.
    const auto wanted = static_cast<std::int64_t>(index);
    for (std::uint32_t i = kSearchLayers; i < mLayers.size(); ++i) {
        const CLayer& layer = *mLayers[i];
        if (layer.mStitchIdxFirst <= wanted && wanted <= layer.mStitchIdxLast)
            return i;
    }
    return getLayerCount();
}

void CEBYStitches::readFrom(SERI::IInputStreamer& streamer)
{
    SERI::ISerContext& sink = streamer.beginAttributes();
    // Read into a local list first; the loop below then hands the layers to mLayers, and the
    // destructor deletes them. Existing layers and stitches are kept, as the new ones are
    // appended.
    std::vector<CLayer*> layers;
    SERI::CComplexCollection<std::vector<CLayer*>> collection("Layers", &layers, &mFactory);
    sink.addCollection(collection);
    BTI::CByteArray bytes;
    SERI::CSimpleAttribute<BTI::CByteArray> records("Stitches", &bytes);
    sink.addSimpleAttribute(records);
    streamer.endAttributes();
    for (CLayer* layer : layers)
        mLayers.push_back(layer);
    // The division drops an incomplete record at the end: 20 bytes give 3 stitches and the last 2
    // bytes are ignored.
    const std::uint32_t count = bytes.getLength() / kStitchBytes;
    if (mStitches.capacity() < mStitches.size() + count)
        mStitches.reserve(mStitches.size() + count);
    for (std::uint32_t i = 0; i < count; ++i)
        mStitches.push_back(takeRecord(bytes.getData() + i * kStitchBytes));
}

void CEBYStitches::writeTo(SERI::IOutputStreamer& streamer)
{
    SERI::ISerContext& sink = streamer.beginAttributes();
    SERI::CComplexCollection<std::vector<CLayer*>> collection("Layers", &mLayers, &mFactory);
    sink.addCollection(collection);
    BTI::CByteArray bytes;
    if (!mStitches.empty()) {
        // 100 stitches take 600 bytes. A design without stitches skips this, but its empty array
        // is still written as an attribute.
        bytes.allocate(static_cast<std::uint32_t>(mStitches.size()) * kStitchBytes);
        for (std::size_t i = 0; i < mStitches.size(); ++i)
            putRecord(bytes.getData() + i * kStitchBytes, mStitches[i]);
    }
    SERI::CSimpleAttribute<BTI::CByteArray> records("Stitches", &bytes);
    sink.addSimpleAttribute(records);
    streamer.endAttributes();
}

} // namespace EBYI
