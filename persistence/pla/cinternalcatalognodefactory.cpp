/*
 * Keeps the child nodes of a catalogue folder in a list that mirrors one stored object. Creating
 * or removing a folder reloads the list, alters it and writes it back through the storage handler;
 * getChildren() also filters and numbers it. mNeedsLoading tells whether the list must be read
 * anew, and the recursive lock lets these methods call one another. CRootNodeSender searches such
 * a list for one folder and answers the callback.
 */
#include "persistence/pla/cinternalcatalognodefactory.h"

#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pla/cinternalstorage.h"
#include "persistence/pla/cstoragehandler.h"
#include "persistence/pla/platrace.h"
#include "persistence/plai/caccesssynch.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "trace/seri/cutilities.h"
#include "trace/tcsi/tcsiassert.h"

#include <cstring>
#include <mutex>
#include <utility>

namespace PLA {

namespace {
    constexpr const char* kSource = "cinternalcatalognodefactory";

    using TLock = std::lock_guard<std::recursive_mutex>;

    std::string upper(std::string text)
    {
        SERI::CUtilities::toUpper(text);
        return text;
    }
} // namespace

CInternalCatalogNodeFactory::CInternalCatalogNodeFactory(SDDI::CPropertySet* propertyFilter, CInternalStorage* storage)
    : CInternalCatalogNodeFactory(propertyFilter, storage != nullptr ? storage->getLink() : TStorageLink())
{
}

// Members are built in the order of their declaration: mLoader takes the address of mChildren and
// reads the class name from link, and only then is link moved into mLink. With mLink declared
// first, link would be empty by then.
CInternalCatalogNodeFactory::CInternalCatalogNodeFactory(SDDI::CPropertySet* propertyFilter, TStorageLink link)
    : mPropertyFilter(propertyFilter)
    , mLoader(&mChildren, link ? link->getCatalogClassName() : std::string(), this)
    , mLink(std::move(link))
{
    if (!mLink)
        TCSI::assertFailed(kSource, __LINE__);
}

CInternalCatalogNodeFactory::~CInternalCatalogNodeFactory() { releaseChildren(); }

SERI::IComplexType* CInternalCatalogNodeFactory::create(const char* className)
{
    if (className != nullptr && std::strcmp(className, PCC::CCatalogFolder::kClassName) == 0)
        return new PCC::CCatalogFolder(std::string(), mOwner, createChildFactory(mPropertyFilter.get(), mLink));
    if (className != nullptr && std::strcmp(className, PCC::CCatalogEntry::kClassName) == 0)
        return new PCC::CCatalogEntry(std::string(), mOwner);
    traceText(TCSI::eTraceError, "CInternalCatalogNodeFactory failed to create Instance. Unknown calssName");
    return nullptr;
}

std::uint16_t CInternalCatalogNodeFactory::catalogObjectId()
{
    const std::uint16_t id = mOwner != nullptr ? mOwner->getObjectId() : (mLink ? mLink->getRootObjectId() : 0);
    if (id == 0)
        TCSI::assertFailed(kSource, __LINE__);
    return id;
}

// Leaves mNeedsLoading set, through releaseChildren(), so the next getChildren() reads again and
// numbers the nodes. Any earlier filtering of the list is undone.
bool CInternalCatalogNodeFactory::loadCatalog()
{
    const TLock lock(getLock());
    releaseChildren();
    mLoader.setObjectId(catalogObjectId());
    CStorageHandler* handler = getStorageHandler();
    return handler != nullptr && mLoader.getObjectId() != 0 && handler->loadObject(mLoader);
}

// Compares entries and folders alike, letter case included. The reload replaces the nodes in
// mChildren, so no reference into the list may be kept across this call.
bool CInternalCatalogNodeFactory::hasChild(const std::string& name)
{
    const TLock lock(getLock());
    loadCatalog();
    for (const PCC::CCatalogNodePtr& child : mChildren) {
        if (child && child->getName() == name)
            return true;
    }
    return false;
}

void CInternalCatalogNodeFactory::appendChild(const PCC::CCatalogNodePtr& node)
{
    const TLock lock(getLock());
    mChildren.push_back(node);
}

std::string CInternalCatalogNodeFactory::getOwnerName()
{
    const TLock lock(getLock());
    if (mOwner == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return {};
    }
    return mOwner->getName();
}

CStorageHandler* CInternalCatalogNodeFactory::getStorageHandler()
{
    const TLock lock(getLock());
    if (!mLink) {
        TCSI::assertFailed(kSource, __LINE__);
        return nullptr;
    }
    return mLink->getStorageHandler();
}

PCC::CCatalogNodePtr CInternalCatalogNodeFactory::findLoaded(const std::string& name, bool entry) const
{
    for (const PCC::CCatalogNodePtr& child : mChildren) {
        if (child && child->isEntry() == entry && child->getName() == name)
            return child;
    }
    return {};
}

void CInternalCatalogNodeFactory::dropChild(const PCC::CCatalogNodePtr& node)
{
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it) {
        if (it->get() == node.get()) {
            // Moved out first: the node may reach this factory as it goes.
            PCC::CCatalogNodePtr gone = std::move(*it);
            mChildren.erase(it);
            return;
        }
    }
}

