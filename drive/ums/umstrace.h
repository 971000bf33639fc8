#pragma once

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace UMS {

// The module's area "UMS" and the areas of its parts (level warning).
TCSI::CTraceArea& getTraceArea();
TCSI::CTraceArea& getDriveArea();
TCSI::CTraceArea& getBrakeObserverArea();
TCSI::CTraceArea& getHammerObserverArea();
TCSI::CTraceArea& getMinTimeManagerArea();
TCSI::CTraceArea& getTempStopArea();
TCSI::CTraceArea& getPositionControlArea();
TCSI::CTraceArea& getBlockingControlArea();
TCSI::CTraceArea& getDisableStartArea();
TCSI::CTraceArea& getBeforeStartArea();
TCSI::CTraceArea& getExceptionConsumerArea();
TCSI::CTraceArea& getPositionAngleArea();
TCSI::CTraceArea& getSpeedDistanceArea();

} // namespace UMS
