/*
 * Keeps counted parameters in a map ordered by id and streams, combines, copies and observes them.
 * Reading and writing both run through describe, where CContent turns the map into elements and
 * back. Nearly all changes to the map go through insert, remove or removeAll, which pair each
 * reference with a release and each callback with its removal. A member's change reaches the set
 * first and is then passed on to the registered archives. The algebra methods fill their target
 * through its own addParameter, so the target decides between sharing and cloning.
 */
#include "parameters/pari/iparameterset.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/creadparamset.h"
#include "parameters/pari/paritrace.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"

#include <algorithm>

namespace PARI {

namespace {

    // The members as the collection "Content" of "Element"s.
    class CContent : public SERI::ICollectionAttribute {
    public:
        explicit CContent(IParameterSet& set)
            : ICollectionAttribute("Content", set.getSize())
            , mSet(set)
        {
        }

        void readItems(SERI::IInputStreamer& streamer) override
        {
            // On reading, readFrom has emptied the set before CContent was built with its size, so
            // a count above 0 here comes from the stream.
            const std::int32_t announced = getSize();
            std::int32_t taken = 0;
            while (taken < announced && streamer.isGood()) {
                CParameter* read = nullptr;
                CParameter::CStreamer parameter(&read);
                SERI::ISerContext& sink = streamer.beginAttributes();
                SERI::CComplexAttribute element("Element", &parameter);
                sink.addComplexAttribute(element);
                streamer.endAttributes();
                if (read == nullptr)
                    break;
                // Counted before the test for a known id, so a duplicate is no shortfall: ids 2,
                // 2, 1 with 3 announced give 3 taken and 2 members.
                ++taken;
                // insert would replace the member, so the test is what keeps the first of two
                // equal ids.
                if (!mSet.contains(read->getId()))
                    mSet.insert(read);
                // The set holds the reference insert took; this one belongs to the loop and must
                // go for a skipped duplicate too.
                read->release();
            }
            if (taken < announced) {
                traceError(
                    "ParameterSet: " + std::to_string(taken) + " of " + std::to_string(announced) + " elements read");
                // An error the streamer already reports is kept; only a state that is still good
                // becomes a bad format.
                if (streamer.getState() == SERI::IStreamer::eGood)
                    streamer.setState(SERI::IStreamer::eBadFormat);
            }
        }

        void writeItems(SERI::IOutputStreamer& streamer) override
        {
            for (const auto& [id, member] : mSet.getMembers()) {
                // CStreamer needs the address of a changeable pointer, which the map's const entry
                // cannot give.
                CParameter* written = member;
                CParameter::CStreamer parameter(&written);
                SERI::ISerContext& sink = streamer.beginAttributes();
                SERI::CComplexAttribute element("Element", &parameter);
                sink.addComplexAttribute(element);
                streamer.endAttributes();
            }
        }

