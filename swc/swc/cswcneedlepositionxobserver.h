#pragma once

#include "axes/npxi/cmsgnpxstatechanged.h"
#include "swc/swc/aswcobject.h"

#include <cstdint>
#include <optional>

namespace SWC {

class ISewingController;

// Follows the needle position's state while the machine stands; the
// controller takes nothing from it yet.
class CSwcNeedlePositionXObserver : public NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedReceiver, public ASwcObject {
public:
    explicit CSwcNeedlePositionXObserver(ISewingController* controller);

    void onMessage(const NPXI::CMsgNPXStateChanged& message) override;

    // The position of the last state read, none before one.
    std::optional<std::int32_t> getLastPositionSteps() const { return mLastPositionSteps; }

private:
    ISewingController* mController;
    std::optional<std::int32_t> mLastPositionSteps;
};

} // namespace SWC
