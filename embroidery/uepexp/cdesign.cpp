/*
 * Keeps one embroidery design as a singly linked chain of stop layers, which in turn hold chains
 * of stitch coordinates, and reads, edits, scales and recalculates it. Stitches come in through
 * readFrom(), which turns a stream of two-byte records into layers and opens a further linked
 * design when the stream starts one. Scaling is applied to the coordinates at once and also noted
 * in mScaleX and mScaleY; recalculate() then sends the unscaled stitches to a client, and the
 * progress callback stores the result back into the design. The two bounding boxes are caches in
 * which empty means "compute again", so code that changes coordinates has to clear or adjust them.
 * Thread colours and names travel separately as INF data, which is matched to the layers by order.
 */
#include "embroidery/uepexp/cdesign.h"

#include "embroidery/uepexp/cboxpointcollection.h"
#include "embroidery/uepexp/ccombineddesign.h"
#include "embroidery/uepexp/cfreemarkerpointcollection.h"
#include "embroidery/uepexp/cstitchcoordpool.h"
#include "embroidery/uepexp/cstitchiterator.h"
#include "embroidery/uepexp/cstoplayeriterator.h"
#include "embroidery/uepexp/cueprecalculatestitchdata.h"
#include "embroidery/uepexp/uepexptrace.h"
#include "messaging/msbi/crecalcstitchlist.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/tcsi/tcsiassert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace UEPExp {

namespace {

    // First byte that marks a control record. Read as a signed displacement it would be -128, so a
    // plain stitch can move from -127 to 127 in x.
    constexpr std::uint8_t kControl = 0x80;

    // Tells how the next record is to be read. In Normal it is a displacement or a control token;
    // in the other states a token has already announced it, so its bytes are data even if they
    // would look like a token. Run is the exception: it lasts over many records until a control
    // record ends it.
    enum class EState { Normal, ColorChange, Jump, Marker, LongJumpX, LongJumpY, Run };

    // False at the end of the stream; oddByte, when given, tells whether the
    // stream ended inside a record.
    bool readRecord(SERI::IInputStreamer& stream, std::int8_t& b0, std::int8_t& b1, bool* oddByte = nullptr)
    {
        // A record counts only when both bytes arrive. A single byte at the end of the stream
        // gives false as well, and oddByte lets the caller tell that apart from an end between two
        // records.
        char record[2] = { 0, 0 };
        const std::int32_t got = stream.readRaw(record, 2);
        if (oddByte != nullptr)
            *oddByte = got == 1;
        if (got != 2)
            return false;
        b0 = static_cast<std::int8_t>(record[0]);
        b1 = static_cast<std::int8_t>(record[1]);
        return true;
    }

    bool isControl(std::int8_t b0) { return static_cast<std::uint8_t>(b0) == kControl; }

    // High byte first: 0x01 0x2C gives 300.
    std::uint16_t readBE16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

    void putBE32(std::vector<std::uint8_t>& out, std::uint32_t v)
    {
        out.push_back(static_cast<std::uint8_t>(v >> 24));
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    }

    // Takes 32 bits but writes just the low 16, so 0x12345 goes out as 0x23 0x45. Callers have to
    // keep their values below 65536 if nothing may be lost.
    void putBE16(std::vector<std::uint8_t>& out, std::uint32_t v)
    {
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    }

    constexpr const char* kInvalidInf = "CDesign::setupThreadDataFromINFData: invalid inf-data format!";

} // namespace

// A failed allocation leaves the pointer null instead of throwing, which is why getCenterPoint()
// and transformWithHandles() test both collections before use.
CDesign::CDesign(OMThread* context)
    : mContext(context)
{
    mBoxPoints.reset(new (std::nothrow) CBoxPointCollection);
    mFreeMarkers.reset(new (std::nothrow) CFreeMarkerPointCollection);
}

CDesign::~CDesign()
{
    deleteLayers();
    releaseRecalculation();
}

// The client goes first, because requestRecalculation() handed it mProgress; deleting the callback
// earlier would leave the client with a dangling pointer. Both members end up null, so a second
// call does nothing and recalculate() can create them anew.
void CDesign::releaseRecalculation()
{
    if (mClient != nullptr)
        mClient->dispose();
    mClient = nullptr;
    delete mProgress;
    mProgress = nullptr;
}

void CDesign::CRecalculateStitchDataProgressCB::onProgress(std::int32_t percent)
{
    if (mUser != nullptr)
        mUser->onProgress(percent);
}

// Stores the result in the design before the user hears of it, so that a user who looks at the
// design from onDone() finds the new stitches.
void CDesign::CRecalculateStitchDataProgressCB::onDone(bool success)
{
    // The member is emptied before the call goes out. A second onDone() or a late onProgress()
    // then finds no user, and a user attached by a recalculate() started from within onDone() is
    // not wiped afterwards.
    UEPI::IUepProgressCB* user = mUser;
    mUser = nullptr;
    if (success && mClient != nullptr) {
        if (MSBI::CRecalcStitchList* result = mClient->takeResult()) {
            mDesign.storeRecalculatedResult(*result);
            result->release();
        } else {
            traceText(TCSI::eTraceError, "Could not store calculated stitches -> abort");
        }
    }
    if (user != nullptr)
        user->onDone(success);
}

// The head is cleared before the first delete, so the design does not point at a half-deleted
// chain. The successor has to be read before its layer is gone.
void CDesign::deleteLayers()
{
    CStopLayer* layer = mLayers;
    mLayers = nullptr;
    while (layer != nullptr) {
        CStopLayer* next = layer->getNextLayer();
        delete layer;
        layer = next;
    }
}

// Has to follow a change to coordinates or layers; getBoundingBox() otherwise goes on returning
// the old extent.
void CDesign::clearBoxes()
{
    mStitchedBox.clearBoundingBox();
    mFullBox.clearBoundingBox();
}

void CDesign::clear()
{
    deleteLayers();
    releaseRecalculation();
    clearBoxes();
    mScaleX = 1.0;
    mScaleY = 1.0;
}

