#pragma once

#include "frame/mmu/crcptr.h"

namespace PCC {

class CCatalogNode;
using CCatalogNodePtr = MMU::CRcPtr<CCatalogNode>;

// Walks a catalogue tree and may change it.
class ICatalogVisitor {
public:
    virtual ~ICatalogVisitor() = default;
    virtual void visitEntry(const CCatalogNodePtr& entry) = 0;
    virtual void visitFolder(const CCatalogNodePtr& folder) = 0;
};

// Walks a catalogue tree without changing it.
class IConstCatalogVisitor {
public:
    virtual ~IConstCatalogVisitor() = default;
    virtual void visitEntry(const CCatalogNodePtr& entry) = 0;
    virtual void visitFolder(const CCatalogNodePtr& folder) = 0;
};

} // namespace PCC
