#pragma once

#include "parameters/pari/cparameter.h"
#include "parameters/pari/creadparamset.h"
#include "parameters/pari/crwparamset.h"
#include "persistence/pcc/icatalogvisitor.h"
#include "trace/seri/icomplextype.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace PCC {

class CCatalogFolder;
class IChildNodeFactory;

// A folder or entry of a storage device's catalogue: a name, a size, an
// object id and a property set. Counted: the last release unloads or
// deletes the node. While it exists it holds one children lock on its
// parent, which keeps the parent alive.
class CCatalogNode : public SERI::IComplexType {
public:
    ~CCatalogNode() override;
    CCatalogNode(const CCatalogNode&) = delete;
    CCatalogNode& operator=(const CCatalogNode&) = delete;

    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    virtual void accept(ICatalogVisitor& visitor) = 0;
    virtual void accept(IConstCatalogVisitor& visitor) = 0;
    // Components separated by "/"; see the folder.
    virtual CCatalogNodePtr findNode(const std::string& path) = 0;
    virtual CCatalogNodePtr findEntry(const std::string& path) = 0;
    virtual IChildNodeFactory* getChildNodeFactory() = 0;
    virtual bool isEntry() const = 0;
    virtual void lockChildren() {}
    // The last reference went.
    virtual void unloadOrDelete();
    virtual void unlockChildren() {}

    void addRef();
    void release();
    std::uint16_t getReferenceCount() const { return mRefCount.load(std::memory_order_acquire); }

    // 76 from the name, 77 from the size, 78 from the set or false; the
    // others from the set, loaded through the factory when missing.
    PARI::CParameterPtr getProperty(PARI::PARAM_ID id);
    bool hasProperty(PARI::PARAM_ID id);
    // A copy of every property, loaded through the factory first.
    PARI::CReadParamSet getProperties();
    // Inserts a copy, replacing one of the same id.
    void setProperty(PARI::CParameter* parameter);
    void setReadOnly(bool readOnly);
    bool isReadOnly();
    // The node has every parameter of the set with the same value.
    bool matchesProperties(PARI::IParameterSet& properties);
    // Takes the set over (null: an empty one).
    void setPropertySet(PARI::CRwParamSet* properties);
    PARI::CRwParamSet& getPropertySet() { return *mProperties; }

    CCatalogNodePtr getParent() const;
    CCatalogFolder* getParentFolder() const { return mParent; }
    // "/" before each name from the root down: "/R/A/b".
    std::string getPath() const;
    // The names from the root down to the parent, joined by "\".
    std::string getFolderPath() const;
    void setFlags(std::uint32_t mask) { mFlags.fetch_or(mask); }
    bool hasFlag(std::uint32_t mask) const { return (mFlags.load() & mask) != 0; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    std::uint32_t getSize() const { return mSize; }
    void setSize(std::uint32_t size) { mSize = size; }

protected:
    CCatalogNode(const std::string& name, CCatalogFolder* parent);

    // Streams "Name" and "Properties".
    void describeNode(SERI::ISerContext& sink);
    // Accepting needs a holder: a handle made here must not delete the node.
    bool isHeld() const;

private:
    void loadProperty(PARI::PARAM_ID id);

    PARI::CRwParamSet* mProperties;
    std::atomic<std::uint16_t> mRefCount { 0 };
    std::atomic<std::uint32_t> mFlags { 0 };
    CCatalogFolder* mParent;
    std::string m_name;
    std::uint16_t mObjectId = 0;
    std::uint32_t mSize = 0;
};

} // namespace PCC
