#pragma once

#include "frame/symi/cconfirmationtoken.h"

namespace ASL {

// What the mode machine switches when a foot mode begins or ends (the
// foot's parameter handler).
class IModeHandler {
public:
    virtual ~IModeHandler() = default;
    virtual void start(SYMI::CConfirmationTokenPtr token) = 0;
    virtual void startSecuringStitches(SYMI::CConfirmationTokenPtr token) = 0;
    virtual void stop(SYMI::CConfirmationTokenPtr token) = 0;
};

} // namespace ASL
