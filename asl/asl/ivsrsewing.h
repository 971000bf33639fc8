#pragma once

#include "asl/asl/ifootmodeclient.h"
#include "asl/asl/ivsrparts.h"

namespace ASL {

// Sewing with the foot.
class IVsrSewing : public IVsrPart, public IShotModeClient {
public:
    virtual void stopSewing() = 0;
    virtual void stopSewingNeedleUp() = 0;
};

} // namespace ASL
