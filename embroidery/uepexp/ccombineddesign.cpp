/*
 * A combination keeps its elements, single designs or further combinations, as a singly linked
 * list starting at mFirst, and applies each design operation to that list. Whole-combination work
 * such as splitting stitches, marking trims and writing runs over the leaf designs found by
 * walking into nested combinations. Editing methods relink the list, hand over hold and parent,
 * and mostly prepare stitches and then mark trims again, because neighbours have changed. Loading
 * reads a file into a temporary nested combination before anything joins the list. Recalculation
 * gathers the requests of all leaf designs in one bus message and reports them through one shared
 * progress object.
 */
#include "embroidery/uepexp/ccombineddesign.h"

#include "embroidery/uepexp/cboxpointcollection.h"
#include "embroidery/uepexp/cdesign.h"
#include "embroidery/uepexp/cdesigniterator.h"
#include "embroidery/uepexp/cdesignoptimizer.h"
#include "embroidery/uepexp/cdstdesign.h"
#include "embroidery/uepexp/cjefdesign.h"
#include "embroidery/uepexp/cpcsdesign.h"
#include "embroidery/uepexp/cpesdesign.h"
#include "embroidery/uepexp/csewdesign.h"
#include "embroidery/uepexp/cxxxdesign.h"
#include "embroidery/uepexp/cfreemarkerpointcollection.h"
#include "embroidery/uepexp/cletteringdesign.h"
#include "embroidery/uepexp/cstitchcoordpool.h"
#include "embroidery/uepexp/cstitchiterator.h"
#include "embroidery/uepexp/cstoplayeriterator.h"
#include "embroidery/uepexp/cueprecalculatestitchdata.h"
#include "embroidery/uepexp/uepexptrace.h"
#include "frame/bti/cbytearray.h"
#include "frame/bti/numerichelpers.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdata.h"
#include "messaging/msbi/imsgbus.h"
#include "messaging/msbi/imsgbusmgr.h"
#include "oxf/OMOSFactory.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "persistence/pcc/ccatalognode.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace UEPExp {

namespace {

    constexpr PARI::PARAM_ID kColorInformationId = 79;
    constexpr PARI::PARAM_ID kMinTrimDistanceId = 778;
    constexpr PARI::PARAM_ID kSupportedCharactersId = 145;

    // The leaf designs of a combination in stitching order.
    std::vector<CDesign*> leafDesigns(CCombinedDesign& combination)
    {
        // The result is a snapshot, so callers such as flatten() can relink or release elements
        // while going through it. Containers that are not single designs are walked into but not
        // collected.
        std::vector<CDesign*> leaves;
        for (CDesignContainer* c = CDesignContainer::firstLeafFrom(combination.getFirstElement(), &combination);
             c != nullptr; c = c->getNextInWalk(&combination))
            if (CDesign* design = c->asDesign())
                leaves.push_back(design);
        return leaves;
    }

    // The trim distance in 0.1 mm, or -1 when the parameter cannot be read.
    std::int32_t readTrimDistance()
    {
        double distance = 0.0;
        // A distance of 2.5 gives 25. A failed read and a product that does not convert to an
        // integer both give -1, which recalculate() takes as no distance known.
        std::int32_t tenths = -1;
        if (!PARI::getDoubleParameterValue(kMinTrimDistanceId, distance, &getTraceArea())
            || !BTI::toInt32(distance * 10.0, tenths))
            return -1;
        return tenths;
    }

    bool endsWith(const std::string& lowerName, const char* extension)
    {
        const std::size_t at = lowerName.find(extension);
        return at != std::string::npos && at + std::strlen(extension) == lowerName.size();
    }

    // Gives every reader class the same function pointer type, so that the classes can stand in
    // one table. A failed allocation comes back as null.
    template <class TReader> CDesign* makeReader(OMThread* context) { return new (std::nothrow) TReader(context); }

    struct CReaderChoice {
        const char* extension;
        CDesign* (*make)(OMThread*);
    };

    // Tried in this order.
    constexpr CReaderChoice kReaders[] = {
        { ".dst", makeReader<CDSTDesign> },
        { ".pes", makeReader<CPESDesign> },
        { ".pec", makeReader<CPECDesign> },
        { ".jef", makeReader<CJEFDesign> },
        { ".pcs", makeReader<CPCSDesign> },
        { ".sew", makeReader<CSEWDesign> },
        { ".xxx", makeReader<CXXXDesign> },
        { ".exp", makeReader<CDesign> },
    };

    // The reader of a file by its lower-cased name; null for any other name.
    CDesign* createReader(const std::string& lowerName, OMThread* context)
    {
        // The first matching entry decides, and a null from its allocation is returned as it is,
        // without trying later entries. An empty name matches no entry.
        for (const CReaderChoice& choice : kReaders)
            if (endsWith(lowerName, choice.extension))
                return choice.make(context);
        return nullptr;
    }

    void writeBytes(SERI::IOutputStreamer& writer, std::initializer_list<std::uint8_t> bytes)
    {
        for (std::uint8_t b : bytes)
            writer.writeChar(static_cast<char>(b));
    }

    void writeText(SERI::IOutputStreamer& writer, const std::string& text)
    {
        for (char c : text)
            writer.writeChar(c);
    }

    template <class... TArgs> std::string format(const char* pattern, TArgs... args)
    {
        // Output is cut at 255 characters. Longer texts, such as the point lists in writeSvg(),
        // are therefore put together from several short calls.
        char text[256];
        std::snprintf(text, sizeof text, pattern, args...);
        return text;
    }

    bool isRealStitch(const CStitchCoord* c)
    {
        // Jumps and connections move without sewing, so writeSvg() leaves them out of its lines. A
        // kept trim coordinate passes this test and is still drawn as the end of its line.
        return c->isKept() && c->getType() != eJump && c->getType() != eConnection;
    }

    CStitchCoord* lastCoordOf(CDesign* design)
    {
        CStopLayer* layer = design->getFirstStopLayer();
        CStitchCoord* last = nullptr;
        // All layers are visited because the last ones may be empty; the last coordinate seen in a
        // non-empty layer wins. Null means that the design has no coordinates at all.
        for (; layer != nullptr; layer = layer->getNextLayer())
            if (CStitchCoord* c = layer->getLastCoord())
                last = c;
        return last;
    }

    CStitchCoord* firstCoordOf(CDesign* design)
    {
        // Leading empty layers are skipped. Null tells writeStream() that the design has nothing
        // to write.
        for (CStopLayer* layer = design->getFirstStopLayer(); layer != nullptr; layer = layer->getNextLayer())
            if (layer->getFirstCoord() != nullptr)
                return layer->getFirstCoord();
        return nullptr;
    }

} // namespace

void holdElement(CDesignContainer* element)
{
    // The hold is what keeps an element alive while it is in a list, independent of its reference
    // count. Both kinds of element have their own hold, hence the two branches.
    if (CDesign* design = element->asDesign())
        design->hold();
    else if (CCombinedDesign* combination = element->asCombinedDesign())
        combination->hold();
}

