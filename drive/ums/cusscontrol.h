#pragma once

#include "drive/ums/ipositionhelpers.h"
#include "drive/ussi/cmsgussset.h"

namespace UMS {

// The main shaft's claim on the upper-shaft security while the motor turns:
// granted only while the security reports itself active.
class CUSSControl : public IUssControl, public USSI::CMsgUSSSet::CMsgUSSSetSender {
public:
    CUSSControl() = default;

    // False, and an earlier claim withdrawn, while the security is off; a
    // held claim outlasts release().
    bool request(bool hold) override;
    void release();
    void withdrawUnlessHeld() override { release(); }
    void withdraw() override;

    bool isRequested() const { return mRequested; }
    bool isHeld() const { return mHold; }

private:
    bool mRequested = false;
    bool mHold = false;
};

} // namespace UMS
