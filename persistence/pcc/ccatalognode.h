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

    std::uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(std::uint16_t id) override { m_objectId = id; }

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
    std::uint16_t getReferenceCount() const { return m_refCount.load(std::memory_order_acquire); }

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
    PARI::CRwParamSet& getPropertySet() { return *m_properties; }

    CCatalogNodePtr getParent() const;
    CCatalogFolder* getParentFolder() const { return m_parent; }
    // "/" before each name from the root down: "/R/A/b".
    std::string getPath() const;
    // The names from the root down to the parent, joined by "\".
    std::string getFolderPath() const;
    void setFlags(std::uint32_t mask) { m_flags.fetch_or(mask); }
    bool hasFlag(std::uint32_t mask) const { return (m_flags.load() & mask) != 0; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    std::uint32_t getSize() const { return m_size; }
    void setSize(std::uint32_t size) { m_size = size; }

protected:
    CCatalogNode(const std::string& name, CCatalogFolder* parent);

    // Streams "Name" and "Properties".
    void describeNode(SERI::ISerContext& sink);
    // Accepting needs a holder: a handle made here must not delete the node.
    bool isHeld() const;

private:
    void loadProperty(PARI::PARAM_ID id);

    PARI::CRwParamSet* m_properties;
    std::atomic<std::uint16_t> m_refCount{0};
    std::atomic<std::uint32_t> m_flags{0};
    CCatalogFolder* m_parent;
    std::string m_name;
    std::uint16_t m_objectId = 0;
    std::uint32_t m_size = 0;
};

} // namespace PCC