void unholdElement(CDesignContainer* element)
{
    // May delete the element, so callers must have unlinked it and read its successor before.
    if (CDesign* design = element->asDesign())
        design->unhold();
    else if (CCombinedDesign* combination = element->asCombinedDesign())
        combination->unhold();
}

// ---- progress of a recalculation

void CCombinedDesign::CRecalculateStitchDataProgressCB::onProgress(std::int32_t percent)
{
    // Each design gets an equal share of the range. With 4 designs, 3 still open and the current
    // one at 50 percent, the share is 25 and the value 1 * 25 + 50 * 25 / 100 = 37.5, reported as
    // 37.
    ZEL_ASSERT(mTotal > 0 && mRemaining > 0);
    if (mTotal <= 0 || mRemaining <= 0 || mUser == nullptr)
        return;
    const float share = 100.0F / static_cast<float>(mTotal);
    const float value = static_cast<float>(mTotal - mRemaining) * share + static_cast<float>(percent) * share / 100.0F;
    mUser->onProgress(static_cast<std::int32_t>(value));
}

void CCombinedDesign::CRecalculateStitchDataProgressCB::onDone(bool success)
{
    ZEL_ASSERT(mRemaining > 0);
    if (mRemaining <= 0)
        return;
    // Every design counted in mTotal must report exactly once. One failure marks the whole run as
    // failed, but the user hears of it only when the last design is done.
    --mRemaining;
    if (!success)
        mSuccess = false;
    if (mRemaining > 0)
        return;
    if (mUser != nullptr) {
        mUser->onDone(mSuccess);
        if (OMOSFactory* factory = OMOSFactory::instance())
            factory->delayCurrentThread(kDoneDelayMs);
    }
    // The object ends its own life after the last report, so it must come from new, and nobody may
    // touch it once all designs have reported.
    delete this;
}

// ---- life cycle and the element list

CCombinedDesign::CCombinedDesign(OMThread* context)
    : mContext(context)
{
    // Either collection may be null after a failed allocation, which is why getCenterPoint() tests
    // for it.
    mBoxPoints.reset(new (std::nothrow) CBoxPointCollection);
    mFreeMarkers.reset(new (std::nothrow) CFreeMarkerPointCollection);
}

CCombinedDesign::~CCombinedDesign()
{
    releaseElements();
    mPending.clear();
}

void CCombinedDesign::releaseElements()
{
    CDesignContainer* c = mFirst;
    // The list is emptied first and each successor is read before the hold is dropped, because
    // unholdElement() may delete the element. Elements that outside references keep alive are left
    // without successor and parent, so they do not point back into this combination.
    mFirst = nullptr;
    while (c != nullptr) {
        CDesignContainer* next = c->getNextElement();
        c->setNextElement(nullptr);
        c->setParent(nullptr);
        unholdElement(c);
        c = next;
    }
}

void CCombinedDesign::clear() { releaseElements(); }

void CCombinedDesign::addRef() { incrementRef(); }

void CCombinedDesign::release()
{
    // A combination lives as long as it is referenced or held by a parent list. Whichever of
    // release() and unhold() ends the last of the two deletes it.
    if (decrementRef() <= 0 && !isHeld())
        delete this;
}

void CCombinedDesign::unhold()
{
    setHeld(false);
    // With references left the object stays, and the last release() deletes it. The object must
    // not be used after this call unless the caller owns a reference.
    if (getRefCount() == 0)
        delete this;
}

std::int32_t CCombinedDesign::getElementCount() const
{
    std::int32_t count = 0;
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement())
        ++count;
    return count;
}

CDesignContainer* CCombinedDesign::findElement(std::int32_t id, CDesignContainer** before) const
{
    // Looks at direct elements only; designs inside nested combinations are not found. For the
    // first element, before is set to null. When nothing is found, before is not written, so
    // callers must set it to null themselves.
    CDesignContainer* previous = nullptr;
    for (CDesignContainer* c = mFirst; c != nullptr; previous = c, c = c->getNextElement()) {
        if (c->getContainerId() == id) {
            if (before != nullptr)
                *before = previous;
            return c;
        }
    }
    return nullptr;
}

void CCombinedDesign::insertElement(CDesignContainer* element, std::int32_t id)
{
    if (element == nullptr)
        return;
    // The argument may be the head of a chain. Every link of it gets this parent and a hold, and
    // the tail is remembered so that the chain goes in as one piece.
    CDesignContainer* tail = element;
    for (CDesignContainer* c = element; c != nullptr; c = c->getNextElement()) {
        c->setParent(this);
        holdElement(c);
        tail = c;
    }
    // For a list 1, 2, 3 and a chain 7, 8: id -1 gives 7, 8, 1, 2, 3; id 2 gives 1, 2, 7, 8, 3; id
    // 0 or an id not in the list gives 1, 2, 3, 7, 8. An empty list simply takes the chain.
    if (id < 0 || mFirst == nullptr) {
        tail->setNextElement(mFirst);
        mFirst = element;
        return;
    }
    CDesignContainer* after = id > 0 ? findElement(id) : nullptr;
    if (after == nullptr) {
        after = mFirst;
        while (after->getNextElement() != nullptr)
            after = after->getNextElement();
    }
    // The tail must take over the old successor before the link to it is overwritten, or the rest
    // of the list would be lost.
    tail->setNextElement(after->getNextElement());
    after->setNextElement(element);
}

bool CCombinedDesign::unlinkElement(CDesignContainer* element)
{
    // Only the links change: parent and hold stay as they are. removeDesign() clears both
    // afterwards, while flatten() relies on the hold surviving because it puts the design back in.
    CDesignContainer* previous = nullptr;
    for (CDesignContainer* c = mFirst; c != nullptr; previous = c, c = c->getNextElement()) {
        if (c != element)
            continue;
        if (previous != nullptr)
            previous->setNextElement(c->getNextElement());
        else
            mFirst = c->getNextElement();
        c->setNextElement(nullptr);
        return true;
    }
    return false;
}

// ---- the design operations over all elements

void CCombinedDesign::getBoundingBox(UEPI::CBoundingBox& box, bool stitchedOnly)
{
    box.clearBoundingBox();
    // The first element's box is copied rather than merged, so that the cleared start value has no
    // influence on the result. An empty combination yields the cleared box.
    bool first = true;
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement()) {
        UEPI::CBoundingBox element;
        c->asIDesign()->getBoundingBox(element, stitchedOnly);
        if (first)
            box = element;
        else
            box.merge(element);
        first = false;
    }
}

void CCombinedDesign::createStitchIterator(UEPI::CIteratorAccess<UEPI::IStitchIterator*>& access)
{
    // The iterator runs over the leaf designs below this combination, nested ones included. If the
    // allocation fails, the access object ends up with null.
    access.assign(new (std::nothrow) CStitchIterator(firstLeafFrom(mFirst, this), this));
}

void CCombinedDesign::createStopLayerIterator(UEPI::CIteratorAccess<UEPI::IStopLayerIterator*>& access)
{
    access.assign(new (std::nothrow) CStopLayerIterator(firstLeafFrom(mFirst, this), this));
}

