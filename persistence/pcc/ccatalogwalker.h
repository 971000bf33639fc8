#pragma once

#include "parameters/pari/cparameter.h"
#include "persistence/pcc/icatalogvisitor.h"

#include <vector>

namespace PARI {
class IParameterSet;
}

namespace PCC {

// Finds the first entry below a node whose properties match, with the
// folders on the way (innermost first).
class CCatalogWalker : public IConstCatalogVisitor {
public:
    // An entry with an equal property of the parameter's id.
    CCatalogNodePtr findByProperty(CCatalogNode& start, const PARI::CParameterPtr& parameter);
    // An entry holding every parameter of the set with equal values.
    CCatalogNodePtr findByProperties(CCatalogNode& start, PARI::IParameterSet& properties);
    // From the innermost folder out to the start node.
    const std::vector<CCatalogNodePtr>& getFolders() const { return mFolders; }

    void visitEntry(const CCatalogNodePtr& entry) override;
    void visitFolder(const CCatalogNodePtr& folder) override;

private:
    CCatalogNodePtr search(CCatalogNode& start);

    CCatalogNodePtr mFound;
    PARI::IParameterSet* mProperties = nullptr;
    PARI::CParameterPtr mParameter;
    std::vector<CCatalogNodePtr> mFolders;
};

// Counts the children of a folder.
class CChildrenCounter : public IConstCatalogVisitor {
public:
    std::int32_t count(CCatalogNode& folder, bool recursive, bool countFolders);

    void visitEntry(const CCatalogNodePtr& entry) override;
    void visitFolder(const CCatalogNodePtr& folder) override;

private:
    void countChildren(CCatalogNode& folder);

    std::int32_t mCount = 0;
    bool mRecursive = false;
    bool mCountFolders = false;
};

} // namespace PCC
