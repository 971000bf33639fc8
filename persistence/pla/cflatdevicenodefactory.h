#pragma once

#include "frame/mmu/crcptr.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/sddi/cpropertyset.h"

#include <cstdint>
#include <map>

namespace PLA {

class CFlatDevice;

// Every entry below another device's root, in one list: each a copy
// numbered by its object id from 0, which maps back to the entry it
// stands for. The list cannot be changed.
class CFlatDeviceNodeFactory : public PCC::IChildNodeFactory {
public:
    CFlatDeviceNodeFactory(SDDI::CPropertySet* propertyFilter, const PCC::CCatalogNodePtr& root, CFlatDevice* device);
    ~CFlatDeviceNodeFactory() override;

    PCC::CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet& properties) override;
    PCC::CCatalogNodePtr createEntry(const std::string& name) override;
    PCC::CCatalogNodePtr createFolder(const std::string& name) override;
    const TNodeList& getChildren() override;
    void releaseChildren() override;
    bool removeEntry(const std::string& name) override;
    bool removeFolder(const std::string& name) override;
    bool storeChildren() override;

    // The entry a flat entry stands for, or none.
    PCC::CCatalogNodePtr getUnderlyingEntry(const PCC::CCatalogNode& flatEntry) const;

private:
    void flatten(const PCC::CCatalogNodePtr& folder);

    CFlatDevice* mDevice;
    PCC::CCatalogNodePtr mRoot;
    MMU::CRcPtr<SDDI::CPropertySet> mPropertyFilter;
    TNodeList mEntries;
    std::map<std::uint16_t, PCC::CCatalogNodePtr> mUnderlying;
};

} // namespace PLA