void CCombinedDesign::createDesignIterator(UEPI::CIteratorAccess<UEPI::IDesignIterator*>& access)
{
    access.assign(new (std::nothrow) CIDesignIterator(mFirst));
}

void CCombinedDesign::setRecalculationSettings(const UEPI::CRecalculationSettings& settings)
{
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement())
        c->asIDesign()->setRecalculationSettings(settings);
}

std::int32_t CCombinedDesign::getFirstStitchIndex()
{
    return mFirst != nullptr ? mFirst->asIDesign()->getFirstStitchIndex() : 0;
}

UEPI::IStitchCoord* CCombinedDesign::getCenterPoint()
{
    // The centre comes from the box handles of the combination itself, not from those of an
    // element.
    return mBoxPoints != nullptr ? mBoxPoints->getCenter() : nullptr;
}

std::int32_t CCombinedDesign::getDesignCount()
{
    std::int32_t count = 0;
    // Counts recursively, so a nested combination adds the number of its own designs instead of
    // one.
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement())
        count += c->asIDesign()->getDesignCount();
    return count;
}

std::int32_t CCombinedDesign::getStitchCount()
{
    std::int32_t count = 0;
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement())
        count += c->asIDesign()->getStitchCount();
    return count;
}

void CCombinedDesign::reservedHook(std::int32_t a, std::int32_t b)
{
    if (mFirst != nullptr)
        mFirst->asIDesign()->reservedHook(a, b);
}

void CCombinedDesign::prepareStitches()
{
    // One iterator covers all leaf designs, so designs inside nested combinations are split with
    // the same step limit as direct elements.
    CStitchIterator it(firstLeafFrom(mFirst, this), this);
    it.splitLongStitches(CStitchIterator::kStepLimit, true);
}

void CCombinedDesign::removeInsertedStitches()
{
    CStitchIterator it(firstLeafFrom(mFirst, this), this);
    it.removeInsertedStitches();
}

void CCombinedDesign::purgeAndPrepare()
{
    // The stitches inserted earlier must go first. Otherwise the new splitting would start from
    // the results of the old one instead of from the design's own stitches.
    removeInsertedStitches();
    prepareStitches();
}

void CCombinedDesign::markTrimsOverAll()
{
    // Goes through the combination as a whole rather than element by element. The editing methods
    // call it after prepareStitches(), so that the marks are set on the final sequence of
    // stitches.
    CStitchIterator it(firstLeafFrom(mFirst, this), this);
    it.markTrims(true);
}

std::int32_t CCombinedDesign::getMissingStitchCount() const
{
    std::int32_t missing = 0;
    // Negative counts are taken as zero, so that one element cannot hide the shortage of another:
    // -1 and 5 give 5, not 4.
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement())
        missing += std::max(0, c->asIDesign()->getMissingStitchCount());
    return missing;
}

bool CCombinedDesign::needsRecalculation() const
{
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement())
        if (c->asIDesign()->needsRecalculation())
            return true;
    return false;
}

void CCombinedDesign::refreshAutomaticTrims()
{
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement())
        c->asIDesign()->refreshAutomaticTrims();
}

void CCombinedDesign::stripLeadingAndTrailingNonStitches()
{
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement())
        c->stripLeadingAndTrailingNonStitches();
}

void CCombinedDesign::removeStopLayersWithoutStitches()
{
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement())
        c->removeStopLayersWithoutStitches();
}

CDesign* CCombinedDesign::getFirstLeafDesign()
{
    // Walks down through nested combinations. The result is null when there is no leaf at all,
    // even if empty nested combinations are present.
    CDesignContainer* leaf = firstLeafFrom(mFirst, this);
    return leaf != nullptr ? leaf->asDesign() : nullptr;
}

bool CCombinedDesign::groupStopLayersByThread(std::int32_t arg)
{
    // Grouping needs all layers in one design, so the combination is flattened first. This cannot
    // be undone and happens even when the grouping itself then returns false. An empty combination
    // returns false.
    UEPI::IDesign* design = flatten();
    return design != nullptr && design->groupStopLayersByThread(arg);
}

void CCombinedDesign::setName(const char* name)
{
    // A null name keeps the present one.
    if (name != nullptr)
        m_name = name;
}

void CCombinedDesign::setStartPoint(float x, float y)
{
    // Only the first element receives the start point; the others are left as they are.
    if (mFirst != nullptr)
        mFirst->asIDesign()->setStartPoint(x, y);
}

void CCombinedDesign::setActiveContext(OMThread* context)
{
    // When the context is unchanged the elements are not visited, so an element that was given a
    // different context on its own keeps it.
    if (context == mContext)
        return;
    mContext = context;
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement())
        c->asIDesign()->setActiveContext(context);
}

void CCombinedDesign::trace()
{
    // The texts are formatted for a debugger; nothing is written.
    const std::string text = format("0x%08X Id:%.4d",
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this) & 0xFFFFFFFFU), getContainerId());
    const std::string indented = "    " + text;
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement())
        c->asIDesign()->trace();
}

void CCombinedDesign::transform(const UEPI::CTransformation& transformation)
{
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement()) {
        // Single designs take their handles along with the stitches; a nested combination repeats
        // this method for its own elements.
        if (CDesign* design = c->asDesign())
            design->transformWithHandles(transformation);
        else
            c->asIDesign()->transform(transformation);
    }
}

UEPI::IDesign* CCombinedDesign::clone(bool newId)
{
    // The need is compared with the pool's estimate before anything is allocated, so a copy that
    // cannot fit is refused up front. With 100 free and 130 needed the trace reports 30 missing
    // stitches.
    const std::int32_t free = CStitchCoordPool::getInstance().estimateFreeCount();
    const std::int32_t needed = getStitchCount();
    if (free < needed) {
        traceText(TCSI::eTraceWarning,
            "Could not clone CombinedDesign " + std::to_string(getContainerId()) + ". " + std::to_string(needed - free)
                + " stitches missing");
        return nullptr;
    }
    auto* copy = new (std::nothrow) CCombinedDesign(mContext);
    if (copy == nullptr)
        return nullptr;
    // Without a new id, the copy and the copied elements keep the ids of the originals. Such a
    // copy should not share a list with its original, since findElement() returns the first match
    // only.
    if (!newId)
        copy->setContainerId(getContainerId());
    for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement()) {
        UEPI::IDesign* element = c->asIDesign()->clone(newId);
        // Id 0 appends, which keeps the order of the elements. If one element fails, deleting the
        // copy also drops the hold on the elements added so far.
        if (element == nullptr || copy->addDesign(element, 0) == nullptr) {
            delete copy;
            return nullptr;
        }
    }
    return copy;
}

// ---- element editing

UEPI::IDesign* CCombinedDesign::addDesign(UEPI::IDesign* design, std::int32_t atId)
{
    // Gives null for a null design and for one that is not a container. Otherwise the element is
    // held by this list from here on, and a chain behind it goes in too.
    auto* element = dynamic_cast<CDesignContainer*>(design);
    if (element == nullptr)
        return nullptr;
    insertElement(element, atId);
    return design;
}

