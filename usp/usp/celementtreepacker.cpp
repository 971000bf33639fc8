/*
 * Streams a whole combination tree, or single property layers of it, to and from bytes. describe
 * lays out the stored shape for both directions: the combination, then by version either its
 * patterns in place or references to them; readFrom hangs the patterns into the tree and reads a
 * property layer last. Layer items are matched to elements by position, so reading and writing
 * must walk the tree in the same order. The combination holds its patterns, the pattern list
 * merely points at them, and the pattern references belong to the packer.
 */
#include "usp/usp/celementtreepacker.h"

#include "parameters/pari/cparamidkeyset.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/crwparamset.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/aelement.h"
#include "usp/usp/ccombination.h"
#include "usp/usp/cpatternreference.h"
#include "usp/usp/cstoredtreescope.h"
#include "usp/usp/ielementfactory.h"
#include "usp/usp/usptrace.h"

#include <string>

namespace USP {

namespace {

    constexpr const char* kStreamerSource = "cpropertylayerstreamer";
    constexpr const char* kSource = "celementtreepacker";
    // Element types grow with depth, combination above pattern above segment above action, which
    // lets collect cut off the tree with one comparison.
    constexpr std::int32_t kPatternLevel = 2;
    constexpr std::int32_t kSegmentLevel = 3;
    constexpr std::int32_t kActionLevel = 4;
    // From this version on the patterns stand in the stream themselves; below it there are
    // references, whose targets are resolved as deferred objects.
    constexpr std::int32_t kInlinePatternsVersion = 3;
    constexpr std::int32_t kTempLayer = 2;

    // Walks parent first, then children in order, and stops above the actions: a combination with
    // one pattern of two segments gives 4 elements, however many actions the segments have. Stored
    // layers depend on this order.
    void collect(AElement* element, std::vector<AElement*>& out)
    {
        if (element == nullptr || element->getType() >= kActionLevel)
            return;
        out.push_back(element);
        for (std::int32_t i = 0; i < element->getChildCount(); ++i)
            collect(element->getChildByNumber(i).get(), out);
    }

    // Every element of the tree, actions too.
    void collectAll(AElement* element, std::vector<AElement*>& out)
    {
        if (element == nullptr)
            return;
        out.push_back(element);
        for (std::int32_t i = 0; i < element->getChildCount(); ++i)
            collectAll(element->getChildByNumber(i).get(), out);
    }

    // One item: the values of the layer of one property set.
    void streamItem(SERI::IStreamer& streamer, PARI::CRwParamSet& set, std::int32_t layer)
    {
        // One routine serves both directions, as the streamer passed in decides whether values go
        // into the set or come out of it.
        PARI::CParameterSetValueStreamer values("dummy", set, layer);
        SERI::ISerContext& sink = streamer.beginAttributes();
        sink.addCollection(values);
        streamer.endAttributes();
    }

    // The items of a stored collection: one that is dropped (it could not
    // be read, or is of another class) is a format error of the data.
    template <class Vector> class CStoredCollection : public SERI::CComplexCollection<Vector> {
    public:
        using SERI::CComplexCollection<Vector>::CComplexCollection;

        void readItems(SERI::IInputStreamer& streamer) override
        {
            // Taken before the base call, since the size afterwards counts the kept items: 3
            // announced and 2 kept is reported. A stream that has already failed is not reported
            // again.
            const std::int32_t announced = this->getSize();
            SERI::CComplexCollection<Vector>::readItems(streamer);
            if (this->getSize() < announced && streamer.isGood())
                streamer.reportBadFormat(this->getName());
        }
    };

