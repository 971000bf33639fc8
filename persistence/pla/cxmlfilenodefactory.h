#pragma once

#include "frame/mmu/cgenericrcptr.h"
#include "frame/mmu/crcptr.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/sddi/cpropertyset.h"
#include "trace/seri/ifilecontainer.h"

#include <string>

namespace PLA {

// The members of the ZIP archive named after a folder as its children: an
// XML member is an entry "archive|member" with the properties of its
// "MetaParams", a design member an entry of its own name with the colour
// information of the ".inf" file beside it in the folder. Read when first
// asked for and after every removal.
class CXMLFileNodeFactory : public PCC::IChildNodeFactory {
public:
    // Without a property set every entry is listed.
    CXMLFileNodeFactory(std::string folderPath, SDDI::CPropertySet* properties);
    ~CXMLFileNodeFactory() override;

    // The properties are not kept (an Info line says so).
    PCC::CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet& properties) override;
    PCC::CCatalogNodePtr createEntry(const std::string& name) override;
    PCC::CCatalogNodePtr createFolder(const std::string&) override { return {}; }
    const TNodeList& getChildren() override;
    void releaseChildren() override;
    // Deletes the file of the name in the folder.
    bool removeEntry(const std::string& name) override;
    bool removeFolder(const std::string&) override { return false; }
    bool storeChildren() override { return true; }

    const std::string& getFolderPath() const { return mFolderPath; }
    bool needsReload() const { return mReload; }

private:
    void list();

    std::string mFolderPath;
    bool mReload = true;
    SERI::IFileContainer::TContainerPtr mContainer;
    TNodeList mPending;
    TNodeList mChildren;
    MMU::CRcPtr<SDDI::CPropertySet> mProperties;
};

} // namespace PLA
