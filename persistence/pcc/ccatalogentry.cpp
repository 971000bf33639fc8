/*
 * Implements the catalogue's leaf: a path search ends here with a comparison of the whole name,
 * and a request for a child factory goes up to the parent folder. Entries are allocated from one
 * pool whose blocks have the size of this class.
 */
#include "persistence/pcc/ccatalogentry.h"

#include "frame/mmu/cpagedpool.h"
#include "frame/ossi/ossiassert.h"
#include "persistence/pcc/ccatalogfolder.h"

namespace PCC {

CCatalogEntry::CCatalogEntry(const std::string& name, CCatalogFolder* parent)
    : CCatalogNode(name, parent)
{
}

void* CCatalogEntry::operator new(std::size_t size) { return getPagedPool().allocate(size); }

void CCatalogEntry::operator delete(void* block) { getPagedPool().release(block); }

MMU::CPagedPool& CCatalogEntry::getPagedPool()
{
    // Never taken down: entries in static objects may go back at exit.
    static MMU::CPagedPool* const pool = new MMU::CPagedPool(sizeof(CCatalogEntry));
    return *pool;
}

void CCatalogEntry::accept(ICatalogVisitor& visitor)
{
    // The visitor receives a counted handle on this node. If nobody held the node already, that
    // handle would be the only one, and the node could go when it is dropped.
    if (!isHeld()) {
        OSSI::assertFailed("pcc\\defaultconfig\\ccatalogentry", 104);
        return;
    }
    visitor.visitEntry(CCatalogNodePtr(this));
}

void CCatalogEntry::accept(IConstCatalogVisitor& visitor)
{
    if (!isHeld()) {
        OSSI::assertFailed("pcc\\defaultconfig\\ccatalogentry", 104);
        return;
    }
    visitor.visitEntry(CCatalogNodePtr(this));
}

CCatalogNodePtr CCatalogEntry::findNode(const std::string& path)
{
    return path == getName() ? CCatalogNodePtr(this) : CCatalogNodePtr();
}

CCatalogNodePtr CCatalogEntry::findEntry(const std::string& path) { return findNode(path); }

IChildNodeFactory* CCatalogEntry::getChildNodeFactory()
{
    // An entry without a parent has no factory to offer, so callers must expect null.
    CCatalogFolder* parent = getParentFolder();
    return parent != nullptr ? parent->getChildNodeFactory() : nullptr;
}

} // namespace PCC
