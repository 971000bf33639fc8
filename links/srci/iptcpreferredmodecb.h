#pragma once

namespace SRCI {

// Through it a production-test component proposes the start-up mode.
class IPTCPreferredModeCB {
public:
    virtual ~IPTCPreferredModeCB() = default;
    // preferred: 0 for no preference.
    virtual void onPreferredMode(int preferred, int subMode, int runMode) = 0;
};

} // namespace SRCI
