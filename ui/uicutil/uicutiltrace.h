#pragma once

namespace TCSI {
class CTraceArea;
}

namespace UICUtil {

// The trace area "UICUtil" of the shared UI models.
TCSI::CTraceArea& getTraceArea();

} // namespace UICUtil