// Answers from the cache and walks the layers just when the wanted box is empty. The stitched box
// and the full box are filled independently, so one can be current while the other still waits to
// be computed.
void CDesign::getBoundingBox(UEPI::CBoundingBox& box, bool stitchedOnly)
{
    UEPI::CBoundingBox& cached = stitchedOnly ? mStitchedBox : mFullBox;
    if (cached.isEmpty()) {
        bool first = true;
        for (CStopLayer* layer = mLayers; layer != nullptr; layer = layer->getNextLayer()) {
            UEPI::CBoundingBox layerBox;
            layer->getBoundingBox(layerBox, stitchedOnly);
            // The first layer's box replaces the cached one instead of being merged, so the extent
            // of an empty box does not enter the result.
            if (first)
                cached = layerBox;
            else
                cached.merge(layerBox);
            first = false;
        }
    }
    box = cached;
}

void CDesign::createStitchIterator(UEPI::CIteratorAccess<UEPI::IStitchIterator*>& access)
{
    access.assign(new (std::nothrow) CStitchIterator(mLayers));
}

void CDesign::createStopLayerIterator(UEPI::CIteratorAccess<UEPI::IStopLayerIterator*>& access)
{
    access.assign(new (std::nothrow) CStopLayerIterator(mLayers));
}

void CDesign::addRef() { incrementRef(); }

// A held design outlives its last reference. It is then deleted by unhold(), so the pointer must
// not be used after either call unless the caller still has a reference.
void CDesign::release()
{
    if (decrementRef() <= 0 && !isHeld())
        delete this;
}

void CDesign::unhold()
{
    setHeld(false);
    if (getRefCount() == 0)
        delete this;
}

std::int32_t CDesign::getLayerCount() const
{
    std::int32_t count = 0;
    for (CStopLayer* l = mLayers; l != nullptr; l = l->getNextLayer())
        ++count;
    return count;
}

// Counts down while walking, so index 0 is the head. A negative index, or one past the end, gives
// null: with two layers, index 2 runs off the chain and index -1 fails the final test.
CStopLayer* CDesign::getLayerAt(std::int32_t index) const
{
    CStopLayer* l = mLayers;
    for (; l != nullptr && index > 0; --index)
        l = l->getNextLayer();
    return index == 0 ? l : nullptr;
}

// Hands the whole chain to the caller, who now has to delete it. The design is left empty, with
// its boxes cleared to match.
CStopLayer* CDesign::takeLayers()
{
    CStopLayer* layers = mLayers;
    mLayers = nullptr;
    clearBoxes();
    return layers;
}

// The design takes over the layer together with whatever is already linked behind it, since just
// the link to its head is set.
void CDesign::appendLayer(CStopLayer* layer)
{
    if (mLayers == nullptr) {
        mLayers = layer;
        return;
    }
    CStopLayer* last = mLayers;
    while (last->getNextLayer() != nullptr)
        last = last->getNextLayer();
    last->setNextLayer(layer);
}

std::int32_t CDesign::getStitchCount()
{
    std::int32_t count = 0;
    for (CStopLayer* l = mLayers; l != nullptr; l = l->getNextLayer())
        count += l->getStitchCount();
    return count;
}

// Position of the first real stitch in iteration order: for jump, jump, stitch it is 2. Without a
// stitch the result is the number of coordinates the iterator yielded, so the caller cannot read
// it as a valid index then.
std::int32_t CDesign::getFirstStitchIndex()
{
    CStitchIterator it(mLayers);
    std::int32_t index = 0;
    for (UEPI::IStitchCoord* c = it.getNext(); c != nullptr && c->getType() != eStitch; c = it.getNext())
        ++index;
    return index;
}

UEPI::IStitchCoord* CDesign::getCenterPoint() { return mBoxPoints != nullptr ? mBoxPoints->getCenter() : nullptr; }

// Copies layers, scale, settings and name, and the container id unless a new one is wanted. The
// parent is not set here, whereas copyWithoutLayers() passes it on; transform() asserts a parent,
// so the caller has to link the copy first. An empty design gives null.
UEPI::IDesign* CDesign::clone(bool newId)
{
    // Coordinates come from a shared pool, so the room is checked before copying starts. The
    // reserve is a margin on top of the stitches the copy itself needs.
    if (CStitchCoordPool::getInstance().estimateFreeCount() < getStitchCount() + kCloneReserve)
        return nullptr;
    auto* copy = new (std::nothrow) CDesign(mContext);
    if (copy == nullptr)
        return nullptr;
    if (!newId)
        copy->setContainerId(getContainerId());
    copy->mScaleX = mScaleX;
    copy->mScaleY = mScaleY;
    copy->mSettings = mSettings;
    for (CStopLayer* l = mLayers; l != nullptr; l = l->getNextLayer()) {
        CStopLayer* layer = l->clone();
        if (layer == nullptr) {
            // A half-copied design is of no use: dropping the layers copied so far makes the test
            // after the loop delete the copy and return null.
            copy->deleteLayers();
            break;
        }
        copy->appendLayer(layer);
    }
    copy->m_name = m_name;
    if (copy->mLayers == nullptr) {
        delete copy;
        return nullptr;
    }
    return copy;
}

CDesign* CDesign::copyWithoutLayers() const
{
    auto* copy = new (std::nothrow) CDesign(mContext);
    if (copy == nullptr)
        return nullptr;
    copy->mScaleX = mScaleX;
    copy->mScaleY = mScaleY;
    copy->mSettings = mSettings;
    copy->m_name = m_name;
    copy->setParent(getParent());
    return copy;
}

void CDesign::prepareStitches()
{
    CStitchIterator it(mLayers);
    it.splitLongStitches(CStitchIterator::kStepLimit, true);
}

