#pragma once

#include "frame/symi/cconfirmationtoken.h"

namespace ASL {

class CVsrCommand;

// The composite commands of the foot that the manager runs, as it sees
// them. Sewing, the sensor test, the firmware download and the service
// information each give one; a missing one is not run.
class IVsrPart {
public:
    virtual ~IVsrPart() = default;
    virtual CVsrCommand* getCommand() = 0;
    virtual void prepareTerminate(SYMI::CConfirmationTokenPtr token) = 0;
};

} // namespace ASL
