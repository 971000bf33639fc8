#pragma once

#include "parameters/pari/paramid.h"
#include "persistence/pcc/icatalogvisitor.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace PARI {
class IParameterSet;
}

namespace PCC {

class CCatalogFolder;
class IChildNodeValidator;

// Lists, creates and removes the children of one folder for a device kind:
// children are loaded on first use and released when nobody needs them.
// Every operation on the children holds the factory's lock.
class IChildNodeFactory {
public:
    using TNodeList = std::vector<CCatalogNodePtr>;

    IChildNodeFactory() = default;
    IChildNodeFactory(const IChildNodeFactory&) = delete;
    IChildNodeFactory& operator=(const IChildNodeFactory&) = delete;
    virtual ~IChildNodeFactory() = default;

    // Fills the node's property set with the property of the id (-1: all).
    virtual void loadProperties(CCatalogNode& /*node*/, PARI::IParameterSet& /*properties*/, PARI::PARAM_ID /*id*/) {}
    virtual CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet& properties) = 0;
    virtual CCatalogNodePtr createEntry(const std::string& name) = 0;
    virtual CCatalogNodePtr createFolder(const std::string& name) = 0;
    // Loaded on first use.
    virtual const TNodeList& getChildren() = 0;
    virtual std::int32_t getReserved6() { return 0; }
    virtual void releaseChildren() = 0;
    // By the child's name.
    virtual bool removeEntry(const std::string& name) = 0;
    virtual bool removeFolder(const std::string& name) = 0;
    virtual bool renameEntry(CCatalogNode& /*entry*/, const std::string& /*name*/) { return false; }
    virtual void setOwnerNode(CCatalogFolder* folder) { mOwner = folder; }
    virtual bool storeChildren() = 0;

    std::recursive_mutex& getLock() { return mLock; }
    CCatalogFolder* getOwnerNode() const { return mOwner; }
    void setValidator(IChildNodeValidator* validator) { mValidator = validator; }
    IChildNodeValidator* getValidator() const { return mValidator; }
    // Whether a file of that name shows in the owner folder; true without a
    // validator.
    bool validate(const std::string& name) const;

protected:
    CCatalogFolder* mOwner = nullptr;

private:
    std::recursive_mutex mLock;
    IChildNodeValidator* mValidator = nullptr;
};

} // namespace PCC
