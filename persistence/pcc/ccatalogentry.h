#pragma once

#include "persistence/pcc/ccatalognode.h"

#include <cstddef>

namespace MMU {
class CPagedPool;
}

namespace PCC {

// A leaf of the catalogue: one stored object or file.
class CCatalogEntry : public CCatalogNode {
public:
    static constexpr const char* kClassName = "CatalogEntry";

    CCatalogEntry(const std::string& name, CCatalogFolder* parent);

    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static MMU::CPagedPool& getPagedPool();

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override { describeNode(sink); }

    void accept(ICatalogVisitor& visitor) override;
    void accept(IConstCatalogVisitor& visitor) override;
    // Itself when the path is exactly its name.
    CCatalogNodePtr findNode(const std::string& path) override;
    CCatalogNodePtr findEntry(const std::string& path) override;
    // The parent's.
    IChildNodeFactory* getChildNodeFactory() override;
    bool isEntry() const override { return true; }
};

} // namespace PCC
