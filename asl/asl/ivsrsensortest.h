#pragma once

#include "asl/asl/ivsrparts.h"

namespace ASL {

// The foot's sensor test.
class IVsrSensorTest : public IVsrPart {
public:
    virtual void startAgain() = 0;
    virtual void stop(SYMI::CConfirmationTokenPtr token) = 0;
    virtual void setSystemStarted(bool started) = 0;
};

} // namespace ASL
