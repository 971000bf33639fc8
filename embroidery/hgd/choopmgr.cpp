/*
 * Loads the stored hoop definitions and answers lookups by key, by name and by hardware id.
 * Creating the manager loads every key the store lists; getHoop() also loads a key on demand. Foot
 * sets and foot lists are derived from the loaded hoops at first request and then kept, so a hoop
 * loaded later does not enter those already made. The maps hold plain pointers, while the list of
 * owned definitions keeps the objects alive.
 */
#include "embroidery/hgd/choopmgr.h"

#include "embroidery/hgd/cmegahoop.h"
#include "persistence/plai/ipersistencemgr.h"

#include <mutex>
#include <vector>

namespace HGD {

namespace {

    std::mutex gInstanceLock;
    CHoopMgr* gInstance = nullptr;

} // namespace

CHoopMgr& CHoopMgr::getInstance()
{
    // Held during loadAll() too, so a second thread waits for the filled manager. Nothing called
    // from loadAll() may call getInstance(), as this mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> guard(gInstanceLock);
    if (gInstance == nullptr) {
        gInstance = new CHoopMgr();
        gInstance->loadAll();
    }
    return *gInstance;
}

void CHoopMgr::resetInstance()
{
    std::lock_guard<std::mutex> guard(gInstanceLock);
    delete gInstance;
    gInstance = nullptr;
}

CHoopMgr::CHoopMgr() = default;

CHoopMgr::~CHoopMgr() = default;

void CHoopMgr::loadAll()
{
    PLAI::IPersistenceMGR* store = PLAI::IPersistenceMGR::getInstance();
    if (store == nullptr)
        return;
    for (const char* className : { CHoop::kClassName, CMegaHoop::kClassName }) {
        std::vector<std::uint16_t> ids;
        if (!store->getObjIdsOfClass(className, ids))
            continue;
        // getHoop() tries the plain class first, so a key listed under both classes becomes a
        // plain hoop and the second pass just finds it.
        for (std::uint16_t id : ids)
            getHoop(id);
    }
}

void CHoopMgr::insert(CHoop* hoop)
{
    // The first hoop of a key stays; a later one is neither entered nor counted as referenced.
    if (mHoops.emplace(hoop->getObjectId(), hoop).second)
        hoop->addReference();
}

CHoop* CHoopMgr::getHoop(std::uint16_t key)
{
    if (key == 0)
        return nullptr;
    OMGuard guard(mLock);
    const auto found = mHoops.find(key);
    if (found != mHoops.end())
        return found->second;
    PLAI::IPersistenceMGR* store = PLAI::IPersistenceMGR::getInstance();
    if (store == nullptr)
        return nullptr;
    auto hoop = std::make_unique<CHoop>(key);
    // A failed load is not remembered, so an unknown key goes to the store again on each request.
    if (store->loadObject(*hoop)) {
        CHoop* loaded = hoop.get();
        // Moving the pointer leaves the hoop where it is, so the address taken before stays valid.
        mOwned.push_back(std::move(hoop));
        insert(loaded);
        return loaded;
    }
    auto mega = std::make_unique<CMegaHoop>(key);
    if (!store->loadObject(*mega))
        return nullptr;
    CMegaHoop* loaded = mega.get();
    mOwned.push_back(std::move(mega));
    insert(loaded);
    insert(&loaded->getMiddleHoop());
    insert(&loaded->getUpperHoop());
    insert(&loaded->getLowerHoop());
    return loaded;
}

void CHoopMgr::fill(CHoopSet& set, const std::string& footName)
{
    // Runs in key order and emplace keeps the first entry: if keys 2 and 3 both have hardware id
    // 5, the set answers key 2. The caller holds the lock.
    for (const auto& [key, hoop] : mHoops) {
        if (!hoop->hasPresserFootName(footName))
            continue;
        set.mByHardwareId.emplace(hoop->getHardwareId(), hoop);
        set.mByName.emplace(hoop->getHoopName(), hoop);
        if (hoop->isBasic())
            set.mBasic.emplace(key, hoop);
    }
}

CHoopSet& CHoopMgr::getHoopSet(const std::string& setName)
{
    // The screens and the module hoop ask from their own threads.
    OMGuard guard(mLock);
    const auto found = mSets.find(setName);
    if (found != mSets.end())
        return *found->second;
    auto set = std::make_unique<CHoopSet>(setName);
    fill(*set, setName);
    // Counts different names, not hoops. The second fill adds to the set but cannot replace what
    // the foot's own hoops have entered.
    if (set->mByName.size() <= 1)
        fill(*set, std::string());
    CHoopSet& made = *set;
    mSets.emplace(setName, std::move(set));
    return made;
}

CHoop* CHoopMgr::getHoopByName(const std::string& hoopName, const std::string& setName)
{
    CHoopSet& set = getHoopSet(setName);
    const auto found = set.mByName.find(hoopName);
    return found != set.mByName.end() ? found->second : nullptr;
}

CHoop* CHoopMgr::getHoopByHardwareId(std::uint32_t code, const std::string& setName)
{
    CHoopSet& set = getHoopSet(setName);
    const auto found = set.mByHardwareId.find(code);
    return found != set.mByHardwareId.end() ? found->second : nullptr;
}

const std::map<std::uint16_t, CHoop*>& CHoopMgr::getBasicHoops(const std::string& setName)
{
    return getHoopSet(setName).mBasic;
}

std::list<std::string> CHoopMgr::getPresserFootNames(const std::string& hoopName)
{
    OMGuard guard(mLock);
    const auto found = mPresserFeet.find(hoopName);
    if (found != mPresserFeet.end())
        return found->second;
    std::list<std::string> feet;
    for (const auto& [key, hoop] : mHoops)
        if (hoop->hasName(hoopName))
            feet.insert(feet.end(), hoop->getPresserFootNames().begin(), hoop->getPresserFootNames().end());
    // An empty list is kept as well, and a foot listed by two hoops of the name appears twice.
    mPresserFeet.emplace(hoopName, feet);
    return feet;
}

} // namespace HGD