    private:
        IParameterSet& mSet;
    };

} // namespace

// Emptying also takes the set's callback off members that others still hold, which would otherwise
// call a destroyed set.
IParameterSet::~IParameterSet() { removeAll(); }

void IParameterSet::readFrom(SERI::IInputStreamer& streamer)
{
    removeAll();
    streamAttributes(streamer);
}

void IParameterSet::writeTo(SERI::IOutputStreamer& streamer) { streamAttributes(streamer); }

void IParameterSet::describe(SERI::ISerContext& sink)
{
    CContent content(*this);
    sink.addCollection(content);
    // Members read from a stream are observed as well.
    if (!mArchives.empty())
        observeMembers();
}

void IParameterSet::onParameterChanged(CParameter* parameter)
{
    // An archive may add or remove archives while it is called, so the loop runs over a copy. The
    // lookup in the live list skips one removed meanwhile; one added meanwhile first hears the
    // next change.
    const std::vector<CParameter::CParameterCB*> archives = mArchives;
    for (CParameter::CParameterCB* archive : archives)
        if (std::find(mArchives.begin(), mArchives.end(), archive) != mArchives.end())
            archive->onParameterChanged(parameter);
}

bool IParameterSet::isAlgebraTarget(const IParameterSet* other, const IParameterSet& target) const
{
    // The target is emptied before the sources are read, so a target that is also a source would
    // lose its members first. The callers return on false and leave all sets as they were.
    const bool valid = &target != this && &target != other;
    ZEL_ASSERT(valid);
    return valid;
}

void IParameterSet::getSymmetricDifference(IParameterSet& other, IParameterSet& target)
{
    if (!isAlgebraTarget(&other, target))
        return;
    target.removeAll();
    for (const auto& [id, member] : mMembers)
        if (!other.contains(static_cast<PARAM_ID>(id)))
            target.addParameter(member);
    for (const auto& [id, member] : other.mMembers)
        if (!contains(static_cast<PARAM_ID>(id)))
            target.addParameter(member);
}

void IParameterSet::getIntersection(IParameterSet& other, IParameterSet& target)
{
    if (!isAlgebraTarget(&other, target))
        return;
    target.removeAll();
    // The id decides, not the value: for an id in both sets the target gets this set's member.
    for (const auto& [id, member] : mMembers)
        if (other.contains(static_cast<PARAM_ID>(id)))
            target.addParameter(member);
}

void IParameterSet::getUnion(IParameterSet& other, IParameterSet& target)
{
    if (!isAlgebraTarget(&other, target))
        return;
    target.removeAll();
    for (const auto& [id, member] : mMembers)
        target.addParameter(member);
    for (const auto& [id, member] : other.mMembers)
        if (!target.contains(static_cast<PARAM_ID>(id)))
            target.addParameter(member);
}

void IParameterSet::getUserLayerParameters(IParameterSet& target)
{
    if (!isAlgebraTarget(nullptr, target))
        return;
    target.removeAll();
    for (const auto& [id, member] : mMembers)
        if (member->hasLayerValue(LAYER_USER))
            target.addParameter(member);
}

void IParameterSet::begin() { mCursor = 0; }

bool IParameterSet::hasMore() const
{
    // After id 0xFFFF the cursor is 0x10000, which the cast would turn into 0 and so start over;
    // the range test ends the walk instead.
    return mCursor <= 0xFFFF && mMembers.lower_bound(static_cast<std::uint16_t>(mCursor)) != mMembers.end();
}

PARAM_ID IParameterSet::getNextId()
{
    if (!hasMore())
        return kNoParameter;
    // The cursor is an id and not a map iterator, so members may come and go during a walk. With
    // ids 1, 2 and 17, returning 1 sets it to 2; if 2 is then removed, lower_bound finds 17.
    const auto at = mMembers.lower_bound(static_cast<std::uint16_t>(mCursor));
    mCursor = at->first + 1;
    return static_cast<PARAM_ID>(at->first);
}

CParameter* IParameterSet::find(PARAM_ID id) const
{
    const auto at = mMembers.find(static_cast<std::uint16_t>(id));
    return at != mMembers.end() ? at->second : nullptr;
}

bool IParameterSet::contains(PARAM_ID id) const { return mMembers.count(static_cast<std::uint16_t>(id)) != 0; }

void IParameterSet::forget(CParameter* member)
{
    // Runs for members that were never observed as well. The callback goes first, because the
    // release may free the member.
    member->removeCallback(this);
    member->release();
}

void IParameterSet::insert(CParameter* parameter)
{
    if (parameter == nullptr)
        return;
    // Reference first, then the old member's release, then the callback: inserting the member
    // already held keeps it alive, and forget does not strip a callback just added.
    parameter->addRef();
    CParameter*& slot = mMembers[static_cast<std::uint16_t>(parameter->getId())];
    CParameter* old = slot;
    slot = parameter;
    if (old != nullptr)
        forget(old);
    if (!mArchives.empty())
        parameter->addCallback(this);
}

void IParameterSet::remove(PARAM_ID id)
{
    const auto at = mMembers.find(static_cast<std::uint16_t>(id));
    if (at == mMembers.end())
        return;
    CParameter* member = at->second;
    mMembers.erase(at);
    forget(member);
}

CParameterPtr IParameterSet::take(PARAM_ID id)
{
    // The pointer takes its reference before remove drops the set's, which may be the last.
    CParameterPtr taken(find(id));
    remove(id);
    return taken;
}

void IParameterSet::removeAll()
{
    TMembers members;
    // The set is already empty while its members are released, so nothing called from there meets
    // a half-cleared map.
    members.swap(mMembers);
    for (const auto& [id, member] : members)
        forget(member);
}

void IParameterSet::insertAll(const IParameterSet& other)
{
    if (&other == this)
        return;
    // Goes through insert and not addParameter, so members are shared even by a set that would
    // clone.
    for (const auto& [id, member] : other.mMembers)
        insert(member);
}

void IParameterSet::copyClonesTo(IParameterSet& target) const
{
    if (&target == this)
        return;
    target.removeAll();
    for (const auto& [id, member] : mMembers)
        target.insert(member->clone());
}

void IParameterSet::shareTo(IParameterSet& target) const
{
    if (&target == this)
        return;
    target.removeAll();
    for (const auto& [id, member] : mMembers)
        target.insert(member);
}

void IParameterSet::addArchive(CParameter::CParameterCB* archive)
{
    if (archive == nullptr)
        return;
    if (std::find(mArchives.begin(), mArchives.end(), archive) == mArchives.end())
        mArchives.push_back(archive);
    // Also runs for an archive already listed, so members can get the same callback repeatedly and
    // must still report a change once.
    observeMembers();
}

// Members keep the set's callback; with no archive left, onParameterChanged has nobody to call.
void IParameterSet::removeArchive(CParameter::CParameterCB* archive) { std::erase(mArchives, archive); }

void IParameterSet::observeMembers()
{
    for (const auto& [id, member] : mMembers)
        member->addCallback(this);
}

std::int32_t IParameterSet::countLayerValues(std::int32_t layer) const
{
    return static_cast<std::int32_t>(std::count_if(
        mMembers.begin(), mMembers.end(), [layer](const auto& entry) { return entry.second->hasLayerValue(layer); }));
}

void writeObjectAsXmlText(SERI::IComplexType& object, std::string& text)
{
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(object);
    writer.flush();
}

} // namespace PARI
