#pragma once

#include "parameters/pari/paramid.h"

#include <cstdint>

namespace PARI {

// One parameter definition of the constant table.
struct CParamInfo {
    std::int32_t id;
    std::uint32_t flags;
    const char* name;
    std::int32_t type;
};

// One entry of the id index: an id and its row in the definitions table.
struct CParamIndexEntry {
    PARAM_ID id;
    std::int16_t row;
};

// The number of definitions, and the ids the per-id tables are sized for.
inline constexpr std::int32_t kParameterCount = 1086;
inline constexpr std::int32_t kHighestParameterId = 1092;

// Flag bits of a definition.
inline constexpr std::uint32_t kFlagPersistent = 0x01;
inline constexpr std::uint32_t kFlagUserClearable = 0x02;
inline constexpr std::uint32_t kFlagEeprom = 0x40;
// What an unknown id answers: persistent and user-clearable.
inline constexpr std::uint32_t kUnknownFlags = 0x0F;

inline constexpr const char* kUndefinedName = "UNDEF";

// The lookups read constant tables only: callable from any thread.

// The row of the definition of id, or -1.
std::int32_t findParamInfo(std::int32_t id);
// The definition of id, or null.
const CParamInfo* getParamInfo(std::int32_t id);
// The id of exactly that name (case-sensitive), or -1.
PARAM_ID getParameterId(const char* name);
// "UNDEF" for an unknown id.
const char* getParameterName(std::int32_t id);
// 0 for an unknown id.
std::int32_t getParameterType(std::int32_t id);
// 15 for an unknown id.
std::uint32_t getParameterFlags(std::int32_t id);
bool isParameterId(std::int32_t id);
// The name in that row of the table sorted by name; "UNDEF" when the row,
// taken as unsigned 16 bits, is above 1085.
const char* getParameterNameAt(std::int32_t row);
// Whether the values of id are secrets that traces and text dumps must not
// show.
bool isSecretParameter(std::int32_t id);

} // namespace PARI