UEPI::IDesign* CCombinedDesign::addDesignFromStitches(
    UEPI::CIteratorAccess<UEPI::IStitchIterator*>& stitches, std::int32_t atId)
{
    if (!stitches)
        return nullptr;
    auto* design = new (std::nothrow) CDesign(mContext);
    auto* layer = design != nullptr ? new (std::nothrow) CStopLayer : nullptr;
    if (layer == nullptr) {
        delete design;
        return nullptr;
    }
    design->appendLayer(layer);
    // Reading starts where the iterator stands, as it is not reset here. All points go into one
    // layer and keep their type; a colour change does not open a new layer.
    for (UEPI::IStitchCoord* point = stitches->getNext(); point != nullptr; point = stitches->getNext()) {
        std::uint32_t rawX = 0;
        std::uint32_t rawY = 0;
        // The position arrives as the bit pattern of two floats in integers, so it is
        // reinterpreted and not converted.
        point->getPosition(rawX, rawY);
        auto* coord = new CStitchCoord(std::bit_cast<float>(rawX), std::bit_cast<float>(rawY), point->getType());
        if (coord == nullptr) {
            delete design;
            return nullptr;
        }
        layer->append(coord);
    }
    insertElement(design, atId);
    // The new design now borders on its neighbours, so splitting and trim marks are renewed for
    // the whole combination, in this order.
    prepareStitches();
    markTrimsOverAll();
    return design;
}

UEPI::IDesign* CCombinedDesign::cloneDesign(std::int32_t id, std::int32_t atId)
{
    UEPI::IDesign* copy = nullptr;
    // An id below 1 or the combination's own id copies everything. The copy is complete before it
    // is added, so it goes in as one nested combination and does not contain itself.
    if (id < 1 || id == getContainerId()) {
        copy = clone(true);
    } else if (CDesignContainer* element = findElement(id)) {
        copy = element->asIDesign()->clone(true);
    }
    if (copy == nullptr)
        return nullptr;
    return addDesign(copy, atId);
}

bool CCombinedDesign::removeDesign(std::int32_t id)
{
    CDesignContainer* element = findElement(id);
    if (element == nullptr || !unlinkElement(element))
        return false;
    element->setParent(nullptr);
    // Dropping the hold may delete the element, so it comes after unlinking and clearing the
    // parent, and the element is not used afterwards.
    unholdElement(element);
    // The stitches inserted for the old neighbourhood no longer fit, so they are removed and made
    // anew. With an empty list there is nothing to prepare.
    if (mFirst != nullptr)
        purgeAndPrepare();
    return true;
}

bool CCombinedDesign::moveDesign(std::int32_t id, bool up)
{
    CDesignContainer* before = nullptr;
    CDesignContainer* element = findElement(id, &before);
    if (element == nullptr)
        return false;
    // Swapping with the successor is swapping the successor up.
    CDesignContainer* upper = up ? before : element;
    // In A, B, C, moving B up makes A the upper and B the lower one, giving B, A, C. Moving B down
    // makes B the upper and C the lower one, giving A, C, B. At either end one of the two is null
    // and nothing changes.
    CDesignContainer* lower = up ? element : element->getNextElement();
    if (upper == nullptr || lower == nullptr)
        return false;
    CDesignContainer* beforeUpper = nullptr;
    findElement(upper->getContainerId(), &beforeUpper);
    // The upper element must take the lower one's successor before the lower one is pointed at it;
    // the other way round the rest of the list would be lost.
    upper->setNextElement(lower->getNextElement());
    lower->setNextElement(upper);
    if (beforeUpper != nullptr)
        beforeUpper->setNextElement(lower);
    else
        mFirst = lower;
    return true;
}

UEPI::IDesign* CCombinedDesign::groupDesigns(std::int32_t id, std::int32_t count)
{
    CDesignContainer* before = nullptr;
    // The combination's own id means starting at the first element. In that case before stays
    // null, and the group becomes the new head of the list.
    CDesignContainer* start = id == getContainerId() ? mFirst : findElement(id, &before);
    // A group needs at least two elements, so a count of 1 and a start without a successor are
    // refused.
    if (count == 1 || start == nullptr || start->getNextElement() == nullptr)
        return nullptr;
    auto* group = new (std::nothrow) CCombinedDesign(mContext);
    if (group == nullptr)
        return nullptr;
    CDesignContainer* last = start;
    // A count below 1 takes everything to the end. In A, B, C, D, starting at B with a count of 2,
    // the loop stops at C and the list becomes A, group of B and C, D.
    for (std::int32_t taken = 1; last->getNextElement() != nullptr && (count < 1 || taken < count); ++taken)
        last = last->getNextElement();
    CDesignContainer* after = last->getNextElement();
    last->setNextElement(nullptr);
    group->mFirst = start;
    // The elements are moved, not inserted: they keep the hold they already have and change only
    // their parent. The group itself needs a new hold, because it is now an element of this list.
    for (CDesignContainer* c = start; c != nullptr; c = c->getNextElement())
        c->setParent(group);
    group->setParent(this);
    group->hold();
    group->setNextElement(after);
    if (before != nullptr)
        before->setNextElement(group);
    else
        mFirst = group;
    return group;
}

bool CCombinedDesign::canGroupDesigns(std::int32_t id, std::int32_t count)
{
    CDesignContainer* start = id == getContainerId() ? mFirst : findElement(id);
    // Stricter than groupDesigns(), which also accepts a count below 1 as all remaining elements.
    return start != nullptr && count > 1 && start->getNextElement() != nullptr;
}

bool CCombinedDesign::hasStops(std::int32_t id)
{
    // The combination itself and a nested combination count as having stops without being looked
    // into. An unknown id and a design without layers do not.
    if (id == getContainerId())
        return true;
    CDesignContainer* element = findElement(id);
    if (element == nullptr)
        return false;
    CDesign* design = element->asDesign();
    if (design == nullptr)
        return true;
    CStopLayer* layer = design->getFirstStopLayer();
    if (layer == nullptr)
        return false;
    // A second layer is a stop in itself, so the coordinates matter only for a single layer.
    if (layer->getNextLayer() != nullptr)
        return true;
    for (CStitchCoord* c = layer->getFirstCoord(); c != nullptr; c = c->getNextCoord()) {
        if (c->getType() == eAutoTrim)
            return true;
        // A file trim on the last coordinate does not count, as nothing follows that it could
        // separate. An automatic trim counts anywhere.
        if (c->getType() == eFileTrim && c->getNextCoord() != nullptr)
            return true;
    }
    return false;
}

