#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace PDU {

// Key/value entries appended in any order and sorted on first look-up (or
// when asked): by key ascending, equal keys by value ascending.
template <class K, class V> class CSmartMap {
public:
    struct CEntry {
        K key;
        V value;
    };

    void add(K key, V value)
    {
        mEntries.push_back({ key, value });
        mSorted = false;
    }

    void sort()
    {
        if (mSorted)
            return;
        std::sort(mEntries.begin(), mEntries.end(),
            [](const CEntry& a, const CEntry& b) { return a.key < b.key || (!(b.key < a.key) && a.value < b.value); });
        mSorted = true;
    }

    // Sorted.
    const std::vector<CEntry>& getEntries()
    {
        sort();
        return mEntries;
    }
    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }

private:
    std::vector<CEntry> mEntries;
    bool mSorted = true;
};

} // namespace PDU