// Limits are inclusive, so a scale exactly on mMinScale or mMaxScale still passes without
// recalculation. Settings can demand one even at scale 1.
bool CDesign::needsRecalculation() const
{
    return mScaleX < mMinScale || mScaleX > mMaxScale || mScaleY < mMinScale || mScaleY > mMaxScale
        || mSettings.requiresRecalculation();
}

// Starts a recalculation and returns the handle to stop it, or null when none is needed or no
// thread context is set. In that null case the progress object is deleted here, so the caller must
// not touch it again after the call.
UEPI::IUepStopWorkCB* CDesign::recalculate(UEPI::IUepProgressCB* progress)
{
    if (!needsRecalculation() || mContext == nullptr) {
        delete progress;
        return nullptr;
    }
    if (mClient == nullptr)
        mClient = new CUepRecalculateStitchData(mContext);
    if (mProgress == nullptr)
        mProgress = new CRecalculateStitchDataProgressCB(*this);
    mProgress->attach(mClient, progress);
    // Back to the unscaled stitches; the scale goes with the request.
    const double scaleX = mScaleX;
    // transform() multiplies the scale members, so both values are kept aside and put back
    // afterwards. The stitches then lie unscaled while the members still hold the requested scale,
    // which storeRecalculatedStitches() needs to find the old start position.
    const double scaleY = mScaleY;
    UEPI::CTransformation unscale;
    unscale.scale(1.0 / scaleX, 1.0 / scaleY);
    transform(unscale);
    mScaleX = scaleX;
    mScaleY = scaleY;
    // transform() takes inserted stitches out just when its matrix is not the identity. A
    // recalculation caused by settings alone runs at scale 1, so they have to be removed here too
    // before the stitches are split for the request.
    CStitchIterator prepare(mLayers);
    prepare.removeInsertedStitches();
    prepare.splitLongStitches(CStitchIterator::kStepLimit, false);
    CStitchIterator stitches(mLayers);
    return mClient->requestRecalculation(
        stitches, static_cast<float>(scaleX), static_cast<float>(scaleY), mSettings, mProgress);
}

// Both passes share one iterator, and the first leaves it at the end. Without reset() the second
// pass would have nothing to walk.
void CDesign::refreshAutomaticTrims()
{
    CStitchIterator it(mLayers);
    it.markTrims(false);
    it.reset();
    it.markTrims(true);
}

// Reorders the layers so that equal threads come together, then merges neighbours. Returns false
// with the design untouched if the iterator offers no new order.
bool CDesign::groupStopLayersByThread(std::int32_t arg)
{
    CStopLayerIterator layers(mLayers);
    std::vector<std::int32_t> order;
    if (!layers.getRegroupedOrder(order, arg != 0))
        return false;
    // Inserted stitches and trim marks fit the old sequence of layers, so they go before relinking
    // and are created again at the end.
    CStitchIterator it(mLayers);
    it.removeInsertedStitches();
    it.markTrims(false);
    std::vector<CStopLayer*> byIndex;
    for (CStopLayer* l = mLayers; l != nullptr; l = l->getNextLayer())
        byIndex.push_back(l);
    // The first layer stays first.
    std::vector<CStopLayer*> ordered { byIndex.front() };
    // Index 0 is skipped because that layer is already in place. With layers A, B, C an order of
    // 2, 0, 1 gives A, C, B. The order has to name the other layers once each: a missing one would
    // fall out of the chain, a repeated one would tie it into a loop.
    for (std::int32_t index : order)
        if (index != 0)
            ordered.push_back(byIndex[static_cast<std::size_t>(index)]);
    for (std::size_t i = 0; i + 1 < ordered.size(); ++i)
        ordered[i]->setNextLayer(ordered[i + 1]);
    // The new last layer may still point to one that now comes before it; without this the chain
    // would become circular.
    ordered.back()->setNextLayer(nullptr);
    mLayers = ordered.front();
    mergeLayersOfSameThread();
    // The merge may have deleted layers, so a fresh iterator is used instead of one made before
    // it.
    CStitchIterator again(mLayers);
    again.splitLongStitches(CStitchIterator::kStepLimit, true);
    again.markTrims(true);
    clearBoxes();
    return true;
}

// Joins neighbouring layers with the same thread. After a merge l stays where it is and is
// compared with its new neighbour, so A, A, A, B shrinks to A, B in one walk.
void CDesign::mergeLayersOfSameThread()
{
    for (CStopLayer* l = mLayers; l != nullptr && l->getNextLayer() != nullptr;) {
        CStopLayer* next = l->getNextLayer();
        if (!l->hasSameThread(next)) {
            l = next;
            continue;
        }
        // There is no layer boundary at the join any longer, so a closing stitch becomes an
        // automatic trim to separate the two parts.
        CStitchCoord* last = l->getLastCoord();
        if (last != nullptr && last->getType() == eStitch)
            last->setType(eAutoTrim);
        if (last != nullptr)
            last->setNextCoord(next->getFirstCoord());
        else
            l->setFirstCoord(next->getFirstCoord());
        // The coordinates now belong to l. They are detached first so that deleting the emptied
        // layer cannot take them along.
        next->setFirstCoord(nullptr);
        l->setNextLayer(next->getNextLayer());
        delete next;
    }
    clearBoxes();
}

void CDesign::clearStartJump()
{
    if (mLayers != nullptr && mLayers->getFirstCoord() != nullptr)
        mLayers->getFirstCoord()->setType(eStitch);
}

void CDesign::setName(const char* name)
{
    if (name != nullptr)
        m_name = name;
}

// Puts a jump at the new start in front of the existing stitches. With a first stitch at (10, 10)
// and a start at (0, 0) the chain becomes jump (0, 0), stitch (10, 10) and so on. A start equal to
// the present one, or a failed copy, changes nothing.
void CDesign::setStartPoint(float x, float y)
{
    if (mLayers == nullptr || mLayers->getFirstCoord() == nullptr)
        return;
    CStitchCoord* first = mLayers->getFirstCoord();
    if (first->getX() == x && first->getY() == y)
        return;
    // The copy keeps the old position and type and goes in second place, while the original object
    // becomes the jump. The layer's head pointer therefore stays valid without being changed.
    CStitchCoord* copy = first->clone();
    if (copy == nullptr)
        return;
    copy->setNextCoord(first->getNextCoord());
    first->setNextCoord(copy);
    first->setPosition(x, y);
    first->setType(eJump);
    prepareStitches();
    clearBoxes();
}