bool CCombinedDesign::mergeDesigns(std::int32_t targetId, std::int32_t sourceId, bool appendLayers)
{
    CDesignContainer* targetElement = findElement(targetId);
    CDesignContainer* sourceElement = findElement(sourceId);
    CDesign* target = targetElement != nullptr ? targetElement->asDesign() : nullptr;
    CDesign* source = sourceElement != nullptr ? sourceElement->asDesign() : nullptr;
    // Both must be different single designs among the direct elements; nested combinations cannot
    // be merged this way.
    if (target == nullptr || source == nullptr || target == source)
        return false;
    bool allocated = true;
    if (appendLayers) {
        // The source's layers go behind those of the target, so the target then has the layers of
        // both.
        target->appendLayer(source->takeLayers());
    } else {
        CStopLayer* from = source->getFirstStopLayer();
        // Layers are paired by position, first with first and second with second, until the
        // shorter list ends. Pairs in which either layer is empty are passed over.
        for (CStopLayer* to = target->getFirstStopLayer(); to != nullptr && from != nullptr;
             to = to->getNextLayer(), from = from->getNextLayer()) {
            CStitchCoord* head = from->getFirstCoord();
            if (to->getFirstCoord() == nullptr || head == nullptr)
                continue;
            // The jump to the source layer's first coordinate bridges the gap, so that no stitch
            // is sewn from the end of the target layer to the start of the other.
            auto* jump = new CStitchCoord(head->getX(), head->getY(), eJump);
            if (jump == nullptr) {
                allocated = false;
                break;
            }
            to->append(jump);
            to->append(head);
            // The coordinates now belong to the target layer. The source layer must let go of
            // them, because the source design is removed below.
            from->setFirstCoord(nullptr);
        }
    }
    removeDesign(sourceId);
    prepareStitches();
    markTrimsOverAll();
    // The target has gained coordinates, so its boxes from before the merge no longer hold.
    target->clearBoxes();
    return allocated;
}

UEPI::IDesign* CCombinedDesign::flatten()
{
    std::vector<CDesign*> leaves = leafDesigns(*this);
    if (leaves.empty())
        return nullptr;
    // The first leaf design is reused and takes over the layers of all others in stitching order.
    // No stitch is copied, and the caller gets that same object back.
    CDesign* design = leaves.front();
    for (std::size_t i = 1; i < leaves.size(); ++i)
        design->appendLayer(leaves[i]->takeLayers());
    // Out of its place, so that releasing the rest leaves it alone.
    if (CDesignContainer* parent = design->getParent(); parent != nullptr && parent->asCombinedDesign() != nullptr)
        parent->asCombinedDesign()->unlinkElement(design);
    // Drops the hold on all remaining elements, which deletes those without references. Pointers
    // to former elements must not be kept across flatten().
    releaseElements();
    design->setNextElement(nullptr);
    design->setParent(this);
    // The design kept its hold while it was unlinked, so setting parent and list head is enough to
    // make it the sole element.
    mFirst = design;
    design->mergeLayersOfSameThread();
    prepareStitches();
    markTrimsOverAll();
    design->clearBoxes();
    return design;
}

std::int32_t CCombinedDesign::splitDesign(std::int32_t& id)
{
    CDesignContainer* before = nullptr;
    CDesignContainer* element = findElement(id, &before);
    // On return the id names the element before the split one, or 0 if there is none, so the
    // caller can find where the pieces begin. It is changed even when nothing is split and the
    // result is 0.
    id = before != nullptr ? before->getContainerId() : 0;
    if (element == nullptr)
        return 0;
    CDesignContainer* after = element->getNextElement();
    // Puts the pieces where the element was. The successor was read beforehand, and the element
    // loses its link so that it no longer leads into the list.
    auto replace = [&](CDesignContainer* first, CDesignContainer* last) {
        last->setNextElement(after);
        if (before != nullptr)
            before->setNextElement(first);
        else
            mFirst = first;
        element->setNextElement(nullptr);
    };

    if (CCombinedDesign* nested = element->asCombinedDesign()) {
        CDesignContainer* first = nested->mFirst;
        if (first == nullptr)
            return 0;
        // The nested combination must give up its list before it is released below, or its
        // destructor would drop the hold on the elements that have just moved up.
        nested->mFirst = nullptr;
        std::int32_t count = 0;
        CDesignContainer* last = first;
        for (CDesignContainer* c = first; c != nullptr; c = c->getNextElement()) {
            c->setParent(this);
            last = c;
            ++count;
        }
        replace(first, last);
        nested->setParent(nullptr);
        nested->unhold();
        return count;
    }

    CDesign* design = element->asDesign();
    CStopLayer* layers = design != nullptr ? design->getFirstStopLayer() : nullptr;
    if (layers == nullptr)
        return 0;
    std::vector<CDesign*> pieces;
    auto discard = [&pieces]() {
        for (CDesign* piece : pieces)
            delete piece;
        return 0;
    };

    if (layers->getNextLayer() != nullptr) {
        // All empty copies are made before any layer is taken, so a failed allocation leaves the
        // design as it was.
        for (CStopLayer* l = layers; l != nullptr; l = l->getNextLayer()) {
            CDesign* piece = design->copyWithoutLayers();
            if (piece == nullptr)
                return discard();
            pieces.push_back(piece);
        }
        CStopLayer* l = design->takeLayers();
        for (CDesign* piece : pieces) {
            CStopLayer* next = l->getNextLayer();
            // Each layer is cut from the chain before it is appended, so that a piece receives
            // exactly one layer. The successor has to be read first.
            l->setNextLayer(nullptr);
            piece->appendLayer(l);
            l = next;
        }
    } else {
        // One layer: cut after every trim.
        std::vector<CStitchCoord*> cuts;
        for (CStitchCoord* c = layers->getFirstCoord(); c != nullptr; c = c->getNextCoord())
            if (c->isTrim())
                cuts.push_back(c);
        if (cuts.empty())
            return 0;
        // Stitches after the last trim form a piece of their own. Stitch, stitch, trim, stitch has
        // one cut and a tail, so two pieces; if the trim comes last there is no tail and only one
        // piece.
        const bool tail = cuts.back()->getNextCoord() != nullptr;
        const std::size_t count = cuts.size() + (tail ? 1 : 0);
        std::vector<CStopLayer*> pieceLayers;
        for (std::size_t i = 0; i < count; ++i) {
            CDesign* piece = design->copyWithoutLayers();
            CStopLayer* layer = layers->cloneThreadData();
            if (piece == nullptr || layer == nullptr) {
                delete piece;
                delete layer;
                for (CStopLayer* made : pieceLayers)
                    delete made;
                return discard();
            }
            piece->appendLayer(layer);
            pieces.push_back(piece);
            pieceLayers.push_back(layer);
        }
        CStitchCoord* from = layers->getFirstCoord();
        // The old layer gives up the coordinates, because the old design is released at the end
        // while the pieces go on using them.
        layers->setFirstCoord(nullptr);
        for (std::size_t i = 0; i < count; ++i) {
            pieceLayers[i]->setFirstCoord(from);
            if (i < cuts.size()) {
                // The start of the next piece must be read before the link at the cut is removed.
                // A tail piece has no cut of its own and runs to the end of the chain.
                from = cuts[i]->getNextCoord();
                cuts[i]->setNextCoord(nullptr);
                // The design now ends here, so the trim within it is turned into a plain stitch.
                cuts[i]->setType(eStitch);
            }
        }
    }
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        pieces[i]->setNextElement(pieces[i + 1]);
    // The pieces are new objects and need parent and hold here, since they are linked in by
    // replace() and do not pass through insertElement().
    for (CDesign* piece : pieces) {
        piece->setParent(this);
        piece->hold();
    }
    replace(pieces.front(), pieces.back());
    design->setParent(nullptr);
    design->unhold();
    return static_cast<std::int32_t>(pieces.size());
}

