#pragma once

// For the tests of managers: the owner of a confirmation token, which keeps
// whether the token was confirmed or failed.

#include "frame/symi/imanagercb.h"

#include <atomic>

namespace SYMI::test {

class CTokenOwner : public SYMI::IManagerCB {
public:
    void onDone() override { done = true; }
    void onFatalError() override { failed = true; }
    std::atomic<bool> done { false };
    std::atomic<bool> failed { false };
};

} // namespace SYMI::test
