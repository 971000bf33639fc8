#pragma once

namespace ASL {

// Whether the foot's firmware must be updated (the firmware download's
// answer from its update table).
class IVsrUpdateCheck {
public:
    virtual ~IVsrUpdateCheck() = default;
    virtual bool isUpdateNecessary(bool force) = 0;
};

} // namespace ASL
