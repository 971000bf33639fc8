#pragma once

#include "frame/mmu/crcptr.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/sddi/cpropertyset.h"

#include <memory>
#include <string>

namespace PCC {
class IChildNodeValidator;
}

namespace SDDWin32 {

// The children of one PC folder: every listing reads the folder anew, with
// the files the device's filter accepts and every sub-folder. Entries made
// here show in a listing only once their file exists.
class CWin32FsNodeFactory : public PCC::IChildNodeFactory {
public:
    // The folder path in the system's form below the working directory; the
    // filter is shared with the device, so a tree may outlive it; without a
    // property filter every accepted file is listed.
    CWin32FsNodeFactory(
        std::string folderPath, std::shared_ptr<PCC::IChildNodeValidator> filter, SDDI::CPropertySet* propertyFilter);
    ~CWin32FsNodeFactory() override;

    PCC::CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet& properties) override;
    PCC::CCatalogNodePtr createEntry(const std::string& name) override;
    PCC::CCatalogNodePtr createFolder(const std::string& name) override;
    const TNodeList& getChildren() override;
    std::int32_t getReserved6() override { return 1; }
    void releaseChildren() override;
    bool removeEntry(const std::string& name) override;
    bool removeFolder(const std::string& name) override;
    bool storeChildren() override { return true; }

    const std::string& getFolderPath() const { return mFolderPath; }
    bool needsReload() const { return mReload; }

private:
    PCC::CCatalogNodePtr makeFolder(const std::string& name);
    void list();
    std::string pathOf(const std::string& name) const { return mFolderPath + "\\" + name; }

    std::string mFolderPath;
    std::shared_ptr<PCC::IChildNodeValidator> mFilter;
    bool mReload = true;
    TNodeList mChildren;
    TNodeList mPending;
    MMU::CRcPtr<SDDI::CPropertySet> mPropertyFilter;
};

} // namespace SDDWin32
