#include "drive/ums/umstrace.h"

#include "trace/tcsi/ctracearea.h"

namespace UMS {

namespace {

    // The registered area of that name, else one of the module's own.
    template <const char* Name> TCSI::CTraceArea& area()
    {
        static TCSI::CTraceArea* area = [] {
            if (TCSI::CTraceArea* registered = TCSI::findTraceArea(Name))
                return registered;
            static TCSI::CTraceArea own(Name, TCSI::eTraceWarning);
            return &own;
        }();
        return *area;
    }

    constexpr char kUms[] = "UMS";
    constexpr char kDrive[] = "UMS_CDrive";
    constexpr char kBrakeObserver[] = "UMS_CBrakeObserver";
    constexpr char kHammerObserver[] = "UMS_CHammerobserver";
    constexpr char kMinTimeManager[] = "UMS_CMinTimeManager";
    constexpr char kTempStop[] = "UMS_CTempStopControl";
    constexpr char kPositionControl[] = "UMS_CPositionControl";
    constexpr char kBlockingControl[] = "UMS_CBlockingControl";
    constexpr char kDisableStart[] = "UMS_CDisableStart";
    constexpr char kBeforeStart[] = "UMS_CImmBeforeStart";
    constexpr char kExceptionConsumer[] = "UMS_CExceptionConsumer";
    constexpr char kPositionAngle[] = "Position (deg)";
    constexpr char kSpeedDistance[] = "UMS_CSpeedDistanceManager";

} // namespace

TCSI::CTraceArea& getTraceArea() { return area<kUms>(); }
TCSI::CTraceArea& getDriveArea() { return area<kDrive>(); }
TCSI::CTraceArea& getBrakeObserverArea() { return area<kBrakeObserver>(); }
TCSI::CTraceArea& getHammerObserverArea() { return area<kHammerObserver>(); }
TCSI::CTraceArea& getMinTimeManagerArea() { return area<kMinTimeManager>(); }
TCSI::CTraceArea& getTempStopArea() { return area<kTempStop>(); }
TCSI::CTraceArea& getPositionControlArea() { return area<kPositionControl>(); }
TCSI::CTraceArea& getBlockingControlArea() { return area<kBlockingControl>(); }
TCSI::CTraceArea& getDisableStartArea() { return area<kDisableStart>(); }
TCSI::CTraceArea& getBeforeStartArea() { return area<kBeforeStart>(); }
TCSI::CTraceArea& getExceptionConsumerArea() { return area<kExceptionConsumer>(); }
TCSI::CTraceArea& getPositionAngleArea() { return area<kPositionAngle>(); }
TCSI::CTraceArea& getSpeedDistanceArea() { return area<kSpeedDistance>(); }

} // namespace UMS
