#pragma once

#include "trace/seri/cnullablevalue.h"

#include <cstdint>

namespace UMSI {

// A 32-bit value that may be absent ("CNullableValue" with "Value").
using CNullableLong = SERI::CNullableValue<std::int32_t>;

} // namespace UMSI
