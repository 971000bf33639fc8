#pragma once

namespace SYMI {

// Owner of a confirmation token: told once when the step is done, or at once
// when it failed.
class IManagerCB {
public:
    virtual ~IManagerCB() = default;
    virtual void onDone() = 0;
    virtual void onFatalError() = 0;
};

} // namespace SYMI
