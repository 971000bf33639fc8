#pragma once

#include <cstdint>

namespace PARI {

// The number of a parameter definition (1 to 1092); -1 when no parameter is
// meant. Carried as 16 bits: unsigned in the parameter object, signed in
// streams.
using PARAM_ID = std::int16_t;

inline constexpr PARAM_ID kNoParameter = -1;

// The value type codes of the definitions, which are also the kinds of a
// CVariant.
enum EParamType : std::int32_t {
    EMPTY = 0,
    BOOL = 1,
    LONG = 2,
    FLOAT = 3,
    STRING = 4,
    VECT_LONG = 5,
    VECT_DOUBLE = 6,
    VECT_STRING = 7,
    BYTE_ARRAY = 8,
};

// The value layers of a parameter; the effective value is Temp, else User,
// else Default.
enum EParamLayer : std::int32_t {
    LAYER_DEFAULT = 0,
    LAYER_USER = 1,
    LAYER_TEMP = 2,
};

} // namespace PARI
