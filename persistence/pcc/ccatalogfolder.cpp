/*
 * Implements a folder whose children live in a factory it owns; lookups, counts and snapshots take
 * the factory's lock and read its list. Sorting works on a copied list of handles, so the
 * factory's own order stays as it is. The folder's life depends on two counts, handles and living
 * children, and unloadOrDelete and unlockChildren work together so that it is not deleted while
 * children still live.
 */
#include "persistence/pcc/ccatalogfolder.h"

#include "frame/mmu/cpagedpool.h"
#include "frame/ossi/ossiassert.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

namespace PCC {

namespace {

    // Upper-cased names byte by byte over the shorter length, the shorter first.
    bool nameBefore(const CCatalogNode& a, const CCatalogNode& b)
    {
        // Names that differ only in case compare equal here: of "ab" and "AB" neither comes first,
        // while "ab" comes before "ABC" by its length. The inner casts to unsigned char keep bytes
        // above 127 in the range toupper accepts.
        const std::string& x = a.getName();
        const std::string& y = b.getName();
        const std::size_t n = std::min(x.size(), y.size());
        for (std::size_t i = 0; i < n; ++i) {
            const auto cx = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(x[i])));
            const auto cy = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(y[i])));
            if (cx != cy)
                return cx < cy;
        }
        return x.size() < y.size();
    }

    bool propertyBefore(CCatalogNode& a, CCatalogNode& b, PARI::PARAM_ID id)
    {
        PARI::CParameterPtr pa = a.getProperty(id);
        PARI::CParameterPtr pb = b.getProperty(id);
        // With both missing this is false, as stable_sort needs: two such nodes count as equal.
        if (!pa || !pb)
            return !pa && pb;
        return pa->isLessThan(pb.get());
    }

    void sortNodes(std::vector<CCatalogNodePtr>& nodes, std::int32_t sortId, bool ascending)
    {
        if (sortId == CCatalogFolder::kUnsorted || (sortId == PARI::ZEL_CATALOG_NODE_INDEX && ascending))
            return;
        const auto id = static_cast<PARI::PARAM_ID>(sortId);
        auto before = [id](const CCatalogNodePtr& a, const CCatalogNodePtr& b) {
            return id == PARI::ZEL_CATALOG_NODE_NAME ? nameBefore(*a, *b) : propertyBefore(*a, *b, id);
        };
        // Descending swaps the arguments rather than reversing the result, so equal nodes keep the
        // factory's order both ways, and nodes without the property come last.
        if (ascending)
            std::stable_sort(nodes.begin(), nodes.end(), before);
        else
            std::stable_sort(nodes.begin(), nodes.end(),
                [&before](const CCatalogNodePtr& a, const CCatalogNodePtr& b) { return before(b, a); });
    }

} // namespace

CCatalogFolder::CCatalogFolder(const std::string& name, CCatalogFolder* parent, IChildNodeFactory* factory)
    : CCatalogNode(name, parent)
    , mFactory(factory)
{
    if (mFactory == nullptr)
        OSSI::assertFailed("pcc\\defaultconfig\\ccatalogfolder", 452);
    else
        mFactory->setOwnerNode(this);
}

CCatalogFolder::~CCatalogFolder() { delete mFactory; }

void* CCatalogFolder::operator new(std::size_t size) { return getPagedPool().allocate(size); }

void CCatalogFolder::operator delete(void* block) { getPagedPool().release(block); }

MMU::CPagedPool& CCatalogFolder::getPagedPool()
{
    // Never taken down: folders in static objects may go back at exit.
    static MMU::CPagedPool* const pool = new MMU::CPagedPool(sizeof(CCatalogFolder));
    return *pool;
}

void CCatalogFolder::describe(SERI::ISerContext& sink)
{
    describeNode(sink);
    std::uint16_t id = getObjectId();
    // The sink works on the local copy; a value it stores there reaches the folder only through
    // setObjectId.
    SERI::CSimpleAttribute<std::uint16_t> folderId("FolderId", &id, true);
    sink.addSimpleAttribute(folderId);
    setObjectId(id);
}

template <class TVisitor> void CCatalogFolder::acceptAs(TVisitor& visitor)
{
    if (!isHeld()) {
        OSSI::assertFailed("pcc\\defaultconfig\\ccatalogfolder", 185);
        return;
    }
    visitor.visitFolder(CCatalogNodePtr(this));
}

void CCatalogFolder::accept(ICatalogVisitor& visitor) { acceptAs(visitor); }

void CCatalogFolder::accept(IConstCatalogVisitor& visitor) { acceptAs(visitor); }