// ---- loading

UEPI::IDesign* CCombinedDesign::loadDesign(SERI::IInputStreamer& reader, PCC::CCatalogNode* node, std::int32_t atId)
{
    // Without a node the name is empty, no reader matches and the result is null.
    const std::string name = node != nullptr ? node->getName() : std::string();
    return loadFile(reader, name, false, node, nullptr, atId, true);
}

UEPI::IDesign* CCombinedDesign::loadDesignFromStream(
    SERI::IInputStreamer& reader, PARI::CRwParamSet* parameters, std::int32_t atId)
{
    // A stream has no name to choose a reader by, so it is read by CDesign itself, the class also
    // used for the .exp extension.
    return loadFile(reader, std::string(), true, nullptr, parameters, atId, true);
}

UEPI::IDesign* CCombinedDesign::loadFile(SERI::IInputStreamer& reader, const std::string& name, bool asStream,
    PCC::CCatalogNode* node, PARI::CRwParamSet* parameters, std::int32_t atId, bool withThreadData)
{
    CDesignContainer* loaded = readElement(reader, name, asStream, atId);
    if (loaded == nullptr)
        return nullptr;
    // A design short of stitches goes back early, without thread data or new trim marks. The
    // caller must check getMissingStitchCount() on the result, because a non-null pointer alone
    // does not mean success.
    if (loaded->asIDesign()->getMissingStitchCount() > 0)
        return loaded->asIDesign();
    if (withThreadData) {
        // Thread data is applied before empty layers are removed, because its records are matched
        // to the layers as they were read.
        applyThreadData(loaded, node, parameters);
        markTrimsOverAll();
    }
    removeStopLayersWithoutStitches();
    return loaded->asIDesign();
}

CDesignContainer* CCombinedDesign::readElement(
    SERI::IInputStreamer& reader, const std::string& name, bool asStream, std::int32_t atId)
{
    // The method has two roles. A combination that has elements or no parent reads into a fresh
    // nested one; that one is empty and has a parent, so its own call skips this branch and does
    // the reading. The recursion therefore ends after one step.
    if (mFirst != nullptr || getParent() == nullptr) {
        auto* nested = new (std::nothrow) CCombinedDesign(mContext);
        if (nested == nullptr)
            return nullptr;
        nested->setParent(this);
        CDesignContainer* result = nested->readElement(reader, name, asStream, 0);
        // A single design short of stitches comes back with its parent cleared, which is how it is
        // told from one that was inserted.
        if (result != nullptr && result->getParent() != nested) {
            // Read but not taken: handed to the caller as it is.
            delete nested;
            return result;
        }
        // A chain that is short as a whole is returned inside its combination, with the parent
        // cleared and without being added to this list.
        if (nested->getMissingStitchCount() > 0) {
            nested->setParent(nullptr);
            return nested;
        }
        CDesignContainer* only = nested->mFirst;
        if (only == nullptr) {
            delete nested;
            return nullptr;
        }
        // A single design does not need a combination around it. It is taken out of the nested
        // list first, so that deleting the nested combination does not drop its hold.
        if (only->getNextElement() == nullptr) {
            nested->mFirst = nullptr;
            insertElement(only, atId);
            delete nested;
            return only;
        }
        insertElement(nested, atId);
        return nested;
    }

    std::string lower = name;
    // Going through unsigned char matters, because std::tolower is undefined for negative values
    // other than EOF, which plain char can produce for non-ASCII letters.
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    CDesign* design = asStream ? new (std::nothrow) CDesign(mContext) : createReader(lower, mContext);
    if (design == nullptr)
        return nullptr;
    design->setParent(this);
    design->setFileName(name);
    design->readFrom(reader);
    std::int32_t missing = 0;
    std::int32_t chained = 0;
    // Reading may have linked more designs behind the first one, so the shortage is summed over
    // the chain and its length is counted.
    for (CDesignContainer* c = design; c != nullptr; c = c->getNextElement(), ++chained)
        missing += c->asIDesign()->getMissingStitchCount();
    if (missing > 0 && chained == 1) {
        design->setParent(nullptr);
        return design;
    }
    // A chain goes in whole; a short chain is then refused as one element
    // by the caller.
    insertElement(design, atId);
    return design;
}

void CCombinedDesign::applyThreadData(CDesignContainer* element, PCC::CCatalogNode* node, PARI::CRwParamSet* parameters)
{
    PARI::CParameterPtr info;
    // A node takes precedence: if it is given, the parameter set is not consulted, even when the
    // node has no colour information. Without a byte array value, the thread data stays as read.
    if (node != nullptr)
        info = node->getProperty(kColorInformationId);
    else if (parameters != nullptr)
        info = parameters->getParameter(kColorInformationId);
    if (!info.hasValue())
        return;
    const PARI::CVariant* value = info->getValue(PARI::LAYER_TEMP);
    if (value == nullptr || !value->isByteArray())
        return;
    const BTI::CByteArray& bytes = value->getByteArray();
    if (CDesign* design = element->asDesign()) {
        design->setupThreadDataFromINFData(bytes.getData(), bytes.getLength());
        return;
    }
    if (element->asCombinedDesign() == nullptr)
        return;
    // A combination's records run over the layers of all its leaf designs.
    CStopLayerIterator layers(firstLeafFrom(element->getFirstElement(), element), element);
    CDesign::setupThreadDataFromINFData(layers, bytes.getData(), bytes.getLength());
}

UEPI::IDesign* CCombinedDesign::loadAndAddLetteringDesign(
    SERI::IInputStreamer& reader, PARI::CRwParamSet* parameters, std::int32_t atId)
{
    const bool hasSource = parameters != nullptr;
    PARI::CParameterPtr characters;
    if (hasSource)
        characters = parameters->getParameter(kSupportedCharactersId);
    return loadLettering(reader, hasSource, characters, atId);
}

UEPI::IDesign* CCombinedDesign::loadAndAddLetteringDesign(
    SERI::IInputStreamer& reader, PCC::CCatalogNode* node, std::int32_t atId)
{
    const bool hasSource = node != nullptr;
    PARI::CParameterPtr characters;
    if (hasSource)
        characters = node->getProperty(kSupportedCharactersId);
    return loadLettering(reader, hasSource, characters, atId);
}

UEPI::IDesign* CCombinedDesign::loadLettering(
    SERI::IInputStreamer& reader, bool hasSource, const PARI::CParameterPtr& characters, std::int32_t atId)
{
    auto* lettering = new (std::nothrow) CLetteringDesign(mContext);
    if (lettering == nullptr)
        return nullptr;
    // The parameter's own text comes first. If there is a source but no usable text, the default
    // characters apply; without any source none are set and an error is traced. This is settled
    // before the design is read.
    const PARI::CVariant* value = characters.hasValue() ? characters->getValue(PARI::LAYER_TEMP) : nullptr;
    if (value != nullptr && value->isString())
        lettering->setSupportedCharacters(value->getString());
    else if (hasSource)
        lettering->setSupportedCharacters(CLetteringDesign::getDefaultCharacters());
    else
        traceText(TCSI::eTraceError,
            "CCombinedDesign::loadAndAddLetteringDesign: property "
            "EBY_FONT_FILE_SUPPORTED_CHARACTERS is not available!");
    lettering->setParent(this);
    lettering->readFrom(reader);
    // The parent is set for reading, but only a complete design joins the list. One that is short
    // of stitches loses its parent again and is still returned, so the caller has to check its
    // missing stitch count.
    if (lettering->getMissingStitchCount() == 0)
        insertElement(lettering, atId);
    else
        lettering->setParent(nullptr);
    return lettering;
}

