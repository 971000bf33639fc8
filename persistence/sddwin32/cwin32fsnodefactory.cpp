/*
 * Turns a folder on the disk into catalogue nodes and carries out creation and removal there. New
 * nodes go into mPending first, whether a caller asked for them or a listing found them. list()
 * drops what both lists held, collects the folder's items in mPending and moves those that pass
 * the property filter to mChildren. Sub-folders get a factory of their own with the same filters,
 * so a tree is read level by level.
 */
#include "persistence/sddwin32/cwin32fsnodefactory.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sdd/centrypreview.h"
#include "persistence/sddwin32/sddwin32trace.h"
#include "trace/seri/cutilities.h"
#include "trace/tcsi/tcsiassert.h"

#include <utility>

namespace SDDWin32 {

namespace {

    constexpr const char* kSource = "cwin32fsnodefactory";

    // May return null after the assertion, so callers check the result before they use it.
    FSAI::IAbstractFactory* files()
    {
        FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
        if (factory == nullptr)
            TCSI::assertFailed(kSource, __LINE__);
        return factory;
    }

    // The design's colour information from the ".inf" file of the same stem.
    void loadColourInformation(PCC::CCatalogNode& entry, const std::string& infPath, FSAI::IAbstractFactory& access)
    {
        std::optional<BTI::CByteArray> bytes = SDD::readWholeFile(infPath, access, 0);
        if (!bytes)
            return;
        auto* value = new BTI::CByteArray;
        // Read before release() gives the buffer away, so the length does not depend on what the
        // array reports afterwards.
        const std::uint32_t length = bytes->getLength();
        value->assign(bytes->release(), length);
        PARI::CParameterPtr colours(
            new PARI::CParameter(PARI::EBY_DESIGN_COLOR_INFORMATION, new PARI::CVariant(value)));
        entry.setProperty(colours.get());
    }

} // namespace

CWin32FsNodeFactory::CWin32FsNodeFactory(
    std::string folderPath, std::shared_ptr<PCC::IChildNodeValidator> filter, SDDI::CPropertySet* propertyFilter)
    : mFolderPath(std::move(folderPath))
    , mFilter(std::move(filter))
    , mPropertyFilter(propertyFilter)
{
    // The base class gets a plain pointer, while mFilter keeps the validator alive for as long as
    // this factory exists.
    setValidator(mFilter.get());
}

CWin32FsNodeFactory::~CWin32FsNodeFactory() { releaseChildren(); }

PCC::CCatalogNodePtr CWin32FsNodeFactory::createEntry(const std::string& name, const PARI::IParameterSet&)
{
    if (getTraceArea().isEnabled(TCSI::eTraceInfo))
        getTraceArea().traceText(TCSI::eTraceInfo, "properties are ignored");
    return createEntry(name);
}

// Does not touch the disk. The pending list holds the node until the next listing, which drops it
// and makes a new one if the file exists by then.
PCC::CCatalogNodePtr CWin32FsNodeFactory::createEntry(const std::string& name)
{
    PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(name, mOwner));
    mPending.push_back(entry);
    return entry;
}

PCC::CCatalogNodePtr CWin32FsNodeFactory::createFolder(const std::string& name)
{
    FSAI::IAbstractFactory* access = files();
    // Nothing is added to the pending list if the directory cannot be made, for example because it
    // exists already.
    if (access == nullptr || !access->createDirectory(pathOf(name)))
        return {};
    return makeFolder(name);
}

// Makes the node only, so it also serves folders that list() found on the disk.
PCC::CCatalogNodePtr CWin32FsNodeFactory::makeFolder(const std::string& name)
{
    auto* factory = new CWin32FsNodeFactory(pathOf(name), mFilter, mPropertyFilter.get());
    PCC::CCatalogNodePtr folder(new PCC::CCatalogFolder(name, mOwner, factory));
    mPending.push_back(folder);
    return folder;
}

const PCC::IChildNodeFactory::TNodeList& CWin32FsNodeFactory::getChildren()
{
    if (mReload)
        list();
    return mChildren;
}

void CWin32FsNodeFactory::list()
{
    FSAI::IAbstractFactory* access = files();
    FSAI::CFileEnumeratorPtr items
        = access != nullptr ? access->createEnumerator(mFolderPath) : FSAI::CFileEnumeratorPtr();
    if (!items) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    // Comes after the enumerator check, so a folder that cannot be read keeps its previous
    // children.
    releaseChildren();
    while (items->hasMore()) {
        const FSAI::CFileInfo item = items->getNext();
        // A node for "." or ".." would lead back to this folder or its parent, and a walk through
        // the subtree would not end.
        if (item.name.empty() || item.name == "." || item.name == "..")
            continue;
        if ((item.attributes & FSAI::CFileInfo::FOLDER) != 0) {
            makeFolder(item.name);
            continue;
        }
        if (!validate(item.name))
            continue;
        PCC::CCatalogNodePtr entry = createEntry(item.name);
        entry->setSize(item.size);
        if (SERI::CUtilities::endsWithIgnoreCase(item.name, ".exp")
            || SERI::CUtilities::endsWithIgnoreCase(item.name, ".dst"))
            loadColourInformation(*entry, pathOf(item.name.substr(0, item.name.size() - 3) + "inf"), *access);
    }
    for (PCC::CCatalogNodePtr& node : mPending) {
        // Checked only now because the colour property it may compare is loaded in the loop above.
        if (mPropertyFilter && node->isEntry() && !node->matchesProperties(*mPropertyFilter))
            continue;
        mChildren.push_back(std::move(node));
    }
    mPending.clear();
}

void CWin32FsNodeFactory::releaseChildren()
{
    // Moved out first: a node that goes may reach this factory again.
    TNodeList children = std::exchange(mChildren, {});
    TNodeList pending = std::exchange(mPending, {});
}

bool CWin32FsNodeFactory::removeEntry(const std::string& name)
{
    FSAI::IAbstractFactory* access = files();
    const bool removed = access != nullptr && access->deleteFile(pathOf(name));
    // A failed removal leaves the flag: files added meanwhile still show.
    if (removed)
        mReload = true;
    return removed;
}

bool CWin32FsNodeFactory::removeFolder(const std::string& name)
{
    FSAI::IAbstractFactory* access = files();
    const bool removed = access != nullptr && access->removeDirectory(pathOf(name));
    if (removed)
        mReload = true;
    return removed;
}

} // namespace SDDWin32
