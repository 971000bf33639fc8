#pragma once

namespace SERI {

// Told when a buffer writer's target has reached its threshold.
class IStringBufferCB {
public:
    virtual ~IStringBufferCB() = default;
    virtual void onBufferFull() = 0;
};

} // namespace SERI
