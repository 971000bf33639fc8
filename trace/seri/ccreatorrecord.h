#pragma once

#include <cstring>

namespace SERI {

class IComplexType;

using TComplexTypeCreator = IComplexType* (*)();

// One entry of a static creator table: kept sorted by name and searched
// with binary search by the factories that use such tables.
struct CCreatorRecord {
    TComplexTypeCreator creator;
    const char* className;

    IComplexType* create() const { return creator != nullptr ? creator() : nullptr; }

    friend bool operator<(const CCreatorRecord& a, const CCreatorRecord& b)
    {
        return std::strcmp(a.className, b.className) < 0;
    }
    friend bool operator>(const CCreatorRecord& a, const CCreatorRecord& b)
    {
        return std::strcmp(a.className, b.className) > 0;
    }
    friend bool operator<(const CCreatorRecord& a, const char* name) { return std::strcmp(a.className, name) < 0; }
    friend bool operator<(const char* name, const CCreatorRecord& b) { return std::strcmp(name, b.className) < 0; }
};

} // namespace SERI
