#pragma once

#include "persistence/pcc/icatalogvisitor.h"

#include <string>
#include <vector>

namespace SDD {

// Resolves a folder path below a start folder, one name per step; "\" and
// "/" both separate, names compare exactly.
class CCatalogEntryFinder : public PCC::IConstCatalogVisitor {
public:
    // Empty when the path names no folder or ends on an entry; the start
    // folder for an empty path.
    PCC::CCatalogNodePtr findFolder(const PCC::CCatalogNodePtr& start, const std::string& path);
    // The entry the last path ended on.
    const PCC::CCatalogNodePtr& getEntry() const { return mEntry; }

    void visitEntry(const PCC::CCatalogNodePtr& entry) override;
    void visitFolder(const PCC::CCatalogNodePtr& folder) override;

private:
    PCC::CCatalogNodePtr mEntry;
    PCC::CCatalogNodePtr mFolder;
    std::string mRemaining;
    // Kept until the finder goes, so the folders on the way stay loaded.
    std::vector<PCC::CCatalogNodePtr> mWalked;
};

} // namespace SDD