void CDesign::setActiveContext(OMThread* context)
{
    if (context == mContext)
        return;
    mContext = context;
    // A client is bound to its thread: without one it goes.
    if (context == nullptr) {
        // The callback object is kept for later use but must let go of the client before that is
        // disposed.
        if (mProgress != nullptr)
            mProgress->attach(nullptr, nullptr);
        if (mClient != nullptr)
            mClient->dispose();
        mClient = nullptr;
    }
}

void CDesign::trace()
{
    char text[64];
    std::snprintf(text, sizeof text, "0x%08X Id:%.4d",
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this) & 0xFFFFFFFFU), getContainerId());
    for (CStopLayer* l = mLayers; l != nullptr; l = l->getNextLayer())
        std::snprintf(
            text, sizeof text, "0x%08X", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(l) & 0xFFFFFFFFU));
}

// Applies the transformation to the coordinates and keeps the boxes in step. Scales have to be
// positive; zero, negative or NaN values leave the design as it was. A pure shift takes the short
// way at the end, where inserted stitches stay valid because they move along.
void CDesign::transform(const UEPI::CTransformation& t)
{
    ZEL_ASSERT(t.scaleX > 0.0 && t.scaleY > 0.0 && getParent() != nullptr);
    if (!(t.scaleX > 0.0 && t.scaleY > 0.0))
        return;
    if (t.scaleX != 1.0 || t.scaleY != 1.0) {
        mScaleX *= t.scaleX;
        mScaleY *= t.scaleY;
    }
    // Compared as float, so rounding noise in the double matrix does not count: 1.000000001
    // becomes 1.0F and the call is treated as a shift.
    const bool identity = static_cast<float>(t.a) == 1.0F && static_cast<float>(t.b) == 0.0F
        && static_cast<float>(t.c) == 0.0F && static_cast<float>(t.d) == 1.0F;
    CStitchIterator it(mLayers);
    if (!identity) {
        // The neighbours' bridges and splits lead to where this design was.
        if (CCombinedDesign* parent = getParent() != nullptr ? getParent()->asCombinedDesign() : nullptr)
            parent->removeInsertedStitches();
        else
            it.removeInsertedStitches();
        // The stitched box is gathered anew during the walk, from kept stitches alone, while the
        // full box stays empty until getBoundingBox() asks for it.
        clearBoxes();
        bool first = true;
        for (CStopLayer* l = mLayers; l != nullptr; l = l->getNextLayer()) {
            for (CStitchCoord* c = l->getFirstCoord(); c != nullptr; c = c->getNextCoord()) {
                float x = c->getX();
                float y = c->getY();
                t.apply(x, y);
                c->setPosition(x, y);
                if (!c->isKept() || c->getType() != eStitch)
                    continue;
                const auto ix = static_cast<std::int32_t>(x);
                const auto iy = static_cast<std::int32_t>(y);
                if (first) {
                    // The first kept stitch sets all four limits. That is what allows the else-if
                    // tests below, since a later point cannot lie beyond both the minimum and the
                    // maximum.
                    mStitchedBox = { ix, ix, iy, iy };
                    first = false;
                    continue;
                }
                if (ix < mStitchedBox.minX)
                    mStitchedBox.minX = ix;
                else if (ix > mStitchedBox.maxX)
                    mStitchedBox.maxX = ix;
                if (iy > mStitchedBox.maxY)
                    mStitchedBox.maxY = iy;
                else if (iy < mStitchedBox.minY)
                    mStitchedBox.minY = iy;
            }
        }
        return;
    }
    const auto tx = static_cast<float>(t.tx);
    const auto ty = static_cast<float>(t.ty);
    for (CStopLayer* l = mLayers; l != nullptr; l = l->getNextLayer())
        for (CStitchCoord* c = l->getFirstCoord(); c != nullptr; c = c->getNextCoord())
            c->setPosition(c->getX() + tx, c->getY() + ty);
    const auto dx = static_cast<std::int32_t>(tx);
    const auto dy = static_cast<std::int32_t>(ty);
    // An empty box means "not computed" and has to stay that way; shifting it could make it look
    // like a real extent.
    if (!mStitchedBox.isEmpty())
        mStitchedBox.offset(dx, dy);
    if (!mFullBox.isEmpty())
        mFullBox.offset(dx, dy);
}

void CDesign::transformWithHandles(const UEPI::CTransformation& t)
{
    if (mBoxPoints != nullptr)
        mBoxPoints->transform(t);
    if (mFreeMarkers != nullptr)
        mFreeMarkers->transform(t);
    transform(t);
}

// Reads one design after another from the same stream until readStitches() returns null. x and y
// carry the needle position across, so a further design begins where the previous one ended.
void CDesign::readFrom(SERI::IInputStreamer& streamer)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    CDesign* design = this;
    while (design != nullptr)
        design = design->readStitches(streamer, x, y);
}

void CDesign::writeTo(SERI::IOutputStreamer&)
{
    // A single design is written through its combination.
    ZEL_ASSERT(false);
}

void CDesign::warnCutShort(const char* reader)
{
    const std::string file = mFileName.empty() ? std::string("the file") : mFileName;
    traceText(TCSI::eTraceWarning,
        std::string(reader) + ": " + file + " ends before its end record: " + std::to_string(getStitchCount())
            + " stitches read");
}

// Empties the stream after a failure and notes in mMissing how many whole records were not used. A
// single byte left at the end is not counted.
void CDesign::skipRemainingRecords(SERI::IInputStreamer& stream)
{
    std::int32_t count = 0;
    std::int8_t b0 = 0;
    std::int8_t b1 = 0;
    while (readRecord(stream, b0, b1))
        ++count;
    mMissing = count;
}

