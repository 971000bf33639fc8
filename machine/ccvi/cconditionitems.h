#pragma once

#include <cstdint>
#include <string>

namespace CCVI {

// Condition items are known by id inside the process and by name outside.
inline constexpr std::int32_t kConditionItemCount = 77;
inline constexpr std::int32_t kMainDriveUnblocked = 38;
inline constexpr std::int32_t kMainShaftPositionSynchronized = 51;

// "UNDEFINED" outside 0 to 76.
const char* getConditionItemName(std::int32_t id);
// Exact match; 0 for a name that is no item.
std::int32_t getConditionItemId(const std::string& name);

} // namespace CCVI
