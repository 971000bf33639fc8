#pragma once

#include "oxf/OMProtected.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace HGD {

class CHoop;

// The hoops of one presser foot: by hardware id, by name, and the basic
// ones by key. A key met twice keeps its first hoop.
class CHoopSet {
public:
    explicit CHoopSet(std::string name)
        : mName(std::move(name))
    {
    }
    const std::string& getName() const { return mName; }
    std::map<std::uint32_t, CHoop*> mByHardwareId;
    std::map<std::string, CHoop*> mByName;
    std::map<std::uint16_t, CHoop*> mBasic;

private:
    std::string mName;
};

// Every stored hoop definition, loaded at first use ("HoopData" first, then
// "MegaHoopData") and kept for the rest of the process; the parts of a
// large hoop are hoops of their own keys. Any thread.
class CHoopMgr {
public:
    using THoops = std::map<std::uint16_t, CHoop*>;

    static CHoopMgr& getInstance();
    // Forgets the manager and its hoops. The process never calls it; tests
    // do, so that each one starts from nothing.
    static void resetInstance();

    // The definition of the key, loaded on first request; none for 0 or a
    // key the store does not hold under either class.
    CHoop* getHoop(std::uint16_t key);
    // The hoops of the presser foot, made from the hoops loaded so far on
    // first request; hoops that list the empty name join a set that has at
    // most one hoop name of its own.
    CHoopSet& getHoopSet(const std::string& setName);
    CHoop* getHoopByName(const std::string& hoopName, const std::string& setName);
    CHoop* getHoopByHardwareId(std::uint32_t code, const std::string& setName);
    const std::map<std::uint16_t, CHoop*>& getBasicHoops(const std::string& setName);
    // The presser feet of every hoop of the name, in key order.
    std::list<std::string> getPresserFootNames(const std::string& hoopName);

    virtual OMProtected& getGuard() { return mLock; }

    CHoopMgr();
    virtual ~CHoopMgr();
    CHoopMgr(const CHoopMgr&) = delete;
    CHoopMgr& operator=(const CHoopMgr&) = delete;

private:
    void loadAll();
    void insert(CHoop* hoop);
    void fill(CHoopSet& set, const std::string& footName);

    OMProtected mLock;
    std::map<std::string, std::list<std::string>> mPresserFeet;
    THoops mHoops;
    std::map<std::string, std::unique_ptr<CHoopSet>> mSets;
    // What the manager owns: every definition it loaded (the parts of a
    // large hoop go with it).
    std::list<std::unique_ptr<CHoop>> mOwned;
};

} // namespace HGD
