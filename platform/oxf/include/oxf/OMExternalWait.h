#pragma once

#include "platform/os/Activity.h"

// Marks the calling thread idle while it blocks outside the framework (a
// socket, a window system wait), so that the test mode's settle does not
// wait for it.
class OMExternalWait {
public:
    OMExternalWait() = default;
    OMExternalWait(const OMExternalWait&) = delete;
    OMExternalWait& operator=(const OMExternalWait&) = delete;

private:
    platform::os::IdleScope mScope;
};
