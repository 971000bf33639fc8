#pragma once

#include "frame/mmu/crcptr.h"
#include "persistence/pcc/icatalogvisitor.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/sddi/cpropertyset.h"

#include <string>

namespace SDD {

// Applies new properties to one child of a folder through the folder's
// child-node factory, under the factory's lock: the children are listed
// anew, the child of exactly that name takes the properties (a name
// property renames it), and the factory stores the children.
class CNodeChange : public PCC::IConstCatalogVisitor {
public:
    void visitEntry(const PCC::CCatalogNodePtr& entry) override;
    void visitFolder(const PCC::CCatalogNodePtr& folder) override;

protected:
    CNodeChange(bool changesFolder, const char* source)
        : mChangesFolder(changesFolder)
        , mSource(source)
    {
    }
    PCC::CCatalogNodePtr apply(const PCC::CCatalogNodePtr& node, SDDI::CPropertySet* properties);

private:
    void changeChild(const PCC::CCatalogNodePtr& parent);
    bool applyProperties(PCC::IChildNodeFactory& factory, const PCC::CCatalogNodePtr& child);

    const bool mChangesFolder;
    const char* const mSource;
    PCC::CCatalogNodePtr mResult;
    std::string m_name;
    PCC::CCatalogNodePtr mParent;
    MMU::CRcPtr<SDDI::CPropertySet> mProperties;
};

// Changes an entry: its result is the changed entry, or empty.
class CEntryChange : public CNodeChange {
public:
    CEntryChange()
        : CNodeChange(false, "centrychange")
    {
    }
    PCC::CCatalogNodePtr change(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties)
    {
        return apply(entry, properties);
    }
};

// Changes a folder, which cannot be renamed: its result is the changed
// folder, or empty.
class CFolderChange : public CNodeChange {
public:
    CFolderChange()
        : CNodeChange(true, "cfolderchange")
    {
    }
    PCC::CCatalogNodePtr change(const PCC::CCatalogNodePtr& folder, SDDI::CPropertySet* properties)
    {
        return apply(folder, properties);
    }
};

} // namespace SDD