    // An element read but not kept, or kept by nobody.
    void dropUnheld(SERI::IComplexType* object)
    {
        // A count of 0 means that no counted pointer will delete the element, so it is done here;
        // a positive count leaves it to its holders. An object that is no element has no such
        // count and is deleted at once.
        auto* element = dynamic_cast<AElement*>(object);
        if (element == nullptr || element->getRefCount() == 0)
            delete object;
    }

} // namespace

// --- CPropertyLayerStreamer ---------------------------------------------------

CPropertyLayerStreamer::CPropertyLayerStreamer(const char* name, RcElementPtr root, std::int32_t layer)
    : SERI::ICollectionAttribute(name, 0)
    , mRoot(std::move(root))
    , mLayer(layer)
{
    if (!mRoot)
        TCSI::assertFailed(kStreamerSource, 39);
    setSize(static_cast<std::int32_t>(elementsOf(mRoot.get()).size()));
}

std::vector<AElement*> CPropertyLayerStreamer::elementsOf(AElement* root)
{
    std::vector<AElement*> elements;
    collect(root, elements);
    return elements;
}

void CPropertyLayerStreamer::readItems(SERI::IInputStreamer& streamer)
{
    const std::int32_t size = getSize();
    const std::vector<AElement*> elements = elementsOf(mRoot.get());
    std::int32_t read = 0;
    // Item n belongs to element n of the walk. With 4 elements and 6 items the last 2 are read
    // into a scratch set below; with 3 items the last element is left as it is.
    for (AElement* element : elements) {
        if (read >= size || !canReadItem(streamer))
            break;
        PARI::CRwParamSet scratch;
        PARI::CRwParamSet* set = element->getPropertySet();
        // An element without a property set still uses up its item, or the items after it would go
        // to the wrong elements.
        streamItem(streamer, set != nullptr ? *set : scratch, mLayer);
        ++read;
    }
    // Items beyond the tree's elements are consumed and dropped.
    for (; read < size && canReadItem(streamer); ++read) {
        PARI::CRwParamSet scratch;
        streamItem(streamer, scratch, mLayer);
    }
    checkItemsRead(streamer, read);
}

void CPropertyLayerStreamer::writeItems(SERI::IOutputStreamer& streamer)
{
    std::int32_t written = 0;
    for (AElement* element : elementsOf(mRoot.get())) {
        // The size was fixed earlier, by the constructor; a tree that has grown since must not
        // yield more items than that.
        if (written >= getSize())
            break;
        PARI::CRwParamSet scratch;
        PARI::CRwParamSet* set = element->getPropertySet();
        streamItem(streamer, set != nullptr ? *set : scratch, mLayer);
        ++written;
    }
}

// --- CElementTreePacker -----------------------------------------------------------

CElementTreePacker::CElementTreePacker(IElementFactory* elements, IOperandFactory* operands, IErrorManager* errors)
    : mElementFactory(elements)
    , mErrorManager(errors)
    , mOperandFactory(operands)
{
}

CElementTreePacker::~CElementTreePacker() { clear(); }

void* CElementTreePacker::operator new(std::size_t size)
{
    // A derived class would inherit this operator and ask for its own size, while the pool belongs
    // to this class.
    if (size != sizeof(CElementTreePacker))
        TCSI::assertFailed(kSource, __LINE__);
    return MMU::CPooledClass<CElementTreePacker, 8>::operator new(size);
}

void CElementTreePacker::operator delete(void* block)
{
    MMU::CPooledClass<CElementTreePacker, 8>::operator delete(block);
}

const char* CElementTreePacker::getClassName() const { return "ElementTreePacker"; }

std::uint16_t CElementTreePacker::getObjectId() const { return mObjectId; }

void CElementTreePacker::setObjectId(std::uint16_t id) { mObjectId = id; }

std::int32_t CElementTreePacker::getVersion() const { return mVersion; }

void CElementTreePacker::setVersion(std::int32_t version) { mVersion = version; }

void CElementTreePacker::describe(SERI::ISerContext& sink)
{
    if (!mCombination)
        TCSI::assertFailed(kSource, __LINE__);
    SERI::CComplexAttribute combination("Combination", static_cast<SERI::IComplexType*>(mCombination.get()));
    sink.addComplexAttribute(combination);
    // The branch must match the version of the data, so mVersion has to be set before describe
    // runs.
    if (mVersion > 2) {
        CStoredCollection<std::vector<AElement*>> patterns("Patterns", &mPatterns, mElementFactory);
        sink.addCollection(patterns);
    } else {
        CStoredCollection<std::vector<CPatternReference*>> references(
            "PatternReference", &mPatternReferences, mElementFactory);
        sink.addCollection(references);
    }
}

void CElementTreePacker::readFrom(SERI::IInputStreamer& streamer)
{
    clear();
    if (mElementFactory == nullptr) {
        TCSI::assertFailed(kSource, 185);
        streamer.setState(SERI::IStreamer::eIOError);
        return;
    }
    mCombination = RcElementPtr(mElementFactory->createCombination());
    if (!mCombination) {
        // Nothing to read into: the load fails rather than answer no tree.
        streamer.setState(SERI::IStreamer::eIOError);
        return;
    }
    // Class names in the stream come from outside.
    CStoredTreeScope stored;
    SERI::ISerContext& sink = streamer.beginAttributes();
    describe(sink);
    if (streamer.isGood()) {
        const bool attached = mVersion <= 2 ? attachReferencedPatterns(streamer) : attachPatterns(streamer);
        mCombination->relinkTree();
        // The layer can be read only once the patterns hang in the tree, because its items are
        // matched to the tree's elements by position.
        if (attached) {
            CPropertyLayerStreamer user("UserProperties", mCombination, kTempLayer);
            sink.addCollection(user);
        }
    }
    streamer.endAttributes();
    // Tested after endAttributes, so that an error raised there counts too. The unheld patterns go
    // before clearChildren: once the children are released, mPatterns may point at deleted
    // elements whose counts can no longer be read. What remains is a combination without children.
    if (!streamer.isGood()) {
        // A tree read in part is never handed on with its patterns; those
        // read but not yet attached belong to nobody.
        for (AElement* pattern : mPatterns)
            dropUnheld(pattern);
        mCombination->clearChildren();
        mPatterns.clear();
        deleteReferences();
    }
}

bool CElementTreePacker::attachPatterns(SERI::IInputStreamer& streamer)
{
    // mPatterns is emptied and refilled with the attached patterns, so afterwards it lists just
    // children of the combination. The loop goes on after a wrong type so that each remaining
    // pattern is either attached or dropped; the reported format error still makes readFrom give
    // up the tree.
    std::vector<AElement*> read;
    read.swap(mPatterns);
    for (AElement* pattern : read) {
        if (pattern->getType() != kPatternLevel) {
            traceText(TCSI::eTraceError, "Failed to read a ComplexCollection-Item of Patterns");
            dropUnheld(pattern);
            streamer.reportBadFormat("Patterns");
            continue;
        }
        mCombination->addChild(pattern);
        mPatterns.push_back(pattern);
    }
    return streamer.isGood();
}

bool CElementTreePacker::attachReferencedPatterns(SERI::IInputStreamer& streamer)
{
    // The targets are filled in by this call, so no reference can be judged before it.
    streamer.resolveDeferred();
    bool complete = streamer.isGood();
    for (const CPatternReference* reference : mPatternReferences) {
        if (reference->getPattern() == nullptr)
            complete = false;
    }
    if (!complete) {
        if (streamer.isGood())
            streamer.reportBadFormat("PatternReference");
        // None of the targets has been attached yet, so those without a holder are deleted here,
        // and each reference is cleared so that it does not point at a deleted element.
        for (CPatternReference* reference : mPatternReferences) {
            dropUnheld(reference->getTarget());
            reference->setTarget(nullptr);
        }
        return false;
    }
    resolvePatternReferences();
    return true;
}

void CElementTreePacker::writeTo(SERI::IOutputStreamer& streamer)
{
    SERI::ISerContext& sink = streamer.beginAttributes();
    describe(sink);
    // The deferred patterns go out before the UserProperties, the order in which readFrom takes
    // them in.
    if (mVersion < kInlinePatternsVersion)
        streamer.resolveDeferred();
    if (mCombination) {
        CPropertyLayerStreamer user("UserProperties", mCombination, kTempLayer);
        sink.addCollection(user);
    }
    streamer.endAttributes();
}

void CElementTreePacker::clearPropertyLayer(std::int32_t layer)
{
    if (!mCombination)
        return;
    std::vector<AElement*> elements;
    // Actions are included here, unlike in the stored layers.
    collectAll(mCombination.get(), elements);
    for (AElement* element : elements) {
        PARI::CRwParamSet changed;
        element->clearParameterLayer(layer, changed, -1);
        // The parameters the segment's reference properties give.
        if (element->getType() != kSegmentLevel)
            continue;
        PARI::CParamIdKeySet ids;
        element->acquireRefProperties(ids);
        std::vector<PARI::PARAM_ID> list;
        ids.toVector(list);
        for (PARI::PARAM_ID id : list) {
            // An id may have no reference, or a reference without a parameter; both are passed
            // over.
            const RcOperandPtr reference = element->getRefProperty(id);
            if (const PARI::CParameterPtr parameter = reference ? reference->getParameter() : PARI::CParameterPtr())
                parameter->clearLayer(layer);
        }
    }
}

RcElementPtr CElementTreePacker::getCombination() const { return mCombination; }

RcElementPtr CElementTreePacker::getPattern(std::int32_t index) const
{
    return mCombination ? mCombination->getChildByNumber(index) : RcElementPtr();
}

RcElementPtr CElementTreePacker::copyPattern(std::int32_t index) const
{
    const RcElementPtr pattern = getPattern(index);
    return pattern ? pattern->makeDeepCopy() : RcElementPtr();
}

void CElementTreePacker::writePropertyLayer(std::int32_t layer, std::string& buffer)
{
    // Without a combination the buffer stays as it was and is not emptied.
    if (!mCombination)
        return;
    SERI::CBinaryBufferWriter writer(buffer);
    SERI::CObj2ByteStream streamer(&writer);
    CPropertyLayerStreamer properties("Properties", mCombination, layer);
    streamer.streamCollection(properties);
}

bool CElementTreePacker::readPropertyLayer(std::int32_t layer, const std::string& buffer)
{
    if (!mCombination)
        return false;
    SERI::CBinaryBufferReader reader(buffer.data(), static_cast<std::int32_t>(buffer.size()));
    SERI::CByteStream2Obj streamer(&reader);
    // The held tree should have the shape of the one the buffer was written from, since nothing
    // but position ties an item to its element.
    CPropertyLayerStreamer properties("Properties", mCombination, layer);
    streamer.streamCollection(properties);
    return streamer.isGood();
}

void CElementTreePacker::buildPatternReferences()
{
    deleteReferences();
    if (!mCombination)
        return;
    // References follow the child order, and resolvePatternReferences adds the patterns back in
    // that same order.
    for (std::int32_t i = 0; i < mCombination->getChildCount(); ++i) {
        auto* reference = dynamic_cast<CPatternReference*>(mElementFactory->create("PatternReference"));
        if (reference == nullptr)
            continue;
        reference->setTarget(mCombination->getChildByNumber(i).get());
        mPatternReferences.push_back(reference);
    }
}

void CElementTreePacker::deleteReferences()
{
    for (CPatternReference* reference : mPatternReferences)
        delete reference;
    mPatternReferences.clear();
}

void CElementTreePacker::clear()
{
    // The patterns may go with the combination, so mPatterns is just emptied; the references are
    // owned here and deleted.
    mCombination.reset();
    deleteReferences();
    mPatterns.clear();
}

void CElementTreePacker::setCombination(RcElementPtr combination)
{
    // The parameter is a counted pointer of its own, so passing the combination already held
    // survives this clear.
    clear();
    mCombination = std::move(combination);
    mPatterns.clear();
    if (mCombination) {
        // A packer at version 2 moves to 3 here, so a tree set this way is written with its
        // patterns in place.
        if (mVersion < kInlinePatternsVersion)
            mVersion = kInlinePatternsVersion;
        for (std::int32_t i = 0; i < mCombination->getChildCount(); ++i)
            mPatterns.push_back(mCombination->getChildByNumber(i).get());
    }
    if (mVersion < kInlinePatternsVersion)
        buildPatternReferences();
}

void CElementTreePacker::commitTemporaryProperties()
{
    if (!mCombination)
        return;
    std::vector<AElement*> elements;
    collectAll(mCombination.get(), elements);
    // The flag is true for exactly version 3 and false for lower and higher ones.
    for (AElement* element : elements)
        element->commitTemporaryValues(mVersion == kInlinePatternsVersion);
}

void CElementTreePacker::copyTemporaryToUserLayer()
{
    if (!mCombination)
        return;
    std::vector<AElement*> elements;
    collectAll(mCombination.get(), elements);
    for (AElement* element : elements) {
        const PARI::CRwParamSet* set = element->getPropertySet();
        if (set == nullptr)
            continue;
        // Parameters without a temporary value keep their user value. The user layer gets a clone,
        // so the two layers do not share one value object, and the temporary value is not cleared
        // here.
        for (const auto& member : set->getMembers()) {
            if (member.second->hasLayerValue(PARI::LAYER_TEMP))
                member.second->setUserValue(member.second->getValue(PARI::LAYER_TEMP, false)->clone());
        }
    }
}

void CElementTreePacker::resolvePatternReferences()
{
    if (!mCombination)
        return;
    // Cleared first so that the children end up as exactly the referenced patterns, in list order.
    mCombination->clearChildren();
    for (const CPatternReference* reference : mPatternReferences) {
        if (AElement* pattern = reference->getPattern())
            mCombination->addChild(pattern);
    }
}

} // namespace USP
