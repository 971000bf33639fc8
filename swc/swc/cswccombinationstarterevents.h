/*
 * Declares the events that move the combination starter's chart between regular sewing and the
 * length-control kinds. A local macro writes the classes and is undefined at the end, so it does
 * not reach files that include this one.
 */
#pragma once

#include "swc/swc/swcevents.h"

namespace SWC {

// The combination starter's own events: the length-control kinds it follows.
#define ZEL_SWC_COMBINATION_STARTER_EVENT(name, id)                                                                    \
    class name : public detail::CSwcEvent<name, id, MMU::CSystemEventIds, false> {                                     \
    public:                                                                                                            \
        ZEL_EVENT(name)                                                                                                \
    };

// The ids must stay distinct, since the chart's states tell these events apart by comparing
// getId() with kId.
ZEL_SWC_COMBINATION_STARTER_EVENT(evSwcCsToLengthControlMode, 3211)
ZEL_SWC_COMBINATION_STARTER_EVENT(evSwcCsToRegularSewing, 3212)
ZEL_SWC_COMBINATION_STARTER_EVENT(evSwcCsToManual, 3213)
ZEL_SWC_COMBINATION_STARTER_EVENT(evSwcCsToLms, 3214)
ZEL_SWC_COMBINATION_STARTER_EVENT(evSwcCsToStitchCount, 3215)

#undef ZEL_SWC_COMBINATION_STARTER_EVENT

} // namespace SWC