// The list returned is the member itself and changes with the next load or release: whoever walks
// it has to hold the lock or take a copy.
const PCC::IChildNodeFactory::TNodeList& CInternalCatalogNodeFactory::getChildren()
{
    const TLock lock(getLock());
    if (!mNeedsLoading)
        return mChildren;
    releaseChildren();
    const bool loaded = loadCatalog();
    // Must follow loadCatalog(), which sets the flag to true. It is cleared after a failed load
    // too, so the failure is reported once and not at each call until something sets the flag
    // again.
    mNeedsLoading = false;
    if (loaded) {
        indexChildren();
        return mChildren;
    }
    const std::string text = mOwner != nullptr ? "Catalog " + mOwner->getName() + " was not loaded"
                                               : std::string("Catalog was not loaded");
    traceText(TCSI::eTraceError, text);
    if (EXMI::IExmMGR* manager = EXMI::IExmMGR::peekInstance())
        manager->raiseException(new EXMI::CZEL_DataError(text, 1));
    return mChildren;
}

// Filtered entries leave the list and get no number; folders stay whatever the filter says. With
// entries A, B and C of which B does not match, A becomes 1 and C becomes 2.
void CInternalCatalogNodeFactory::indexChildren()
{
    TNodeList kept;
    std::int32_t index = 0;
    for (PCC::CCatalogNodePtr& child : mChildren) {
        if (!child)
            continue;
        if (mPropertyFilter && child->isEntry() && !child->matchesProperties(*mPropertyFilter))
            continue;
        const PARI::CParameterPtr number(
            new PARI::CParameter(PARI::ZEL_CATALOG_NODE_INDEX, new PARI::CVariant(++index)));
        child->setProperty(number.get());
        kept.push_back(std::move(child));
    }
    TNodeList dropped = std::exchange(mChildren, std::move(kept));
}

PCC::CCatalogNodePtr CInternalCatalogNodeFactory::createFolder(const std::string& name)
{
    const TLock lock(getLock());
    // Besides the check for a duplicate this reloads the full list. Without it, the store below
    // would write the list as filtered by getChildren() and lose the entries left out.
    if (hasChild(name))
        return {};
    CStorageHandler* handler = getStorageHandler();
    if (handler == nullptr)
        return {};
    CInternalCatalogNodeFactory* childFactory = createChildFactory(mPropertyFilter.get(), mLink);
    const std::uint16_t id = handler->assignNewObjectId(mLink->getCatalogClassName().c_str());
    PCC::CCatalogNodePtr folder(new PCC::CCatalogFolder(name, mOwner, childFactory));
    // Has to come before childFactory stores: it files its children under the owner folder's
    // object id, and 0 would be refused.
    folder->setObjectId(id);
    // The new folder's own, empty, stored children.
    childFactory->storeChildren();
    mChildren.push_back(folder);
    storeChildren();
    return folder;
}

bool CInternalCatalogNodeFactory::storeChildren()
{
    const TLock lock(getLock());
    // A factory that has never loaded, such as a new folder's, has no id yet.
    if (mLoader.getObjectId() == 0)
        mLoader.setObjectId(catalogObjectId());
    CStorageHandler* handler = getStorageHandler();
    if (handler == nullptr || mLoader.getObjectId() == 0)
        return false;
    // storeObject() gets the address of this local, so the method must not return before
    // waitForCompletion() does.
    PLAI::CAccessSynch synch;
    handler->storeObject(mLoader, &synch);
    mNeedsLoading = true;
    synch.waitForCompletion();
    return synch.isSuccess();
}

// The folder's own stored object is deleted first and the list changed only on success, so a
// failed delete leaves the folder listed. A name that is not found is no failure in itself: the
// unchanged list is stored and that result returned.
bool CInternalCatalogNodeFactory::removeFolder(const std::string& name)
{
    const TLock lock(getLock());
    if (!loadCatalog())
        return false;
    const PCC::CCatalogNodePtr folder = findLoaded(name, false);
    if (!folder)
        return storeChildren();
    CStorageHandler* handler = getStorageHandler();
    if (handler == nullptr)
        return false;
    PLAI::CAccessSynch synch;
    handler->deleteObject(mLoader.getClassName(), folder->getObjectId(), &synch);
    mNeedsLoading = true;
    synch.waitForCompletion();
    if (!synch.isSuccess())
        return false;
    dropChild(folder);
    return storeChildren();
}

void CInternalCatalogNodeFactory::releaseChildren()
{
    const TLock lock(getLock());
    // Moved out first: a node that goes may reach this factory again.
    TNodeList children = std::exchange(mChildren, {});
    mNeedsLoading = true;
}

// Does all its work here: when the constructor returns, a callback that was given has had its one
// answer, the first folder of the name or an error.
CRootNodeSender::CRootNodeSender(
    const PCC::IChildNodeFactory::TNodeList& children, SDDI::ILogicDeviceClientCB* callback, const std::string& name)
    : mCallback(callback)
    , mWanted(upper(name))
{
    for (const PCC::CCatalogNodePtr& child : children) {
        if (child)
            child->accept(*this);
        if (mFound)
            return;
    }
    if (mCallback != nullptr)
        mCallback->logicDeviceError();
}

void CRootNodeSender::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    if (mFound || upper(folder->getName()) != mWanted)
        return;
    mFound = true;
    if (mCallback != nullptr)
        mCallback->logicDeviceReceiveFolder(folder);
}

} // namespace PLA
