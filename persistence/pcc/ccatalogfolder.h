#pragma once

#include "persistence/pcc/ccatalognode.h"
#include "persistence/pcc/ichildnodefactory.h"

#include <cstddef>
#include <vector>

namespace MMU {
class CPagedPool;
}

namespace PCC {

// A folder of the catalogue. Its children come from its factory (owned),
// which loads them on first use; the folder goes when its last handle and
// its last living child are gone.
class CCatalogFolder : public CCatalogNode {
public:
    static constexpr const char* kClassName = "CatalogFolder";
    static constexpr std::int32_t kUnsorted = -1;

    // A snapshot of the children and a position.
    class CCatalogConstIterator {
    public:
        CCatalogConstIterator() = default;
        explicit CCatalogConstIterator(std::vector<CCatalogNodePtr> children)
            : mChildren(std::move(children))
        {
        }
        bool hasMore() const { return mPosition < mChildren.size(); }
        CCatalogNodePtr next() { return hasMore() ? mChildren[mPosition++] : CCatalogNodePtr(); }
        std::size_t size() const { return mChildren.size(); }

    private:
        std::vector<CCatalogNodePtr> mChildren;
        std::size_t mPosition = 0;
    };

    // The factory must be given.
    CCatalogFolder(const std::string& name, CCatalogFolder* parent, IChildNodeFactory* factory);
    ~CCatalogFolder() override;

    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static MMU::CPagedPool& getPagedPool();

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;

    void accept(ICatalogVisitor& visitor) override;
    void accept(IConstCatalogVisitor& visitor) override;
    // Null without "/"; a component naming an entry answers the entry, one
    // naming a folder goes on below it.
    CCatalogNodePtr findNode(const std::string& path) override;
    // Without "/" the child of the name; else as findNode.
    CCatalogNodePtr findEntry(const std::string& path) override;
    IChildNodeFactory* getChildNodeFactory() override { return mFactory; }
    bool isEntry() const override { return false; }
    void lockChildren() override;
    void unloadOrDelete() override;
    void unlockChildren() override;

    // The child of exactly that name.
    CCatalogNodePtr findChild(const std::string& name);
    // Sort id -1 (or 195 ascending) keeps the factory's order; 76 sorts by
    // upper-cased name; any other id by that property's value, nodes
    // without it first.
    CCatalogConstIterator getConstIterator(std::int32_t sortId = kUnsorted, bool ascending = true);
    CCatalogNodePtr getNext(CCatalogConstIterator& iterator);
    bool hasMore(const CCatalogConstIterator& iterator) const { return iterator.hasMore(); }
    void getChildren(std::int32_t sortId, bool ascending, std::vector<CCatalogNodePtr>& children);
    std::int32_t getChildCount();
    bool hasFolderChild();
    // Living child objects.
    std::uint16_t getLivingChildCount() const { return mChildCount.load(std::memory_order_acquire); }

    bool getFactoryFlag() const { return mFactoryFlag; }
    void setFactoryFlag(bool flag) { mFactoryFlag = flag; }
    std::int32_t getFactoryNumber() const { return mFactoryNumber; }
    void setFactoryNumber(std::int32_t number) { mFactoryNumber = number; }

private:
    template <class TVisitor> void acceptAs(TVisitor& visitor);

    std::atomic<std::uint16_t> mChildCount { 0 };
    bool mFactoryFlag = true;
    std::int32_t mFactoryNumber = -1;
    IChildNodeFactory* mFactory;
};

} // namespace PCC
