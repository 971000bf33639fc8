#pragma once

#include "frame/mmu/crcptr.h"
#include "persistence/pcc/icatalogvisitor.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/pla/cchildnodeloader.h"
#include "persistence/pla/cinternalstorage.h"
#include "persistence/sddi/cpropertyset.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <string>

namespace SDDI {
class ILogicDeviceClientCB;
}

namespace PLA {

// The children of a folder of the internal memory, kept as one stored
// object of the device's catalogue class whose object id is the folder's
// (the device's root object for a root factory). Loaded when first asked
// for, numbered in property 195, written back after every change. Every
// operation holds the factory's lock and waits for the storage thread, so
// none may run on that thread.
class CInternalCatalogNodeFactory : public PCC::IChildNodeFactory, public SERI::IComplexTypeFactory {
public:
    // Without a filter every entry is listed.
    CInternalCatalogNodeFactory(SDDI::CPropertySet* propertyFilter, CInternalStorage* storage);
    // A factory of the linked device, made without reaching the device.
    CInternalCatalogNodeFactory(SDDI::CPropertySet* propertyFilter, TStorageLink link);
    ~CInternalCatalogNodeFactory() override;

    // A child folder's factory, of the same kind. It is made while the
    // children are loaded, which a client may do after the device has gone:
    // it gets the link, never the device itself.
    virtual CInternalCatalogNodeFactory* createChildFactory(SDDI::CPropertySet* propertyFilter, TStorageLink link) = 0;

    PCC::CCatalogNodePtr createFolder(const std::string& name) override;
    const TNodeList& getChildren() override;
    void releaseChildren() override;
    bool removeFolder(const std::string& name) override;
    bool storeChildren() override;

    // "CatalogFolder" or "CatalogEntry" under the owner folder; none (and an
    // Error line) for any other name.
    SERI::IComplexType* create(const char* className) override;

    // Reads the stored children anew, without numbering them.
    bool loadCatalog();
    bool hasChild(const std::string& name);
    void appendChild(const PCC::CCatalogNodePtr& node);
    std::string getOwnerName();
    CStorageHandler* getStorageHandler();
    // None once the device has gone.
    CInternalStorage* getStorage() const { return mLink ? mLink->getStorage() : nullptr; }
    SDDI::CPropertySet* getPropertyFilter() const { return mPropertyFilter.get(); }
    bool needsLoading() const { return mNeedsLoading; }

protected:
    // The first child of the name, folder or entry as asked; none without.
    PCC::CCatalogNodePtr findLoaded(const std::string& name, bool entry) const;
    // Drops the child from the list (it lives on while held elsewhere).
    void dropChild(const PCC::CCatalogNodePtr& node);

private:
    // The object id of the stored children: the owner folder's, else the
    // device's root object.
    std::uint16_t catalogObjectId();
    void indexChildren();

    bool mNeedsLoading = true;
    TNodeList mChildren;
    MMU::CRcPtr<SDDI::CPropertySet> mPropertyFilter;
    CChildNodeLoader mLoader;
    TStorageLink mLink;
};

// Answers an opened catalogue with the device's root folder: the child of
// the root object named like the device, letter case aside; an error when
// there is none.
class CRootNodeSender : public PCC::ICatalogVisitor {
public:
    CRootNodeSender(const PCC::IChildNodeFactory::TNodeList& children, SDDI::ILogicDeviceClientCB* callback,
        const std::string& name);

    void visitEntry(const PCC::CCatalogNodePtr&) override {}
    void visitFolder(const PCC::CCatalogNodePtr& folder) override;

    bool found() const { return mFound; }

private:
    SDDI::ILogicDeviceClientCB* mCallback;
    std::string mWanted;
    bool mFound = false;
};

} // namespace PLA
