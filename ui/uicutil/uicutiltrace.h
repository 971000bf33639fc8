#pragma once

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace UICUtil {

// The trace area "UICUtil" of the shared UI models.
TCSI::CTraceArea& getTraceArea();

// One line of the type in the area, when that type is traced.
void traceText(std::int32_t type, const std::string& text);

} // namespace UICUtil
