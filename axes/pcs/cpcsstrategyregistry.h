/*
 * Declares the counted set of three strategies and the registry that owns the sets by name.
 * Callers look a set up and hold it through a counted pointer, which keeps it and its strategies
 * alive even if the registry drops it. Reading and initialising have to precede startAll().
 */
#pragma once

#include "axes/pcsi/ipcs.h"
#include "frame/mmu/crcptr.h"
#include "frame/symi/cconfirmationtoken.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

namespace PCS {

// The three strategies of one variant name; counted.
class CPCSStrategySet {
public:
    // The count starts at 0, so a new set belongs to nobody until a counted pointer takes it.
    explicit CPCSStrategySet(std::string name)
        : mName(std::move(name))
    {
    }
    ~CPCSStrategySet();
    CPCSStrategySet(const CPCSStrategySet&) = delete;
    CPCSStrategySet& operator=(const CPCSStrategySet&) = delete;

    void addRef() { mRefCount.fetch_add(1, std::memory_order_relaxed); }
    void release()
    {
        // fetch_sub returns the count before the decrement, so 1 marks the last reference. The
        // acquire and release ordering makes the other holders' writes visible before the delete.
        if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    const std::string& getName() const { return mName; }
    // The getters lend a pointer without adding a reference; it is null while that place is
    // unfilled and lasts only as long as the set holds the strategy.
    PCSI::IPCSFabricThickness* getFabricThickness() const { return mFabricThickness.get(); }
    PCSI::IPCSPressureController* getPressureController() const { return mPressureController.get(); }
    PCSI::IPCSPressureSetting* getPressureSetting() const { return mPressureSetting.get(); }

private:
    friend class CPCSStrategyRegistry;
    PCSI::CFabricThicknessPtr mFabricThickness;
    std::string mName;
    PCSI::CPressureControllerPtr mPressureController;
    PCSI::CPressureSettingPtr mPressureSetting;
    std::atomic<std::uint16_t> mRefCount { 0 };
};

using CPCSStrategySetPtr = MMU::CRcPtr<CPCSStrategySet>;

// The process-wide strategy sets by variant name, in name order.
class CPCSStrategyRegistry {
public:
    static CPCSStrategyRegistry& getInstance();

    void registerFabricThickness(const std::string& name, PCSI::IPCSFabricThickness* strategy);
    void registerPressureController(const std::string& name, PCSI::IPCSPressureController* strategy);
    void registerPressureSetting(const std::string& name, PCSI::IPCSPressureSetting* strategy);

    // Null when no set has the name.
    CPCSStrategySetPtr findStrategySet(const std::string& name) const;

    void initializeAll(const SYMI::CConfirmationTokenPtr& token);
    // Stops at the first strategy that fails.
    bool readConfigurationAll();
    void startAll();
    // Before the component's thread ends.
    void stopAll();

    const std::map<std::string, CPCSStrategySetPtr>& getSets() const { return mSets; }
    // Tests: every set dropped.
    void clear() { mSets.clear(); }

private:
    CPCSStrategySet& setOf(const std::string& name);

    std::map<std::string, CPCSStrategySetPtr> mSets;
};

} // namespace PCS