UEPI::IDesignOptimizer* CCombinedDesign::createOptimizer(std::uint32_t mode, double minLength)
{
    return new (std::nothrow) CDesignOptimizer(mode, minLength);
}

// ---- thread data, writing

PARI::CParameter* CCombinedDesign::createColorInformation()
{
    // The records cover the layers of all leaf designs in stitching order, the same order in which
    // applyThreadData() hands them out again.
    CStopLayerIterator layers(firstLeafFrom(mFirst, this), this);
    const std::vector<std::uint8_t> block = CDesign::createINFData(layers);
    auto* bytes = new BTI::CByteArray(static_cast<std::uint32_t>(block.size()));
    // An empty block may have a null data pointer, which must not be passed to memcpy.
    if (!block.empty())
        std::memcpy(bytes->getData(), block.data(), block.size());
    auto* parameter = new PARI::CParameter(kColorInformationId, new PARI::CVariant(bytes));
    // The parameter is returned with one reference taken, which the caller has to release.
    parameter->addRef();
    return parameter;
}

bool CCombinedDesign::write(SERI::IOutputStreamer& writer)
{
    writeTo(writer);
    // The writing methods report nothing themselves, so the state of the stream afterwards is the
    // result.
    return writer.isGood();
}

bool CCombinedDesign::read(SERI::IInputStreamer& reader)
{
    readFrom(reader);
    return false;
}

void CCombinedDesign::readFrom(SERI::IInputStreamer&)
{
    // A combination is read as the designs it loads.
    ZEL_ASSERT(false);
}

void CCombinedDesign::writeTo(SERI::IOutputStreamer& writer) { writeStream(writer); }

void CCombinedDesign::writeStream(SERI::IOutputStreamer& writer)
{
    const std::vector<CDesign*> designs = leafDesigns(*this);
    const CStitchCoord* lastWritten = nullptr;
    for (CDesign* design : designs) {
        const CStitchCoord* first = firstCoordOf(design);
        // A design without coordinates writes nothing, not even a separator, and lastWritten still
        // refers to the design before it.
        if (first == nullptr)
            continue;
        // The first written design has nothing to connect to. Before each later one a move record
        // is written if the position differs, followed by a separator.
        if (lastWritten != nullptr) {
            const auto dx = static_cast<std::uint8_t>(
                static_cast<std::int32_t>(first->getX()) - static_cast<std::int32_t>(lastWritten->getX()));
            const auto dy = static_cast<std::uint8_t>(
                static_cast<std::int32_t>(first->getY()) - static_cast<std::int32_t>(lastWritten->getY()));
            if (dx != 0 || dy != 0)
                writeBytes(writer, { 0x80, 0x04, dx, dy });
            // These are the same bytes as the colour change record with no move and the file trim
            // record further down, so a new design starts after a colour change and a trim.
            writeBytes(writer, { 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00 });
        }
        CStitchIterator it(design->getFirstStopLayer());
        std::int8_t sdx = 0;
        std::int8_t sdy = 0;
        std::int32_t type = 0;
        while (it.getNextDelta(sdx, sdy, type)) {
            const auto dx = static_cast<std::uint8_t>(sdx);
            const auto dy = static_cast<std::uint8_t>(sdy);
            // A record that would start with the control byte is written as
            // two records of half the move, so that it reads back.
            const bool split
                = sdx == -128 && (type == eStitch || type == eAutoTrim || type == eRunA1 || type == eRunA0);
            if (split) {
                // Subtracting the first half keeps the sum exact for odd values. A plain stitch of
                // -128, -5 becomes -64, -2 and -64, -3, written as C0 FE C0 FD.
                const auto dy1 = static_cast<std::int8_t>(sdy / 2);
                const auto dy2 = static_cast<std::int8_t>(sdy - dy1);
                for (const std::int8_t half : { dy1, dy2 }) {
                    if (type == eRunA1)
                        writeBytes(writer, { 0x80, 0xA1 });
                    else if (type == eRunA0)
                        writeBytes(writer, { 0x80, 0xA0 });
                    writeBytes(writer, { static_cast<std::uint8_t>(-64), static_cast<std::uint8_t>(half) });
                }
                continue;
            }
            switch (type) {
            case eStitch:
            case eAutoTrim:
                writeBytes(writer, { dx, dy });
                break;
            case eJump:
            case eConnection:
                writeBytes(writer, { 0x80, 0x02, dx, dy });
                break;
            case eColorChange:
                writeBytes(writer, { 0x80, 0x01, dx, dy });
                break;
            // Such coordinates are left out of the output on purpose.
            case eNoOutput:
                break;
            case eFileTrim:
                writeBytes(writer, { 0x80, 0x80, 0x07, 0x00 });
                break;
            case eMarker:
                writeBytes(writer, { 0x80, 0x80, 0x20, 0x00 });
                break;
            case eRunA1:
                writeBytes(writer, { 0x80, 0xA1, dx, dy });
                break;
            case eRunA0:
                writeBytes(writer, { 0x80, 0xA0, dx, dy });
                break;
            default:
                ZEL_ASSERT(false);
                break;
            }
        }
        lastWritten = lastCoordOf(design);
    }
    // The closing record is written in any case, so a combination without stitches consists of
    // these two bytes alone.
    writeBytes(writer, { 0x80, 0x81 });
}

