#pragma once

#include "persistence/pla/iclassclass.h"
#include "trace/seri/icomplextypefactory.h"

namespace PLA {

// The catalogue object "CLASS_CATALOG" (class id 1, object id 1): the list
// of class records as one collection of "Element"s, each a CClassClass or a
// CZIPClassClass. Reading replaces the records of the list (they are
// deleted) and sorts the list by name; elements of other classes are
// skipped with a trace. The list is not owned.
class CCatalogLoader : public SERI::IComplexType, public SERI::IComplexTypeFactory {
public:
    static constexpr const char* kClassName = "CLASS_CATALOG";
    static constexpr std::uint16_t kCatalogId = 1;

    explicit CCatalogLoader(IClassClass::TClassList* classes);

    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // "CClassClass", "CZIPClassClass"; any other name an element that
    // reads as nothing and is dropped.
    SERI::IComplexType* create(const char* className) override;

    // Deletes the records and empties the list.
    static void clear(IClassClass::TClassList& classes);

private:
    IClassClass::TClassList* mClasses;
    std::uint16_t mObjectId = kCatalogId;
};

} // namespace PLA
