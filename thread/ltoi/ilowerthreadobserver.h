#pragma once

namespace LTOI {

// The lower-thread observer; no component calls into it.
class ILowerThreadObserver {
public:
    virtual ~ILowerThreadObserver() = default;
};

} // namespace LTOI
