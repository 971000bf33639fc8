#include "ui/uicutil/icatalogcb.h"

#include "ui/uicutil/cuistoragedevicecatalog.h"

namespace UICUtil {

void ICatalogCB::setCurrentNode(const PCC::CCatalogNodePtr& node)
{
    if (&node == &mCurrentNode || node.get() == mCurrentNode.get())
        return;
    mCurrentNode = node;
}

void ICatalogCB::openEntryReader(const PCC::CCatalogNodePtr& node)
{
    if (mCatalog == nullptr)
        return;
    setCurrentNode(node);
    mCatalog->openCatalogEntryReader(mCurrentNode);
}

bool ICatalogCB::makeUniqueEntryName()
{
    if (mCatalog == nullptr)
        return false;
    mCatalog->makeUniqueEntryName();
    return true;
}

void ICatalogCB::changeEntry(const PCC::CCatalogNodePtr& node, SDDI::CPropertySet* properties, bool discardContent)
{
    if (mCatalog == nullptr)
        return;
    setCurrentNode(node);
    mCatalog->changeCatalogEntry(mCurrentNode, properties, discardContent);
}

void ICatalogCB::createEntry(const std::string& name, SDDI::CPropertySet* properties)
{
    if (mCatalog == nullptr)
        return;
    releaseCurrentNode();
    mCatalog->createCatalogEntry(name, properties);
}

void ICatalogCB::deleteEntry(const std::string& name)
{
    if (mCatalog == nullptr)
        return;
    releaseCurrentNode();
    mCatalog->deleteCatalogEntry(name);
}

void ICatalogCB::overwriteEntry(const PCC::CCatalogNodePtr& node, SDDI::CPropertySet* properties)
{
    if (mCatalog == nullptr)
        return;
    setCurrentNode(node);
    mCatalog->overwriteCatalogEntry(mCurrentNode, properties);
}

} // namespace UICUtil
