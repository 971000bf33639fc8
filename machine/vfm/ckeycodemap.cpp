/*
 * Keeps the process's one key-code map: the first getInstance loads it through the persistence
 * manager, drops elements of a foreign class and sorts the rest, which the binary search in
 * findEntry relies on. During the load, create makes the elements, and the map owns them until it
 * deletes them. A mutex guards making and releasing the map, not the use of the returned
 * reference, so users must be done with the map and its entries before release.
 */
#include "machine/vfm/ckeycodemap.h"

#include "machine/vfm/vfmtrace.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace VFM {

namespace {

    // An element that is no entry: read like one and dropped after the load.
    class CRefusedEntry : public CKeyCodeMapEntry {};

    std::mutex gMapMutex;
    std::unique_ptr<CKeyCodeMap> gMap;

} // namespace

CKeyCodeMap::~CKeyCodeMap() { clear(); }

CKeyCodeMap& CKeyCodeMap::getInstance()
{
    std::lock_guard<std::mutex> lock(gMapMutex);
    if (gMap == nullptr) {
        // Kept even if the load fails, so there is no new attempt until release.
        gMap = std::make_unique<CKeyCodeMap>();
        gMap->load();
    }
    return *gMap;
}

bool CKeyCodeMap::exists()
{
    std::lock_guard<std::mutex> lock(gMapMutex);
    return gMap != nullptr;
}

void CKeyCodeMap::release()
{
    std::lock_guard<std::mutex> lock(gMapMutex);
    gMap.reset();
}

bool CKeyCodeMap::load()
{
    clear();
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(*this)) {
        clear();
        trace(TCSI::eTraceError, "VFM::CKeyCodeMap could not be loaded");
        return false;
    }
    // Goes before the sort, whose comparison would dereference null entries.
    dropRefused();
    sort();
    return true;
}

void CKeyCodeMap::sort()
{
    // Stable, so entries with the same function code keep their stored order and findEntry returns
    // the first.
    std::stable_sort(mEntries.begin(), mEntries.end(), [](const CKeyCodeMapEntry* a, const CKeyCodeMapEntry* b) {
        return a->mVirtualFunctionCode < b->mVirtualFunctionCode;
    });
}

const CKeyCodeMapEntry* CKeyCodeMap::findEntry(std::uint16_t functionCode) const
{
    // With codes 3, 17 and 40, a search for 18 stops at 40, and the comparison below turns that
    // into null.
    const auto found = std::lower_bound(mEntries.begin(), mEntries.end(), functionCode,
        [](const CKeyCodeMapEntry* entry, std::uint16_t code) { return entry->mVirtualFunctionCode < code; });
    if (found == mEntries.end() || (*found)->mVirtualFunctionCode != functionCode)
        return nullptr;
    return *found;
}

bool CKeyCodeMap::isKeyOfFunction(std::uint16_t functionCode, std::uint16_t keyCode) const
{
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const CKeyCodeMapEntry* entry) {
        return entry->mVirtualFunctionCode == functionCode && entry->hasKey(keyCode);
    });
}

void CKeyCodeMap::describe(SERI::ISerContext& sink)
{
    SERI::CComplexCollection<std::vector<CKeyCodeMapEntry*>> entries("Entries", &mEntries, this);
    sink.addCollection(entries);
}

SERI::IComplexType* CKeyCodeMap::create(const char* className)
{
    if (className != nullptr && std::strcmp(className, CKeyCodeMapEntry::kClassName) == 0)
        return new CKeyCodeMapEntry();
    trace(TCSI::eTraceError,
        std::string("VFM::CKeyCodeMap: ") + (className != nullptr ? className : "") + " is no KeyCodeMapEntry");
    return new CRefusedEntry();
}

void CKeyCodeMap::clear()
{
    for (CKeyCodeMapEntry* entry : mEntries)
        delete entry;
    mEntries.clear();
}

void CKeyCodeMap::dropRefused()
{
    auto refused = [](CKeyCodeMapEntry* entry) {
        if (dynamic_cast<CRefusedEntry*>(entry) == nullptr && entry != nullptr)
            return false;
        // Deleting inside the predicate works because remove_if asks once per element; the erase
        // then cuts off the leftover pointers.
        delete entry;
        return true;
    };
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), refused), mEntries.end());
}

} // namespace VFM
