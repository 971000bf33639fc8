#pragma once

#include "frame/mmu/ctypedevent.h"

namespace UIMRX {

// The touch calibration's events, on the heap: a few per calibration.
#define ZEL_UIMRX_SIGNAL(Cls, Id)                                                                                      \
    class Cls : public MMU::CTypedEvent<Cls, Id, 0> {                                                                  \
    public:                                                                                                            \
        ZEL_EVENT(Cls)                                                                                                 \
    };

// The action's last reference went: its chart ends.
ZEL_UIMRX_SIGNAL(evUICTerminate, 15001)
// The action was fired: a calibration starts.
ZEL_UIMRX_SIGNAL(evUICPerformAction, 15002)
ZEL_UIMRX_SIGNAL(evUICCalibratePointDone, 15003)
ZEL_UIMRX_SIGNAL(evUICCalibratePointFailed, 15004)
ZEL_UIMRX_SIGNAL(evUICCalibrateDone, 15005)
ZEL_UIMRX_SIGNAL(evUICCalibrateFailed, 15006)

#undef ZEL_UIMRX_SIGNAL

} // namespace UIMRX
