#pragma once

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace MMU {
class CUntypedMemPool;
}

namespace PARI {

// What only parameters with observers or dynamic limits need, kept apart
// so that every other parameter stays small.
class CParameterAdditionalData {
public:
    static constexpr std::uint32_t kPoolSize = 2000;

    CParameterAdditionalData() = default;
    // Releases the three variants.
    ~CParameterAdditionalData();
    CParameterAdditionalData(const CParameterAdditionalData&) = delete;
    CParameterAdditionalData& operator=(const CParameterAdditionalData&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static MMU::CUntypedMemPool& getPool();
    // For tests: once that many blocks are taken, further blocks come from
    // the heap; -1 lifts the limit.
    static void limitPoolForTest(std::int32_t blocks);

    // The block index in the pool, kNoHandle outside it.
    std::uint16_t getHandle() const;
    static CParameterAdditionalData* fromHandle(std::uint16_t handle);

    std::uint16_t dynamicMax = CVariant::kNoHandle;
    std::uint16_t dynamicMin = CVariant::kNoHandle;
    // The last effective Temp value clamped to the dynamic limits.
    std::uint16_t clampedTemp = CVariant::kNoHandle;
    std::vector<CParameter::CParameterCB*> callbacks;
};

} // namespace PARI
