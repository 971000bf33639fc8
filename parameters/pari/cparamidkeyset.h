#pragma once

#include "parameters/pari/paramid.h"

#include <array>
#include <cstdint>
#include <list>
#include <vector>

namespace PARI {

class IParameterSet;

// A plain bit set of parameter ids 0 to 1119.
class CParamIdKeySet {
public:
    static constexpr std::int32_t kWords = 35;
    static constexpr std::int32_t kHighestId = kWords * 32 - 1;

    // A walk over the ids in ascending order.
    struct CIterator {
        std::uint16_t bit = 0;
        std::int32_t currentId = -1;
        std::int32_t word = 0;
    };

    CParamIdKeySet() = default;
    explicit CParamIdKeySet(const std::vector<PARAM_ID>& ids);
    explicit CParamIdKeySet(const std::list<PARAM_ID>& ids);
    explicit CParamIdKeySet(const IParameterSet& set);

    void clear();
    // An id outside 0 to 1119 is a fault of the caller.
    void insert(std::int32_t id);
    void erase(std::int32_t id);
    // False for an id outside 0 to 1119.
    bool contains(std::int32_t id) const;

    // This set and the other into result: and-not, or, and.
    void getDifference(const CParamIdKeySet& other, CParamIdKeySet& result) const;
    void getUnion(const CParamIdKeySet& other, CParamIdKeySet& result) const;
    void getIntersection(const CParamIdKeySet& other, CParamIdKeySet& result) const;
    // Adds the other's ids to this set.
    void unite(const CParamIdKeySet& other);
    // Empties ids, then appends the ids in ascending order.
    void toVector(std::vector<PARAM_ID>& ids) const;

    void begin(CIterator& iterator) const;
    // Moves to the next id from the iterator's place on; false after the
    // last.
    bool findNext(CIterator& iterator) const;
    // The current id; the iterator moves one bit on.
    std::int32_t takeCurrent(CIterator& iterator) const;

    bool operator==(const CParamIdKeySet& other) const { return mWords == other.mWords; }

private:
    static bool isKeyId(std::int32_t id);

    std::array<std::uint32_t, kWords> mWords {};
};

} // namespace PARI
