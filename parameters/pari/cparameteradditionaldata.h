#pragma once

#include "parameters/pari/cblockpool.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace PARI {

// What only parameters with observers or dynamic limits need, kept apart
// so that every other parameter stays small.
class CParameterAdditionalData : public CPooledBlocks<CParameterAdditionalData> {
public:
    static constexpr std::uint32_t kPoolSize = 2000;
    static constexpr const char* kPoolName = "CParameterAdditionalData";

    CParameterAdditionalData() = default;
    // Releases the three variants.
    ~CParameterAdditionalData();
    CParameterAdditionalData(const CParameterAdditionalData&) = delete;
    CParameterAdditionalData& operator=(const CParameterAdditionalData&) = delete;

    std::uint16_t dynamicMax = CVariant::kNoHandle;
    std::uint16_t dynamicMin = CVariant::kNoHandle;
    // The last effective Temp value clamped to the dynamic limits.
    std::uint16_t clampedTemp = CVariant::kNoHandle;
    std::vector<CParameter::CParameterCB*> callbacks;
};

} // namespace PARI
