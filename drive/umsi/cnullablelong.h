#pragma once

#include "trace/seri/cnullablevalue.h"

#include <cstdint>

namespace UMSI {

// A 32-bit value with a null flag ("NullableValue": "IsNull", "Value").
using CNullableLong = SERI::CNullableValue<std::int32_t>;

} // namespace UMSI
