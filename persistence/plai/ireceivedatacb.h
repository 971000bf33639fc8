#pragma once

#include <cstdint>

namespace PLAI {

// Status codes of the storage requests.
inline constexpr std::int32_t kStatusIdsFailed = 0;
inline constexpr std::int32_t kStatusSuccess = 1;
inline constexpr std::int32_t kStatusFailure = 2;
inline constexpr std::int32_t kStatusCatalogStoreFailed = 3;
inline constexpr std::int32_t kStatusDeleteAllFailed = 4;

// The completion callback of a storage request, called once on the
// storage handler's thread (or at once on the caller's when the handler no
// longer executes requests).
class IReceiveDataCB {
public:
    virtual ~IReceiveDataCB() = default;
    // A result object: status 1 when it is set, 2 when it is null.
    virtual void signalResult(void* result) = 0;
    virtual void signalStatus(std::int32_t status) = 0;
};

} // namespace PLAI