// Replaces the content with one design read from the stream. Returns the following design, already
// linked behind this one, when the stream starts another, otherwise null. Null also stands for a
// failure; the stitches read up to then stay in the design, and x and y hold the last position.
CDesign* CDesign::readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y)
{
    clear();
    auto* layer = new (std::nothrow) CStopLayer;
    if (layer == nullptr) {
        skipRemainingRecords(stream);
        return nullptr;
    }
    layer->setRed(255);
    layer->setGreen(30);
    layer->setBlue(150);
    mLayers = layer;
    auto* first = new CStitchCoord(static_cast<float>(x), static_cast<float>(y), eJump);
    if (first == nullptr) {
        skipRemainingRecords(stream);
        return nullptr;
    }
    layer->setFirstCoord(first);
    CStopLayer* previousLayer = nullptr;
    CStitchCoord* last = first;
    std::int32_t pointsInLayer = 1;
    // True once the current layer has a plain stitch. The Jump state uses it to decide whether
    // successive jumps may be folded into one.
    bool seenStitch = false;

    std::int8_t b0 = 0;
    std::int8_t b1 = 0;
    bool oddByte = false;
    bool havePending = readRecord(stream, b0, b1, &oddByte);
    // The start point is a jump unless the stream opens with a real movement. A control token or a
    // 0, 0 record leaves it a jump.
    if (havePending && !isControl(b0) && !(b0 == 0 && b1 == 0))
        first->setType(eStitch);

    EState state = EState::Normal;
    std::uint8_t runType = eRunA1;
    // A run token is written before each of its points, so a token the
    // stream ends on has lost its record.
    bool runHasPoint = false;
    std::int64_t px = x;
    std::int64_t py = y;
    // Saturating positions: a position beyond the limit is a format error.
    auto move = [&](std::int64_t dx, std::int64_t dy) {
        px += dx;
        py += dy;
        if (px > kPositionLimit || px < -kPositionLimit || py > kPositionLimit || py < -kPositionLimit) {
            px = px > kPositionLimit ? kPositionLimit : (px < -kPositionLimit ? -kPositionLimit : px);
            py = py > kPositionLimit ? kPositionLimit : (py < -kPositionLimit ? -kPositionLimit : py);
            return false;
        }
        return true;
    };
    // Adds a coordinate at the current position, so move() has to come first. It also keeps last
    // and pointsInLayer right, which the marker handling and the final clean-up rely on.
    auto append = [&](std::uint8_t type) {
        auto* c = new CStitchCoord(static_cast<float>(px), static_cast<float>(py), type);
        if (c == nullptr)
            return false;
        last->setNextCoord(c);
        last = c;
        ++pointsInLayer;
        return true;
    };
    // Common way out for errors: hands the position back, drops the cached boxes and consumes the
    // rest of the stream, so that no later design is read from the middle of a broken one.
    auto fail = [&]() {
        x = static_cast<std::int32_t>(px);
        y = static_cast<std::int32_t>(py);
        clearBoxes();
        skipRemainingRecords(stream);
        return nullptr;
    };
    auto outOfRange = [&]() {
        traceText(TCSI::eTraceWarning, "CDesign::readStitches: position out of range in EXP-Stream");
        return fail();
    };
    bool ended = false;
    while (!ended && havePending) {
        bool reprocess = false;
        switch (state) {
        case EState::Normal:
            if (!isControl(b0)) {
                if (!move(b0, b1))
                    return outOfRange();
                if (!append(eStitch))
                    return fail();
                seenStitch = true;
                break;
            }
            // The second byte selects the token: odd values from 1 to 15 change colour, even ones
            // from 2 to 14 announce a jump, and 0x10 or 0x81 ends the design. An unknown token is
            // reported and dropped, and reading goes on with the next record.
            switch (static_cast<std::uint8_t>(b1)) {
            case 1:
            case 3:
            case 5:
            case 7:
            case 9:
            case 11:
            case 13:
            case 15:
                state = EState::ColorChange;
                break;
            case 2:
            case 4:
            case 6:
            case 8:
            case 10:
            case 12:
            case 14:
                state = EState::Jump;
                break;
            case 0x10:
            case 0x81:
                ended = true;
                break;
            case 0x80:
                state = EState::Marker;
                break;
            case 0x82:
                state = EState::LongJumpX;
                break;
            case 0xA0:
                state = EState::Run;
                runType = eRunA0;
                runHasPoint = false;
                break;
            case 0xA1:
                state = EState::Run;
                runType = eRunA1;
                runHasPoint = false;
                break;
            default:
                traceText(TCSI::eTraceWarning, "Unknown Token in EXP-Stream");
                break;
            }
            break;
        // The record after the token is a movement, and the new layer opens with a jump to its
        // target.
        case EState::ColorChange: {
            state = EState::Normal;
            if (!move(b0, b1))
                return outOfRange();
            auto* next = new (std::nothrow) CStopLayer;
            auto* c = new CStitchCoord(static_cast<float>(px), static_cast<float>(py), eJump);
            if (next == nullptr || c == nullptr) {
                delete next;
                delete c;
                return fail();
            }
            // A stand-by colour is stepped from the previous layer so that neighbours differ: 255,
            // 30, 150 is followed by 60, 120, 230. INF data can replace it later.
            next->setRed(static_cast<std::uint8_t>((layer->getRed() + 60) % 255));
            next->setGreen(static_cast<std::uint8_t>((layer->getGreen() + 90) % 255));
            next->setBlue(static_cast<std::uint8_t>((layer->getBlue() + 80) % 255));
            next->setFirstCoord(c);
            layer->setNextLayer(next);
            previousLayer = layer;
            layer = next;
            last = c;
            pointsInLayer = 1;
            seenStitch = false;
            break;
        }
        case EState::Jump:
            state = EState::Normal;
            if (!move(b0, b1))
                return outOfRange();
            // Once the layer has a stitch, a jump right after a jump moves the earlier one instead
            // of adding a point. Jumps of (100, 0) and (50, 20) from the origin leave a single
            // jump to (150, 20).
            if (seenStitch && last->getType() == eJump)
                last->setPosition(static_cast<float>(px), static_cast<float>(py));
            else if (!append(eJump))
                return fail();
            break;
        case EState::Marker:
            state = EState::Normal;
            if (static_cast<std::uint8_t>(b0) == 0x07) {
                // This marker right after a colour change starts a new design: the layer just
                // opened holds nothing but its jump and is removed. With further points in the
                // layer the same marker is a trim, and at the very start of a design it adds
                // nothing.
                if (pointsInLayer == 1 && previousLayer != nullptr) {
                    previousLayer->setNextLayer(nullptr);
                    delete layer;
                    clearBoxes();
                    auto* next = new (std::nothrow) CDesign(mContext);
                    x = static_cast<std::int32_t>(px);
                    y = static_cast<std::int32_t>(py);
                    if (next == nullptr) {
                        skipRemainingRecords(stream);
                        return nullptr;
                    }
                    next->setParent(getParent());
                    next->setFileName(mFileName);
                    // The new design takes over the old successor before this one is linked to it;
                    // the other way round, the rest of the element list would be lost.
                    next->setNextElement(getNextElement());
                    setNextElement(next);
                    return next;
                }
                if (pointsInLayer != 1 && !append(eFileTrim))
                    return fail();
            } else if (static_cast<std::uint8_t>(b0) == 0x20) {
                if (!append(eMarker))
                    return fail();
            }
            break;
        case EState::LongJumpX:
            state = EState::LongJumpY;
            // Both bytes are signed, the first in steps of 256: 0x01 0x2C gives 300, but 0x01 0xC8
            // gives 256 - 56 = 200. The x record is followed by one for y, and the jump is added
            // after both.
            if (!move(std::int64_t { b0 } * 256 + b1, 0))
                return outOfRange();
            break;
        case EState::LongJumpY:
            state = EState::Normal;
            if (!move(0, std::int64_t { b0 } * 256 + b1))
                return outOfRange();
            if (!append(eJump))
                return fail();
            break;
        case EState::Run:
            if (isControl(b0)) {
                state = EState::Normal;
                // The control record ends the run but is itself a token. It is handled again in
                // Normal without reading on, or it would be swallowed.
                reprocess = true;
                break;
            }
            if (!move(b0, b1))
                return outOfRange();
            if (!append(runType))
                return fail();
            runHasPoint = true;
            break;
        }
        if (!reprocess && !ended)
            havePending = readRecord(stream, b0, b1, &oddByte);
    }
    x = static_cast<std::int32_t>(px);
    y = static_cast<std::int32_t>(py);
    // A closing jump leads to no stitch and is removed. If it is the layer's only point, the whole
    // layer goes, except when it is the design's sole layer, which stays so that the design has
    // one.
    if (last->getType() == eJump) {
        if (layer->getFirstCoord() == last) {
            if (previousLayer != nullptr) {
                previousLayer->setNextLayer(nullptr);
                delete layer;
            }
        } else {
            CStitchCoord* before = layer->getFirstCoord();
            // The chain has no backward links, so the predecessor is found from the front. The
            // walk is sure to meet last, because the case where it is the head was taken above.
            while (before->getNextCoord() != last)
                before = before->getNextCoord();
            before->setNextCoord(nullptr);
            delete last;
        }
    }
    // The end of the stream ends the design as its end token does; only a
    // record or a control sequence the stream stops inside is cut.
    const bool insideSequence = state != EState::Normal && (state != EState::Run || !runHasPoint);
    if (!ended && (oddByte || insideSequence))
        warnCutShort("CDesign");
    clearBoxes();
    return nullptr;
}