void CCatalogFolder::lockChildren() { mChildCount.fetch_add(1, std::memory_order_acq_rel); }

void CCatalogFolder::unlockChildren()
{
    // fetch_sub returns the count before the step, so 1 means it is now zero; the folder then goes
    // only if no handle is left either. The caller must not touch the folder afterwards unless it
    // holds a handle or another child lock.
    const std::uint16_t before = mChildCount.fetch_sub(1, std::memory_order_acq_rel);
    ZEL_ASSERT_AS("ccatalogfolder", before != 0);
    if (before == 1 && getReferenceCount() == 0)
        delete this;
}

void CCatalogFolder::unloadOrDelete()
{
    // Take two children, one of them still held elsewhere: the extra lock raises the count from 2
    // to 3, releaseChildren brings it to 2 and the unlock to 1, so the folder waits for the held
    // child. Without the extra lock, the last child released could delete the folder while
    // releaseChildren is still running.
    if (getLivingChildCount() == 0 || mFactory == nullptr) {
        delete this;
        return;
    }
    // The folder goes with its last living child.
    lockChildren();
    {
        // This guard must end before unlockChildren, which may delete the folder and with it the
        // factory the lock comes from.
        std::lock_guard<std::recursive_mutex> guard(mFactory->getLock());
        mFactory->releaseChildren();
    }
    unlockChildren();
}

CCatalogNodePtr CCatalogFolder::findChild(const std::string& name)
{
    if (mFactory == nullptr)
        return CCatalogNodePtr();
    std::lock_guard<std::recursive_mutex> guard(mFactory->getLock());
    for (const CCatalogNodePtr& child : mFactory->getChildren()) {
        if (child && child->getName() == name)
            return child;
    }
    return CCatalogNodePtr();
}

CCatalogNodePtr CCatalogFolder::findNode(const std::string& path)
{
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos || mFactory == nullptr)
        return CCatalogNodePtr();
    // findChild takes the same lock again, which works because the mutex is recursive. "x/y"
    // answers x if x is an entry; if x is a folder, the search goes on there with "y", which has
    // no slash, and gives null.
    std::lock_guard<std::recursive_mutex> guard(mFactory->getLock());
    CCatalogNodePtr child = findChild(path.substr(0, slash));
    if (!child || child->isEntry())
        return child;
    return child->findNode(path.substr(slash + 1));
}

CCatalogNodePtr CCatalogFolder::findEntry(const std::string& path)
{
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos)
        return findChild(path);
    if (mFactory == nullptr)
        return CCatalogNodePtr();
    std::lock_guard<std::recursive_mutex> guard(mFactory->getLock());
    CCatalogNodePtr child = findChild(path.substr(0, slash));
    if (!child || child->isEntry())
        return child;
    return child->findEntry(path.substr(slash + 1));
}

CCatalogFolder::CCatalogConstIterator CCatalogFolder::getConstIterator(std::int32_t sortId, bool ascending)
{
    // The iterator keeps its own handles, so children added to or dropped from the factory later
    // do not change what it walks.
    std::vector<CCatalogNodePtr> children;
    getChildren(sortId, ascending, children);
    return CCatalogConstIterator(std::move(children));
}

CCatalogNodePtr CCatalogFolder::getNext(CCatalogConstIterator& iterator)
{
    if (mFactory == nullptr)
        return iterator.next();
    std::lock_guard<std::recursive_mutex> guard(mFactory->getLock());
    return iterator.next();
}

void CCatalogFolder::getChildren(std::int32_t sortId, bool ascending, std::vector<CCatalogNodePtr>& children)
{
    children.clear();
    if (mFactory == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> guard(mFactory->getLock());
    const IChildNodeFactory::TNodeList& list = mFactory->getChildren();
    children.assign(list.begin(), list.end());
    sortNodes(children, sortId, ascending);
}

std::int32_t CCatalogFolder::getChildCount()
{
    if (mFactory == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(mFactory->getLock());
    // Counts the nodes in the factory's list, which can differ from the living children while
    // released ones are still held.
    return static_cast<std::int32_t>(mFactory->getChildren().size());
}

bool CCatalogFolder::hasFolderChild()
{
    if (mFactory == nullptr)
        return false;
    std::lock_guard<std::recursive_mutex> guard(mFactory->getLock());
    const IChildNodeFactory::TNodeList& list = mFactory->getChildren();
    return std::any_of(
        list.begin(), list.end(), [](const CCatalogNodePtr& child) { return child && !child->isEntry(); });
}

} // namespace PCC
