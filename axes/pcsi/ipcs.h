#pragma once

#include "axes/pcsi/pcsrecords.h"
#include "frame/mmu/crcptr.h"
#include "frame/symi/cconfirmationtoken.h"

#include <atomic>
#include <cstdint>

namespace PCSI {

// One strategy of the presser-foot pressure chain. Counted: a new strategy
// has no reference; the last release deletes it.
class IPCS {
public:
    virtual ~IPCS() = default;
    // The token reference is released when the step is done.
    virtual void initialize(SYMI::CConfirmationTokenPtr token) = 0;
    // Loads the strategy's stored configuration.
    virtual bool readConfiguration() = 0;
    // Resets the calculation state and marks the strategy running.
    virtual void start() = 0;

    void addRef() { mRefCount.fetch_add(1, std::memory_order_relaxed); }
    void release()
    {
        if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    std::uint16_t getRefCount() const { return mRefCount.load(); }

private:
    std::atomic<std::uint16_t> mRefCount { 0 };
};

// First stage: the fabric thickness from the foot's position.
class IPCSFabricThickness : public IPCS {
public:
    virtual bool calculate(const CPresserFootSample& sample, CFabricThicknessResult& result) = 0;
};

// Second stage: the required pressure in mN.
class IPCSPressureSetting : public IPCS {
public:
    virtual bool calculate(const CPressureSettingInput& input, std::int32_t& pressure) = 0;
};

// Third stage: the new stepper position in mm.
class IPCSPressureController : public IPCS {
public:
    virtual bool calculate(const CPressureControllerInput& input, float& position) = 0;
};

using CFabricThicknessPtr = MMU::CRcPtr<IPCSFabricThickness>;
using CPressureSettingPtr = MMU::CRcPtr<IPCSPressureSetting>;
using CPressureControllerPtr = MMU::CRcPtr<IPCSPressureController>;

} // namespace PCSI