// The offsets have to fit a signed byte, because they are narrowed to that type here.
bool CDesign::storeRecalculatedResult(const MSBI::CRecalcStitchList& list)
{
    std::vector<CRecalculatedRecord> records;
    records.reserve(list.getStitches().size());
    for (const MSBI::CRecalcStitch& r : list.getStitches())
        records.push_back({ static_cast<std::int8_t>(r.x), static_cast<std::int8_t>(r.y), r.kind });
    return storeRecalculatedStitches(records);
}

// Rebuilds the coordinates from relative records while the layers keep their thread data.
// Afterwards the design is moved so that it starts where the old one did.
bool CDesign::storeRecalculatedStitches(const std::vector<CRecalculatedRecord>& records)
{
    CStitchCoord* oldFirst = mLayers != nullptr ? mLayers->getFirstCoord() : nullptr;
    // The stitches lie unscaled at this point, so the old start is multiplied by the scale to get
    // its place in the scaled design: 50 at scale 2 gives 100. This has to happen before the
    // members are set to 1.
    const float noteX = oldFirst != nullptr ? static_cast<float>(oldFirst->getX() * mScaleX) : 0.0F;
    const float noteY = oldFirst != nullptr ? static_cast<float>(oldFirst->getY() * mScaleY) : 0.0F;
    CStitchIterator first(mLayers);
    UEPI::IStitchCoord* firstYielded = first.getNext();
    const std::uint8_t noteType = firstYielded != nullptr ? firstYielded->getType() : std::uint8_t { eJump };
    mScaleX = 1.0;
    mScaleY = 1.0;
    mSettings.applied = true;
    // The present coordinates are freed before new ones are made, so they count as room: 100 free
    // and 500 in use can take 600 records. Testing first keeps the old stitches if the result does
    // not fit. 64 bits keep the sum from overflowing.
    const std::int64_t room
        = std::int64_t { CStitchCoordPool::getInstance().estimateFreeCount() } + std::int64_t { getStitchCount() };
    if (records.empty() || static_cast<std::int64_t>(records.size()) > room || mLayers == nullptr) {
        traceText(TCSI::eTraceError, "Could not store calculated stitches -> abort");
        return false;
    }
    for (CStopLayer* l = mLayers; l != nullptr; l = l->getNextLayer())
        l->deleteCoords();
    // The records are movements, so the point they start from has no record of its own; its type
    // is taken from what the first movement is.
    const std::uint8_t startType
        = records[0].type == eJump ? eJump : (records[0].type == eAutoTrim ? eConnection : eStitch);
    CStopLayer* layer = mLayers;
    CStitchCoord* last = new CStitchCoord(0.0F, 0.0F, startType);
    if (last == nullptr)
        return false;
    layer->setFirstCoord(last);
    std::int64_t px = 0;
    std::int64_t py = 0;
    for (const CRecalculatedRecord& r : records) {
        // Offsets add up across colour changes. After (5, 0) and (5, 0), a colour change with (0,
        // 3) opens the next layer with a jump at (10, 3). If there are more changes than layers,
        // the loop stops.
        px += r.dx;
        py += r.dy;
        const auto fx = static_cast<float>(px);
        const auto fy = static_cast<float>(py);
        if (r.type == eColorChange) {
            layer = layer->getNextLayer();
            if (layer == nullptr)
                break;
            last = new CStitchCoord(fx, fy, eJump);
            if (last == nullptr)
                break;
            layer->setFirstCoord(last);
            continue;
        }
        auto* c = new CStitchCoord(fx, fy, r.type == eJump ? eJump : eStitch);
        if (c == nullptr)
            break;
        last->setNextCoord(c);
        last = c;
    }
    // After an early stop the running position can lie beyond the last point made; one more point
    // brings the chain up to it.
    if (last != nullptr && (last->getX() != static_cast<float>(px) || last->getY() != static_cast<float>(py))) {
        auto* c = new CStitchCoord(static_cast<float>(px), static_cast<float>(py), last->getType());
        if (c != nullptr)
            last->setNextCoord(c);
    }
    CStitchIterator again(mLayers);
    UEPI::IStitchCoord* yielded = again.getNext();
    CStitchCoord* newFirst = again.getPreviousCoord();
    if (yielded != nullptr && newFirst != nullptr) {
        newFirst->setType(noteType);
        UEPI::CTransformation shift;
        // The new chain was built from (0, 0), so it is shifted by the distance between the old
        // start and its own first point. With no matrix change in it, transform() moves the
        // stitches without removing inserted ones.
        shift.tx = noteX - newFirst->getX();
        shift.ty = noteY - newFirst->getY();
        // The parent must be a combined design.
        ZEL_ASSERT(getParent() != nullptr && getParent()->asCombinedDesign() != nullptr);
        transformWithHandles(shift);
    }
    clearBoxes();
    return true;
}