bool CCombinedDesign::writeSvg(SERI::IOutputStreamer& writer, UEPI::CIteratorAccess<UEPI::IStitchIterator*>& outline)
{
    if (!writer.isGood()) {
        // The outline access is emptied on every path, so the caller cannot use the iterator again
        // after this call.
        outline.assign(nullptr);
        return false;
    }
    UEPI::CBoundingBox box;
    getBoundingBox(box, false);
    std::int32_t width = box.maxX;
    std::int32_t height = box.maxY;
    std::vector<std::pair<std::int32_t, std::int32_t>> outlinePoints;
    // The outline is read completely before any text is written, because it can enlarge the width
    // and height that go into the header.
    if (outline) {
        float x = 0.0F;
        float y = 0.0F;
        std::int32_t kind = 0;
        outline->reset();
        for (UEPI::IStitchCoord* p = outline->getNext(); p != nullptr; p = outline->getNext()) {
            std::uint32_t rawX = 0;
            std::uint32_t rawY = 0;
            p->getPosition(rawX, rawY);
            x = std::bit_cast<float>(rawX);
            y = std::bit_cast<float>(rawY);
            const auto ix = static_cast<std::int32_t>(x);
            const auto iy = static_cast<std::int32_t>(y);
            // A point beyond the design's box extends the picture to 2 units past that point, so
            // for a width of 500 and a point at 510 the width becomes 512.
            if (ix > width)
                width = ix + 2;
            if (iy > height)
                height = iy + 2;
            outlinePoints.emplace_back(ix, iy);
        }
        (void)kind;
        outline->reset();
    }
    writeText(writer, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n");
    writeText(writer,
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11-flat-20030114.dtd\">\r\n");
    writeText(writer,
        format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%dmm\" height=\"%dmm\" "
               "viewBox=\"0 0 %d %d\" preserveAspectRatio=\"none\">\r\n",
            width / 10, height / 10, width, height));
    writeText(writer, "<g>\r\n");
    if (!outlinePoints.empty()) {
        writeText(writer, "<polygon points=\"\r\n");
        // SVG counts y downwards, so each y is subtracted from the height. This applies to the
        // outline, the stitches and the trim circles alike and keeps them aligned.
        for (const auto& [x, y] : outlinePoints)
            writeText(writer, format("%d,%d ", x, height - y));
        writeText(writer, "\" style=\"fill:rgb(250,250,250);stroke:black;stroke-width:2\"/>\r\n");
    }
    CStopLayerIterator layers(firstLeafFrom(mFirst, this), this);
    for (UEPI::IStopLayer* l = layers.getNext(); l != nullptr; l = layers.getNext()) {
        auto* layer = static_cast<CStopLayer*>(l);
        const std::string close = format("\" style=\"fill:none;stroke: rgb(%d,%d,%d);stroke-width:2\"/>\r\n",
            layer->getRed(), layer->getGreen(), layer->getBlue());
        std::string points;
        for (CStitchCoord* c = layer->getFirstCoord(); c != nullptr; c = c->getNextCoord()) {
            // The opening tag is written with the first stitch of a run, while the points are
            // collected until the run ends. An empty points text thus means that no polyline is
            // open.
            if (isRealStitch(c)) {
                if (points.empty())
                    writeText(writer, "<polyline points=\"\r\n");
                points += format(
                    "%d,%d ", static_cast<std::int32_t>(c->getX()), height - static_cast<std::int32_t>(c->getY()));
            }
            // A trim ends the line, and the next real stitch starts a new one. With no points
            // collected nothing is open, so nothing must be closed.
            if (c->isTrim() && !points.empty()) {
                writeText(writer, points + close);
                points.clear();
            }
        }
        if (!points.empty())
            writeText(writer, points + close);
    }
    // The circles get a pass of their own because SVG paints in document order. Drawn together
    // with the lines, they would be covered by later layers.
    layers.reset();
    for (UEPI::IStopLayer* l = layers.getNext(); l != nullptr; l = layers.getNext()) {
        auto* layer = static_cast<CStopLayer*>(l);
        for (CStitchCoord* c = layer->getFirstCoord(); c != nullptr; c = c->getNextCoord())
            if (c->isTrim())
                writeText(writer,
                    format("<circle cx=\"%d\" cy=\"%d\" r=\"5\" stroke=\"black\" stroke-width=\"1.5\" "
                           "fill=\"rgb(%d,%d,%d)\"/>\r\n",
                        static_cast<std::int32_t>(c->getX()), height - static_cast<std::int32_t>(c->getY()),
                        layer->getRed(), layer->getGreen(), layer->getBlue()));
    }
    writeText(writer, "</g>\r\n</svg>");
    outline.assign(nullptr);
    return writer.isGood();
}

// ---- recalculation

UEPI::IUepStopWorkCB* CCombinedDesign::recalculate(UEPI::IUepProgressCB* progress)
{
    // Stitches are split before the designs are asked whether they need recalculation, so the
    // answer refers to the sequence as it now stands.
    prepareStitches();
    const std::int32_t distance = readTrimDistance();
    if (distance >= 0) {
        // The automatic trims are renewed only if an earlier distance of at least 1 was known and
        // differs: 30 to 50 renews them, while 0 to 50 only stores the new value. An unreadable
        // distance changes nothing.
        if (mTrimDistance >= 1 && mTrimDistance != distance)
            for (CDesignContainer* c = mFirst; c != nullptr; c = c->getNextElement())
                c->refreshAutomaticTrims();
        mTrimDistance = distance;
    }
    std::vector<CDesign*> due;
    bool withoutContext = false;
    for (CDesign* design : leafDesigns(*this)) {
        if (!design->needsRecalculation())
            continue;
        // A design without a thread cannot take a request; it counts as failed.
        if (design->getActiveContext() == nullptr)
            withoutContext = true;
        else
            due.push_back(design);
    }
    // With nothing to request, the user is told at once and gets null, as there is nothing to
    // stop. The report is a failure if a design was left out for lack of a context.
    if (due.empty()) {
        if (progress != nullptr)
            progress->onDone(!withoutContext);
        return nullptr;
    }
    mPending.clear();
    auto* message = new MSBI::CMsgEbyRecalculateStitchData;
    // The collect message is shared state, so two recalculations must not gather at the same time.
    // It is set only while the designs place their requests and is cleared before the message is
    // sent.
    ZEL_ASSERT(CUepRecalculateStitchData::getCollectMessage() == nullptr);
    CUepRecalculateStitchData::setCollectMessage(message);
    // The number of designs has to be final here, since the shared progress object expects one
    // final report from each and deletes itself after the last one.
    auto* aggregator = new CRecalculateStitchDataProgressCB(static_cast<std::int32_t>(due.size()), progress);
    // This must come before the loop: once the designs have been started, the progress object may
    // already have deleted itself.
    if (withoutContext)
        aggregator->markFailed();
    for (CDesign* design : due)
        if (UEPI::IUepStopWorkCB* stop = design->recalculate(aggregator))
            mPending.emplace_back(design, stop);
    CUepRecalculateStitchData::setCollectMessage(nullptr);
    if (MSBI::IMsgBus* bus = MSBI::findBus()) {
        bus->send(message);
    } else {
        traceText(TCSI::eTraceError, "CCombinedDesign::recalculate: no message bus");
        // Nobody else takes the unsent message, so taking and releasing one reference disposes of
        // it. The requests already placed are then stopped, and null tells the caller that nothing
        // is running.
        message->addRef();
        message->release();
        stopWork();
        return nullptr;
    }
    // The combination acts as the stop handle for all its designs. It must outlive the use of that
    // handle, since returning it adds no reference.
    return this;
}

void CCombinedDesign::stopWork()
{
    std::vector<std::pair<CDesign*, UEPI::IUepStopWorkCB*>> pending;
    // The list is moved out first, so a call that comes back in while a design is being stopped
    // finds nothing pending and stops nothing twice.
    pending.swap(mPending);
    const std::vector<CDesign*> leaves = leafDesigns(*this);
    for (const auto& [design, stop] : pending) {
        // A design that has left the combination took its client with it.
        if (std::find(leaves.begin(), leaves.end(), design) != leaves.end() && design->getRecalculationClient() == stop)
            stop->stopWork();
    }
}

} // namespace UEPExp
