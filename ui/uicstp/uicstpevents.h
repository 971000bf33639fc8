#pragma once

#include "frame/mmu/ctypedevent.h"

namespace UICStp {

// The events of the hoop reference-point calibration's chart, on the heap:
// one at a time, each from a message.
#define ZEL_UICSTP_SIGNAL(Cls, Id)                                                                                     \
    class Cls : public MMU::CTypedEvent<Cls, Id, 0> {                                                                  \
    public:                                                                                                            \
        ZEL_EVENT(Cls)                                                                                                 \
    };

// A hoop status with a hoop, the first one or of the last type.
ZEL_UICSTP_SIGNAL(evUICStpHoopDetected, 15801)
// The system mode changed to the calibration's sub mode.
ZEL_UICSTP_SIGNAL(evUICStpEnterMode, 15802)
// The system mode changed to another sub mode while the calibration runs.
ZEL_UICSTP_SIGNAL(evUICStpExitMode, 15803)
ZEL_UICSTP_SIGNAL(evUICStpNoHoopDetected, 15804)
ZEL_UICSTP_SIGNAL(evUICStpConditionItemViolated, 15805)
// A hoop status with a hoop of another type than the last one.
ZEL_UICSTP_SIGNAL(evUICStpHoopTypeChanged, 15806)

#undef ZEL_UICSTP_SIGNAL

} // namespace UICStp