// Trims the front of the first layer and the tail of the last one, so jump, jump, stitch, stitch,
// jump becomes stitch, stitch. Layers in between are left alone, and a layer without a real point
// keeps its coordinates instead of being emptied.
void CDesign::stripLeadingAndTrailingNonStitches()
{
    auto real
        = [](const CStitchCoord* c) { return c->isKept() && c->getType() != eJump && c->getType() != eConnection; };
    if (mLayers != nullptr) {
        CStitchCoord* c = mLayers->getFirstCoord();
        CStitchCoord* firstReal = c;
        while (firstReal != nullptr && !real(firstReal))
            firstReal = firstReal->getNextCoord();
        if (firstReal != nullptr) {
            while (c != firstReal) {
                CStitchCoord* next = c->getNextCoord();
                delete c;
                c = next;
            }
            mLayers->setFirstCoord(firstReal);
        }
    }
    CStopLayer* lastLayer = mLayers;
    while (lastLayer != nullptr && lastLayer->getNextLayer() != nullptr)
        lastLayer = lastLayer->getNextLayer();
    if (lastLayer != nullptr) {
        CStitchCoord* lastReal = nullptr;
        for (CStitchCoord* c = lastLayer->getFirstCoord(); c != nullptr; c = c->getNextCoord())
            if (real(c))
                lastReal = c;
        if (lastReal != nullptr) {
            CStitchCoord* c = lastReal->getNextCoord();
            lastReal->setNextCoord(nullptr);
            while (c != nullptr) {
                CStitchCoord* next = c->getNextCoord();
                delete c;
                c = next;
            }
        }
    }
    clearBoxes();
}

// Dissolves layers without needle stitches but keeps their coordinates, which join the previous
// kept layer or, if there is none, the front of the next one. If A and C of A, B, C, D have none,
// A's points lead B, C's points follow it, and B, D remain. A design has at least one layer left,
// even if no layer has stitches.
void CDesign::removeStopLayersWithoutStitches()
{
    if (mLayers == nullptr || mLayers->getNextLayer() == nullptr)
        return;
    CStopLayer* kept = nullptr;
    CStopLayer* layer = mLayers;
    while (layer != nullptr) {
        CStopLayer* next = layer->getNextLayer();
        if (layer->hasNeedleStitch()) {
            kept = layer;
            layer = next;
            continue;
        }
        if (kept != nullptr) {
            kept->append(layer->getFirstCoord());
            kept->setNextLayer(next);
        } else if (next != nullptr) {
            CStitchCoord* tail = layer->getLastCoord();
            if (tail != nullptr) {
                // Links the whole chain in front of the next layer's points, so the movement order
                // is kept. If that layer has no needle stitch either, the collected points are
                // passed on in the next round.
                tail->setNextCoord(next->getFirstCoord());
                next->setFirstCoord(layer->getFirstCoord());
            }
            mLayers = next;
        } else {
            break;
        }
        // The coordinates have a new owner, so the layer must not hold them when it is deleted.
        layer->setFirstCoord(nullptr);
        delete layer;
        layer = next;
    }
    clearBoxes();
}

bool CDesign::setupThreadDataFromINFData(const std::uint8_t* data, std::size_t size)
{
    CStopLayerIterator layers(mLayers);
    return setupThreadDataFromINFData(layers, data, size);
}

// Gives the records to the layers in order: length (2 bytes), number (2), red, green, blue, thread
// number (2), then brand and colour name, both ending in a zero byte. Surplus layers keep what
// they had. On false, layers handled before the bad record have already been changed.
bool CDesign::setupThreadDataFromINFData(CStopLayerIterator& layers, const std::uint8_t* data, std::size_t size)
{
    // The smallest usable input is a 16-byte header and one record of 11 bytes, 9 fixed and two
    // terminators, which makes 27.
    if (data == nullptr || size <= 26) {
        traceText(TCSI::eTraceWarning, kInvalidInf);
        return false;
    }
    if (std::memcmp(data, "inf", 3) == 0) {
        data += 3;
        size -= 3;
    }
    if (size < 16) {
        traceText(TCSI::eTraceWarning, kInvalidInf);
        return false;
    }
    const std::uint32_t records = data[15];
    // The header tells where the records start, counted from byte 8: the value 8, as
    // createINFData() writes it, leads to 16.
    std::size_t pos = 8 + std::size_t { data[7] };
    layers.reset();
    auto* layer = static_cast<CStopLayer*>(layers.getCurrent());
    std::uint32_t read = 0;
    while (read < records && layer != nullptr && pos < size && size - pos >= 6) {
        const std::size_t left = size - pos;
        const std::uint8_t* r = data + pos;
        const std::size_t length = readBE16(r);
        // With at least 9 bytes, all inside the data, the fixed fields can be read without further
        // tests and length - 9 below cannot wrap around.
        if (length < 9 || length > left) {
            traceText(TCSI::eTraceWarning, kInvalidInf);
            return false;
        }
        const auto* brandEnd = static_cast<const std::uint8_t*>(std::memchr(r + 9, 0, length - 9));
        const std::uint8_t* nameStart = brandEnd != nullptr ? brandEnd + 1 : nullptr;
        const auto* nameEnd = nameStart != nullptr ? static_cast<const std::uint8_t*>(
                                  std::memchr(nameStart, 0, static_cast<std::size_t>(r + length - nameStart)))
                                                   : nullptr;
        // Both terminators have to lie within the record. A missing brand terminator also ends
        // here, since the name is then not searched at all.
        if (nameEnd == nullptr) {
            traceText(TCSI::eTraceWarning, kInvalidInf);
            return false;
        }
        // Done before the brand test, so that a skipped record still counts and the loop moves on.
        // The layer does not advance in that case: the next record goes to the same one.
        ++read;
        pos += length;
        const auto brandLength = static_cast<std::size_t>(brandEnd - (r + 9));
        if (brandLength < 1 || brandLength > 79)
            continue;
        layer->setRed(r[4]);
        layer->setGreen(r[5]);
        layer->setBlue(r[6]);
        char code[16];
        std::snprintf(code, sizeof code, "%d", static_cast<int>(readBE16(r + 7)));
        layer->setCode(code);
        layer->setBrand(std::string(reinterpret_cast<const char*>(r + 9), brandLength).c_str());
        const auto nameLength = static_cast<std::size_t>(nameEnd - nameStart);
        // An empty or overlong colour name leaves the layer's present name, while colour, code and
        // brand are still taken over.
        if (nameLength >= 1 && nameLength <= 499)
            layer->setColorName(std::string(reinterpret_cast<const char*>(nameStart), nameLength).c_str());
        layers.getNext();
        layer = static_cast<CStopLayer*>(layers.getCurrent());
    }
    return true;
}

std::vector<std::uint8_t> CDesign::createINFData(const CStopLayer* firstLayer)
{
    CStopLayerIterator layers(const_cast<CStopLayer*>(firstLayer));
    return createINFData(layers);
}

// Writes the layout that setupThreadDataFromINFData() reads, without the optional "inf" prefix.
// Records are numbered from 1 in iteration order, and that order is what ties them to the layers
// later.
std::vector<std::uint8_t> CDesign::createINFData(CStopLayerIterator& walk)
{
    std::vector<const CStopLayer*> layers;
    walk.reset();
    for (UEPI::IStopLayer* l = walk.getNext(); l != nullptr; l = walk.getNext())
        layers.push_back(static_cast<const CStopLayer*>(l));
    std::vector<std::uint8_t> out;
    const auto count = static_cast<std::uint32_t>(layers.size());
    putBE32(out, 1);
    putBE32(out, 8);
    // Holds the place of a length that is known at the end; its low two bytes are filled in below.
    putBE32(out, 0);
    putBE32(out, count & 0xFF);
    std::uint32_t number = 1;
    for (const CStopLayer* l : layers) {
        const std::string brand = l->getBrand();
        const std::string name = l->getColorName();
        // The length covers the whole record, including its own two bytes and both terminators:
        // brand "AB" and name "Red" give 9 + 2 + 1 + 3 + 1 = 16.
        putBE16(out, static_cast<std::uint32_t>(9 + brand.size() + 1 + name.size() + 1));
        putBE16(out, number);
        out.push_back(l->getRed());
        out.push_back(l->getGreen());
        out.push_back(l->getBlue());
        int thread = 0;
        // Codes are text in the layer but a number in the record. Leading digits are enough, so
        // "1234x" gives 1234, and a code that starts with a letter gives 0.
        if (std::sscanf(l->getCode(), "%d", &thread) != 1)
            thread = 0;
        putBE16(out, static_cast<std::uint32_t>(thread));
        out.insert(out.end(), brand.begin(), brand.end());
        out.push_back(0);
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        ++number;
    }
    // Counts the bytes after the first eight. One 16-byte record makes 32 bytes in total, so 24 is
    // stored. The header alone has 16 bytes, so the subtraction cannot go below zero.
    const auto after = static_cast<std::uint32_t>(out.size() - 8);
    out[10] = static_cast<std::uint8_t>(after >> 8);
    out[11] = static_cast<std::uint8_t>(after);
    return out;
}

} // namespace UEPExp
